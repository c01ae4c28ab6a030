// The lucky wheel in the composed machine scene against the stand-in game server: wheels granted over
// the realtime channel, a play-count wheel progressed by real plays, the wheel button opening the
// time wheel first, images downloaded, the draw, the spin onto the drawn segment, the confirmation,
// the result and the close with their balance refreshes; and each failure road of the draw and the
// confirmation, which ends with the wheel usable or back in the registry.

#include "RuletaDePrueba.h"
#include "core/WebsocketSharp.h"
#include "platform/device/Adverts.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/fx/Animator.h"
#include "platform/media/ImageCodec.h"
#include "platform/present/Presenter.h"
#include "platform/ui/RawImage.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"
#include "wallet/Monedero_class.h"
#include "platform/ui/RectTransform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;

// Drives the lucky wheel from outside, by pushes from a local server and presses on the scene's
// buttons, and reads back texts, active panels and the server's log of requests. SetUp brings the
// machine to the point where a wheel can arrive. The helpers then run in the order Conceder,
// Abrir, Girar, because opening needs a wheel in the registry and the spin needs an answered draw.
// Replies are scripted before the action that asks for them. Request counts run from the server's
// start, so tests pass totals or compare with a count taken earlier. A derived fixture adds a
// presenter and checks pixels of the drawn frames.
constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kTexto = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kCarga = "Canvas/panel_msg_monedero/cargando/txt_gif";
constexpr const char* kIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";

// A lost play: grapes staked, the board stops on the cherry.
Json JugadaPerdida(int lastid) { return engine::test::RespuestaJugada({.panel = 22}, lastid); }

class RuletaIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        imagenes = std::filesystem::temp_directory_path() / ("ruleta-" + std::to_string(::getpid()));
        std::filesystem::create_directories(imagenes);
        engine::media::Image png{4, 4, std::vector<std::uint8_t>(64, 200)};
        auto bytes = engine::media::EncodePng(png);
        ASSERT_TRUE(bytes);
        for (const char* nombre : {"premio 1.png", "premio 3.png"})
            std::ofstream(imagenes / nombre, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        std::ofstream(imagenes / "premio 5.png") << "no es una imagen";

        StandInServer::Options opciones;
        opciones.demo = true;
        opciones.imagesDir = imagenes.string();
        ASSERT_TRUE(server.Start(opciones));
        Config::urlWebSocket = server.RealtimeUrl();
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        // Drawn tests start the presenter first, as the app does: texts are measured while composing.
        if (ConPresentador()) {
            ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
        }
        // The first balance goes to the server; its reply installs the wheel's handlers and announces
        // the player, on the channel the app login opened.
        engine::Settings::Get().Set("advert-seconds", "1");  // the first balance's advert goes soon
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl(), true);
        WebsocketSharp::instanceWebSocket->Conectar();
        ASSERT_TRUE(
            m->Esperar([&] { return Servidor_Slim::isFullInitiate && !server.RealtimeEvents("addUser").empty(); },
                       "the first balance and the announcement"));
        ASSERT_TRUE(m->Esperar([] { return !engine::device::Adverts::Get().IsOverlayShown(); }, "the advert's end"));
        m->credito->AgregarCredito(100, TipoMoneda::Virtual);
        r = std::make_unique<PartesRuleta>(*m);
    }
    void TearDown() override {
        engine::Random::SetIntSource({});
        r.reset();
        m.reset();
        Config::urlWebSocket.clear();
        std::filesystem::remove_all(imagenes);
        if (ConPresentador()) presenter.Stop();
    }
    virtual bool ConPresentador() const { return false; }

    void Conceder(const Json& ruleta) {
        const std::size_t antes = r->registro->itemLuckyWheels.size();
        ASSERT_EQ(server.EmitRealtime("captureCommand", Json::array({Comando(ruleta).dump()})), 1);
        ASSERT_TRUE(m->Esperar([&] { return r->registro->itemLuckyWheels.size() > antes; }, "the granted wheel"));
    }
    void Jugar(int lastid) {
        server.Script("addJugada", {StandInReply::Ok(JugadaPerdida(lastid))});
        m->Apostar("btn_uva", 1);
        m->ui.Step(3);
        ASSERT_TRUE(m->ui.Press(kJugar));
        m->ui.Release(kJugar);
        ASSERT_TRUE(m->Esperar([&] { return m->ui.TriggerListenerState(kBotonRuleta, 0) == 0; }, "the play start"));
        ASSERT_TRUE(
            m->Esperar([&] { return Management_game::isFinished && m->ui.TriggerListenerState(kBotonRuleta, 0) == 2; },
                       "the saved play"));
        m->ui.AdvanceSeconds(2.5);  // the end of a lost play is played out
    }
    // The wheel button, then the wheel panel up with this wheel's draw asked.
    void Abrir(std::size_t sorteos) {
        ASSERT_TRUE(m->ui.Press(kBotonRuleta));
        m->ui.Release(kBotonRuleta);
        ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugadaRuleta").size() >= sorteos; }, "the draw"));
    }
    void Girar() {
        ASSERT_TRUE(m->Esperar([&] { return m->ui.Interactable(kGirar); }, "the spin button"));
        ASSERT_TRUE(m->ui.Click(kGirar));
        ASSERT_TRUE(r->spin->_isStarted);
        // The turn needs no server: game time, in long frames (the fixed steps still run one by one).
        ASSERT_TRUE(m->ui.RunUntil([&] { return !r->spin->_isStarted; }, 8.0, "the stop", 0.25));
    }
    // The requests of an endpoint once there are `n`; frames run meanwhile, since they send them.
    std::vector<engine::test::StandInRequest> Pedidos(const char* endpoint, std::size_t n) {
        m->Esperar([&] { return server.Requests(endpoint).size() >= n; }, endpoint);
        return server.Requests(endpoint);
    }
    std::size_t Saldos() { return server.Requests("saldoCuentaUsuario").size(); }
    bool Activo(const char* ruta) const { return m->ui.Find(ruta)->activeInHierarchy(); }

    std::filesystem::path imagenes;
    engine::present::Presenter presenter;
    StandInServer server;
    std::unique_ptr<MaquinaDePrueba> m;
    std::unique_ptr<PartesRuleta> r;
};

TEST_F(RuletaIntegrationTest, APlayCountWheelAndATimeWheelAreGrantedOpenedDrawnSpunAndConfirmed) {
    Conceder(Ruleta({.id = 51, .segmentos = 4, .porJugada = true, .cantidad = "2", .tipoPerdida = 2}));
    Conceder(Ruleta({.id = 52, .segmentos = 6, .cadaImagen = 2}));
    // The time wheel is ready at once and drawn with origin 0 (its answer is not used).
    auto sorteo = Pedidos("addJugadaRuleta", 1).at(0);
    EXPECT_EQ(sorteo.FieldNames(),
              (std::vector<std::string>{"codMaquina", "idMaquina", "idCliente", "idAsignacionRuleta", "sucursal"}));
    EXPECT_EQ(sorteo.Field("codMaquina"), kCodigoDispositivo);
    EXPECT_EQ(sorteo.Field("idMaquina"), "7");
    EXPECT_EQ(sorteo.Field("idCliente"), std::to_string(m->datos->idCliente));
    EXPECT_EQ(sorteo.Field("idAsignacionRuleta"), "52");
    EXPECT_EQ(sorteo.Field("sucursal"), "3");
    EXPECT_EQ(m->Texto(kCantidad), "1");

    // Two real plays complete the play-count wheel.
    Jugar(701);
    EXPECT_EQ(r->registro->itemLuckyWheels[0].progresoActual, 1);
    EXPECT_EQ(r->registro->itemLuckyWheels[0].estadoLuckyWheel, PanelLuckyWheel::EstadoLuckyWheel::Habilitado);
    Jugar(702);
    EXPECT_EQ(r->registro->itemLuckyWheels[0].estadoLuckyWheel, PanelLuckyWheel::EstadoLuckyWheel::Completado);
    EXPECT_EQ(m->Texto(kCantidad), "2");

    // The wheel button opens the time wheel first: its images come, then its draw. While the draw is
    // out the wheel shows and neither spin nor close is usable.
    server.Script("addJugadaRuleta", {StandInReply::Delay(std::chrono::milliseconds(400)),
                                      StandInReply::Ok({{"resultadoFinal", "5203"}})});
    Abrir(2);
    const auto imagenesPedidas = server.Requests("getImage");
    ASSERT_EQ(imagenesPedidas.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string nombre = "premio " + std::to_string(2 * i + 1) + ".png";
        EXPECT_EQ(imagenesPedidas[i].imageName, nombre);
        EXPECT_EQ(imagenesPedidas[i].path, "/server/public/api/getImage/" + engine::net::HttpForm::UrlEncode(nombre));
    }
    EXPECT_EQ(server.Requests("addJugadaRuleta").at(1).Field("idAsignacionRuleta"), "52");
    EXPECT_TRUE(Activo(kPanelRuleta));
    EXPECT_FALSE(m->ui.Interactable(kGirar));
    EXPECT_FALSE(m->ui.Interactable(kCerrar));
    EXPECT_EQ(m->Texto(kCarga), "Cargando...");
    EXPECT_EQ(m->Texto(kCantidad), "1");
    ASSERT_EQ(r->registro->itemLuckyWheels.size(), 1u);
    // Segment 1's image came; segment 5's was not a picture and the segment shows none.
    engine::GameObject* segmentos = m->ui.Get("Canvas/panel_ruleta/rueda/segmentos");
    EXPECT_TRUE(segmentos->GetChild(1)->GetComponentInChildren<engine::ui::RawImage>(true)->texture);
    EXPECT_FALSE(segmentos->GetChild(5)->GetComponentInChildren<engine::ui::RawImage>(true)->texture);

    const std::size_t saldos = Saldos();
    Girar();
    EXPECT_EQ(r->spin->randomNumber, 3);
    EXPECT_LE(r->DistanciaAlCentro(3, 6), 30 - 3 + 1e-3);
    auto confirmacion = Pedidos("confirmarRuleta", 1).at(0);
    EXPECT_EQ(confirmacion.FieldNames(), sorteo.FieldNames());
    EXPECT_EQ(confirmacion.Field("idAsignacionRuleta"), "52");
    ASSERT_TRUE(m->Esperar([&] { return Activo(kResultado); }, "the result"));
    EXPECT_EQ(m->Texto(kPremioResultado), "Premio 3");
    EXPECT_EQ(m->Texto("Canvas/panel_ruleta/resultado/titulo"), "Ganaste");
    EXPECT_TRUE(m->ui.Interactable(kCerrar));
    EXPECT_FALSE(m->ui.Interactable(kGirar));
    ASSERT_TRUE(m->Esperar([&] { return Saldos() == saldos + 1; }, "the balance after the result"));

    ASSERT_TRUE(m->ui.Click(kCerrar));
    EXPECT_FALSE(Activo(kPanelRuleta));
    EXPECT_FALSE(Activo(kResultado));
    EXPECT_FLOAT_EQ(r->spin->Angulo(), 0);
    EXPECT_TRUE(r->spin->listSpinWheel.empty());
    ASSERT_TRUE(m->Esperar([&] { return Saldos() == saldos + 2; }, "the balance after the close"));

    // The next press opens the play-count wheel; its drawn segment is a losing one.
    server.Script("addJugadaRuleta", {StandInReply::Ok({{"resultadoFinal", "5102"}})});
    Abrir(3);
    EXPECT_EQ(server.Requests("addJugadaRuleta").at(2).Field("idAsignacionRuleta"), "51");
    EXPECT_TRUE(r->registro->itemLuckyWheels.empty());
    EXPECT_EQ(m->Texto(kCantidad), "0");
    EXPECT_FALSE(m->ui.AnimatorLog(kBotonRuleta).Count("bool completadaRuleta false") == 0);
    Girar();
    EXPECT_LE(r->DistanciaAlCentro(2, 4), 45 - 3 + 1e-3);
    ASSERT_TRUE(m->Esperar([&] { return m->ui.Interactable(kCerrar); }, "the result"));
    EXPECT_FALSE(Activo(kResultado));
    EXPECT_TRUE(
        m->ui.AudioLog("scripts_y_otros/sonidos_ruleta/sonido_ruleta_pierde").Contains("play sonido_ruleta_pierde"));
    EXPECT_EQ(Pedidos("confirmarRuleta", 2).at(1).Field("idAsignacionRuleta"), "51");
}

TEST_F(RuletaIntegrationTest, AFailedDrawGivenUpPutsTheWheelBackReadyWithItsCountAndCue) {
    engine::test::ExpectErrorLog("addJugadaRuleta: \"resultadoFinal\"");
    struct Caso {
        const char* nombre;
        StandInReply respuesta;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"refused", StandInReply::Refuse("error", {{"msg", "Ruleta no disponible"}}), "Ruleta no disponible"},
        {"transport lost", StandInReply::Drop(), MessagesDisplay::StaticMessage(TypeMessage::NoServer)},
        {"a segment the wheel lacks", StandInReply::Ok({{"resultadoFinal", "999"}}),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch)},
        {"not an integer", StandInReply::Ok({{"resultadoFinal", "tres"}}),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch)},
    };
    Conceder(Ruleta({.id = 60, .segmentos = 5}));
    std::size_t sorteos = Pedidos("addJugadaRuleta", 1).size();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        server.Script("addJugadaRuleta", {c.respuesta});
        Abrir(++sorteos);
        ASSERT_TRUE(m->Esperar([&] { return Activo(kMensaje); }, "the failure"));
        EXPECT_EQ(m->Texto(kTexto), c.mensaje);
        EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
        EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
        EXPECT_TRUE(Activo(kPanelRuleta));
        EXPECT_FALSE(m->ui.Interactable(kGirar));
        EXPECT_FALSE(m->ui.Interactable(kCerrar));
        EXPECT_EQ(m->Texto(kCantidad), "0");

        m->ui.GetComponent<engine::ui::Button>(kIzquierdo)->Press();
        EXPECT_FALSE(Activo(kPanelRuleta));
        EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
        ASSERT_EQ(r->registro->itemLuckyWheels.size(), 1u);
        EXPECT_EQ(r->registro->itemLuckyWheels[0].tipoRuleta, PanelLuckyWheel::TipoRuleta::Tiempo);
        EXPECT_EQ(m->Texto(kCantidad), "1");
        EXPECT_TRUE(r->eventos->btnLuckyWheelAni->GetBool("completadaRuleta"));
        EXPECT_TRUE(r->spin->listSpinWheel.empty());
    }
    // Given up every time, the wheel still opens, draws and spins.
    server.Script("addJugadaRuleta", {StandInReply::Ok({{"resultadoFinal", "6004"}})});
    Abrir(++sorteos);
    Girar();
    EXPECT_LE(r->DistanciaAlCentro(4, 5), 36 - 3 + 1e-3);
}

// The opened wheel's draw has failed and its popup is up; a time wheel arrives meanwhile and its own
// draw fails too. That failure is only logged: the popup stays the opened wheel's, whose "Cancelar"
// takes the player out of the wheel panel.
TEST_F(RuletaIntegrationTest, AFailedDrawOfAnArrivingWheelLeavesTheOpenedWheelsPopup) {
    Conceder(Ruleta({.id = 60, .segmentos = 5}));
    Pedidos("addJugadaRuleta", 1);
    server.Script("addJugadaRuleta", {StandInReply::Refuse("error", {{"msg", "Ruleta no disponible"}}),
                                      StandInReply::Refuse("error", {{"msg", "Sorteo de fondo rechazado"}})});
    Abrir(2);
    ASSERT_TRUE(m->Esperar([&] { return Activo(kMensaje); }, "the opened wheel's failure"));
    Conceder(Ruleta({.id = 61, .segmentos = 4}));
    Pedidos("addJugadaRuleta", 3);
    ASSERT_TRUE(m->Esperar(
        [&] { return m->Texto(kTexto) != "Ruleta no disponible" || m->ui.LogContains("the draw of wheel 61 failed"); },
        "the arriving wheel's failure"));
    EXPECT_EQ(m->Texto(kTexto), "Ruleta no disponible");
    EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
    EXPECT_TRUE(Activo(kPanelRuleta));

    m->ui.GetComponent<engine::ui::Button>(kIzquierdo)->Press();
    EXPECT_FALSE(Activo(kPanelRuleta));
    EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
    ASSERT_EQ(r->registro->itemLuckyWheels.size(), 2u);
    EXPECT_EQ(m->Texto(kCantidad), "2");

    // With no wheel on screen a failed background draw shows its popup, as ever.
    server.Script("addJugadaRuleta", {StandInReply::Refuse("error", {{"msg", "Sorteo de fondo rechazado"}})});
    Conceder(Ruleta({.id = 62, .segmentos = 4}));
    ASSERT_TRUE(m->Esperar([&] { return Activo(kMensaje); }, "the background failure"));
    EXPECT_EQ(m->Texto(kTexto), "Sorteo de fondo rechazado");
}

// The opened wheel's draw is slow and the wheel leaves the screen before it answers: handed back (what
// "Cancelar" on a failed draw does), twice over, and then closed while another wheel has opened. A
// late answer sets nothing: no spin, no target, no popup; the wheel on screen keeps its own draw.
TEST_F(RuletaIntegrationTest, ADrawAnsweredAfterItsWheelLeftTheScreenSetsNothing) {
    using std::chrono::milliseconds;
    Conceder(Ruleta({.id = 60, .segmentos = 5}));
    std::size_t sorteos = Pedidos("addJugadaRuleta", 1).size();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        server.Script("addJugadaRuleta",
                      {StandInReply::Delay(milliseconds(800)), StandInReply::Ok({{"resultadoFinal", "6004"}})});
        Abrir(++sorteos);
        EXPECT_TRUE(Activo(kPanelRuleta));
        EXPECT_EQ(m->Texto(kCantidad), "0");
        r->manage->CancelarRuleta();
        EXPECT_FALSE(Activo(kPanelRuleta));
        ASSERT_TRUE(m->Esperar([&] { return !Activo(kPopupMonedero); }, "the late answer"));
        EXPECT_FALSE(m->ui.Interactable(kGirar));
        EXPECT_FALSE(m->ui.Find(std::string(kGirar))->GetChild(1)->activeSelf()) << "no highlight";
        EXPECT_EQ(r->spin->randomNumber, -1);
        EXPECT_FALSE(Activo(kPanelRuleta));
        ASSERT_EQ(r->registro->itemLuckyWheels.size(), 1u);
        EXPECT_EQ(m->Texto(kCantidad), "1");
        EXPECT_TRUE(r->spin->listSpinWheel.empty());
    }
    // Opened again, it draws and spins onto its own segment 2.
    server.Script("addJugadaRuleta", {StandInReply::Ok({{"resultadoFinal", "6002"}})});
    Abrir(++sorteos);
    Girar();
    EXPECT_LE(r->DistanciaAlCentro(2, 5), 36 - 3 + 1e-3);
    ASSERT_TRUE(m->Esperar([&] { return m->ui.Interactable(kCerrar); }, "the result"));
    m->ui.Click(kCerrar);
    EXPECT_FALSE(Activo(kPanelRuleta));

    // Wheel 61 opens and is closed with its draw still out; wheel 62 opens and draws at once. 61's
    // answer, last to come, leaves 62 as its own draw set it.
    Conceder(Ruleta({.id = 61, .segmentos = 5}));
    sorteos = Pedidos("addJugadaRuleta", sorteos + 1).size();
    server.Script("addJugadaRuleta",
                  {StandInReply::Delay(milliseconds(1500)), StandInReply::Ok({{"resultadoFinal", "6104"}}),
                   StandInReply::Default(), StandInReply::Ok({{"resultadoFinal", "6202"}})});
    Abrir(++sorteos);
    const auto tarda = std::chrono::steady_clock::now() + milliseconds(2000);  // 61's answer is out by then
    r->manage->ClosePanel();
    EXPECT_FALSE(Activo(kPanelRuleta));
    Conceder(Ruleta({.id = 62, .segmentos = 5}));
    sorteos = Pedidos("addJugadaRuleta", sorteos + 1).size();
    Abrir(++sorteos);
    ASSERT_TRUE(m->Esperar([&] { return m->ui.Interactable(kGirar); }, "62's draw"));
    EXPECT_EQ(r->spin->randomNumber, 2);
    m->Esperar([&] { return std::chrono::steady_clock::now() > tarda; }, "61's late answer");
    m->ui.Step(3);
    EXPECT_EQ(r->spin->randomNumber, 2);
    EXPECT_TRUE(m->ui.Interactable(kGirar));
    EXPECT_FALSE(Activo(kMensaje)) << m->Texto(kTexto);
    EXPECT_TRUE(Activo(kPanelRuleta));
    Girar();
    EXPECT_LE(r->DistanciaAlCentro(2, 5), 36 - 3 + 1e-3);
}

// Draws of wheels becoming ready go four at a time; the others wait their turn and all go out.
TEST_F(RuletaIntegrationTest, DrawsOfWheelsBecomingReadyGoAFewAtATime) {
    std::vector<StandInReply> lentas;
    for (int i = 0; i < 10; ++i) {
        lentas.push_back(StandInReply::Delay(std::chrono::milliseconds(1000)));
        lentas.push_back(StandInReply::Default());
    }
    server.Script("addJugadaRuleta", lentas);
    for (int id = 1; id <= 10; ++id)
        ASSERT_EQ(server.EmitRealtime("captureCommand", Json::array({Comando(Ruleta({.id = id})).dump()})), 1);
    ASSERT_TRUE(m->Esperar([&] { return r->registro->itemLuckyWheels.size() == 10; }, "the granted wheels"));
    ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugadaRuleta").size() >= 4; }, "the first draws"));
    m->ui.Step(5);
    EXPECT_EQ(server.Requests("addJugadaRuleta").size(), 4u);
    const auto todas = Pedidos("addJugadaRuleta", 10);
    ASSERT_EQ(todas.size(), 10u);
    std::set<int> ids;
    for (const auto& pedido : todas) ids.insert(std::stoi(pedido.Field("idAsignacionRuleta").value_or("0")));
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A segment keeps no more of its picture than it can show: a large one is scaled down to 256 pixels a
// side, one whose header declares more than 2048 x 2048 is not decoded at all and the segment shows none.
TEST_F(RuletaIntegrationTest, ASegmentsPictureIsKeptAtTheSizeItCanShow) {
    // The draw's reply is not scripted: the stand-in's own names no segment of this wheel.
    engine::test::AllowErrorLog("addJugadaRuleta: \"resultadoFinal\" 1 names no segment of the wheel");
    auto escribir = [&](const char* nombre, int ancho, int alto) {
        engine::media::Image png{ancho, alto,
                                 std::vector<std::uint8_t>(static_cast<std::size_t>(ancho) * alto * 4, 90)};
        auto bytes = engine::media::EncodePng(png);
        ASSERT_TRUE(bytes);
        std::ofstream(imagenes / nombre, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    };
    escribir("premio 1.png", 1024, 512);
    escribir("premio 3.png", 2049, 2048);
    Conceder(Ruleta({.id = 64, .segmentos = 4, .cadaImagen = 2}));
    Pedidos("addJugadaRuleta", 1);
    Abrir(2);
    ASSERT_TRUE(m->Esperar([&] { return Activo(kPanelRuleta); }, "the wheel panel"));
    engine::GameObject* segmentos = m->ui.Get("Canvas/panel_ruleta/rueda/segmentos");
    const auto& grande = segmentos->GetChild(1)->GetComponentInChildren<engine::ui::RawImage>(true)->texture;
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->width, 256);
    EXPECT_EQ(grande->height, 128);
    EXPECT_EQ(grande->rgba.size(), 256u * 128 * 4);
    EXPECT_EQ(grande->rgba[0], 90);
    EXPECT_FALSE(segmentos->GetChild(3)->GetComponentInChildren<engine::ui::RawImage>(true)->texture);
    EXPECT_EQ(server.Requests("getImage").size(), 2u);
}

TEST_F(RuletaIntegrationTest, ReintentarSendsAFailedDrawOrConfirmationAgain) {
    Conceder(Ruleta({.id = 70, .segmentos = 3}));
    Pedidos("addJugadaRuleta", 1);
    server.Script("addJugadaRuleta", {StandInReply::Refuse("error", {{"msg", "Intente luego"}}),
                                      StandInReply::Ok({{"resultadoFinal", "7001"}})});
    Abrir(2);
    ASSERT_TRUE(m->Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    EXPECT_FALSE(m->ui.Interactable(kGirar));
    m->ui.GetComponent<engine::ui::Button>(kDerecho)->Press();
    ASSERT_TRUE(m->Esperar([&] { return m->ui.Interactable(kGirar); }, "the second draw"));
    EXPECT_EQ(server.Requests("addJugadaRuleta").size(), 3u);
    EXPECT_EQ(r->spin->randomNumber, 1);
    EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));

    server.Script("confirmarRuleta", {StandInReply::HttpError(500)});
    Girar();
    ASSERT_TRUE(
        m->Esperar([&] { return Activo(kMensaje) && m->Texto(kDerecho) == "Reintentar"; }, "the failed confirmation"));
    m->ui.GetComponent<engine::ui::Button>(kDerecho)->Press();
    auto confirmaciones = Pedidos("confirmarRuleta", 2);
    EXPECT_EQ(confirmaciones.at(1).Field("idAsignacionRuleta"), "70");
    ASSERT_TRUE(m->Esperar([&] { return m->ui.Interactable(kCerrar); }, "the result"));
}

TEST_F(RuletaIntegrationTest, AfterAReconnectionThePlayerIsAnnouncedAgainAndWheelsStillArrive) {
    // Counted before the channel goes down, because SetUp has already seen an announcement; only a
    // higher count proves a new one.
    const std::size_t anuncios = server.RealtimeEvents("addUser").size();
    server.StopRealtime();
    m->ui.Step(5);
    server.RestartRealtime();
    ASSERT_TRUE(m->Esperar([&] { return server.RealtimeEvents("addUser").size() > anuncios; }, "the new announcement"));
    Conceder(Ruleta({.id = 90}));
    // A wheel granted without a play count is ready at once, so it is counted as completed on
    // arrival.
    EXPECT_EQ(r->registro->cantidadRuletasCompletadas, 1);
}

class RuletaDibujadaTest : public RuletaIntegrationTest {
protected:
    bool ConPresentador() const override { return true; }

    engine::media::Image Dibujar(const char* archivo) {
        presenter.RenderNow();
        engine::test::SaveScreenshotIfAsked(presenter, archivo);
        return presenter.Frame();
    }
};

TEST_F(RuletaDibujadaTest, ThePendingWheelsAndAWheelAtItsResultAsTheyAreDrawn) {
    engine::PlayerPrefs::SetFloat("ruletaJugadaProgreso81", 3);
    Conceder(Ruleta({.id = 81, .porJugada = true, .cantidad = "10"}));
    Conceder(Ruleta({.id = 82, .porJugada = true, .cantidad = "5"}));
    m->ui.AdvanceSeconds(1);
    ASSERT_TRUE(m->ui.Press(kBotonRuleta));
    m->ui.Release(kBotonRuleta);
    ASSERT_TRUE(Activo(kListaRuletas));
    m->ui.Step(2);
    const engine::media::Image lista = Dibujar("wheel-pending.png");
    ASSERT_EQ(lista.width, 1080);
    // The first row's bar is filled to 3 of 10 from its left end, in the fill's gold.
    auto* barra =
        r->registro->itemLuckyWheels[0].objLuckyWheel->FindChild("barra")->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(barra, nullptr);
    const engine::ui::Rect rb = barra->WorldRect();
    const auto* lleno = lista.Pixel(static_cast<int>(rb.x + rb.width * 0.1f),
                                    lista.height - 1 - static_cast<int>(rb.y + rb.height / 2));
    const auto* vacio = lista.Pixel(static_cast<int>(rb.x + rb.width * 0.6f),
                                    lista.height - 1 - static_cast<int>(rb.y + rb.height / 2));
    EXPECT_GT(std::abs(lleno[0] - vacio[0]) + std::abs(lleno[1] - vacio[1]) + std::abs(lleno[2] - vacio[2]), 150);
    m->ui.GetComponent<engine::ui::Button>("Canvas/panel_lista_ruletas/caja/btn_cerrar")->Press();

    Conceder(Ruleta({.id = 83, .segmentos = 6, .cadaImagen = 2}));
    Pedidos("addJugadaRuleta", 1);
    server.Script("addJugadaRuleta", {StandInReply::Ok({{"resultadoFinal", "8303"}})});
    Abrir(2);
    Girar();
    ASSERT_TRUE(m->Esperar([&] { return Activo(kResultado); }, "the result"));
    m->ui.AdvanceSeconds(1.2);
    const engine::media::Image resultado = Dibujar("wheel-result.png");
    // Just above the pointer's tip the drawn segment shows its own colour (segment 3: blue).
    auto* rueda = m->ui.GetComponent<engine::ui::RectTransform>("Canvas/panel_ruleta/rueda");
    const engine::ui::Rect rr = rueda->WorldRect();
    const int x = static_cast<int>(rr.x + rr.width / 2);
    const int y = static_cast<int>(rr.y + rr.height / 2 + 252);
    const auto* p = resultado.Pixel(x, resultado.height - 1 - y);
    EXPECT_NEAR(p[0], 0x1E, 40);
    EXPECT_NEAR(p[1], 0x88, 40);
    EXPECT_NEAR(p[2], 0xE5, 40);
}

}  // namespace
}  // namespace karuvel::test

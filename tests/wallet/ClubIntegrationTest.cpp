// The loyalty club against the stand-in game server in the composed machine scene: the coin opens the
// panel and asks the club status, which fills the points, the level, the table, the pots, the ticker
// and the address lists; every refusal and transport failure with its buttons; the club's web sign-in
// for each page, its failures and its retry; the signed-in address kept out of the log; and the
// occasional player, who has no club.

#include "../machine/MaquinaDePrueba.h"
#include "core/MessagesDisplay.h"
#include "machine/Jackpot.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/engine/LocalTime.h"
#include "platform/ui/Button.h"
#include "support/StandInServer.h"
#include "wallet/Club_veralto.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace karuvel::test {
namespace {

using engine::device::Browser;
using engine::device::RecordingBrowser;
using engine::device::WebView;
using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kCoin = "Canvas/btn_club";
constexpr const char* kMoneda = "Canvas/moneda_club_veralto";
constexpr const char* kPanel = "Canvas/panel_club_veralto";
constexpr const char* kPuntos = "Canvas/panel_club_veralto/text_puntos";
constexpr const char* kNivel = "Canvas/panel_club_veralto/nivel_fidelidad_text";
constexpr const char* kTabla = "Canvas/panel_club_veralto/tabla_puntos";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kCargando = "Canvas/panel_msg_monedero/cargando";
constexpr const char* kTexto = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";
// The query part of this address stands for the signed-in session. The sign-in test appends each
// page's target to it and then searches the log for the host and for pieces of the query, so
// changing this text means changing those searches too.
constexpr const char* kFirmada = "https://club.example/entrar?sesion=S3CR3T-77";

// Builds a complete status reply whose numbers travel as strings. The defaults are chosen to be
// traced: the records and the pending points add up to 100 + 0 + 49.5 + 150.5 = 300.0, level "2"
// is shown as "FIDELIDAD ORO", and "mes" of "1" moves each date on by one month. Tests that need a
// bad reply replace only the points or the level.
Json Estado(const std::string& puntos = "150.5", const std::string& fid = "2") {
    return {{"puntos", puntos},
            {"array", Json::array({{{"puntos", "100"}, {"fecha", "2024-01-31"}},
                                   {{"puntos", "0"}, {"fecha", "2024-02-29"}},
                                   {{"puntos", "49.5"}, {"fecha", "2024-03-15 10:00:00"}}})},
            {"fid", fid},
            {"mes", "1"},
            {"url_compra_bonos", "http://127.0.0.1/club/compra-bonos"},
            {"urls_veralto", Json::array({"http://127.0.0.1/club/juego-responsable"})},
            {"urls_karuvel", Json::array({"https://karuvel.example/actualizar"})},
            {"bonus_ini_maquina", "500"},
            {"valorIncrBonus", "5"},
            {"vecesIncrBonus", "20"},
            {"bono_coco_maquina_inicial", "300"},
            {"valor_incr_bono_coco", "3"},
            {"veces_incr_bono_coco", "10"},
            {"mensajePublicitario", "Sumá puntos en cada jugada"},
            {"mensajesSorteo", Json::array({{{"id_promo", "4"}, {"mensajesPublicitarios", "Sorteo del viernes"}}})}};
}

class ClubIntegration : public ::testing::Test {
protected:
    // The order matters: the server has to be running before its base address goes to the machine,
    // and the recording browser is in place before the scene exists. Closing the web view drops a
    // page that an earlier test may have left open, since the view is reached through a shared
    // accessor.
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        auto recorder = std::make_unique<RecordingBrowser>();
        // The raw pointer is taken before the move, which leaves recorder empty. The installed
        // browser owns the object; the tests only read the opened addresses through this pointer.
        browser = recorder.get();
        Browser::Install(std::move(recorder));
        WebView::Get().Close();
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        club = m->ui.GetComponent<Club_veralto>("scripts_y_otros");
        // This flag is static and outlives a single test. It has to start false, because the
        // success test expects the status to raise it and the failure tests expect it to stay
        // down.
        Servidor_Slim::isFullInitiate = false;
        // The pending points lapse counting from today, so the clock is fixed: 20 May 2024 plus
        // one month gives the 20/06/2024 expected in the table.
        engine::LocalTime::SetNow({.year = 2024, .month = 5, .day = 20, .hour = 9});
    }
    void TearDown() override {
        // The machine goes first, while the server, the recording browser and the fixed clock it
        // was built with are still there.
        m.reset();
        WebView::Get().Close();
        Browser::Install(nullptr);
        engine::LocalTime::UseSystemTime();
    }

    bool Esperar(const std::function<bool()>& pred, const char* que) { return m->Esperar(pred, que); }
    // Looks at the whole chain of parents, so a message or button inside a switched-off popup
    // panel counts as inactive even if its own flag is on. The path must exist, as the result of
    // the lookup is used directly.
    bool Activo(const char* ruta) const { return m->ui.Find(ruta)->activeInHierarchy(); }
    // Counts every request to the endpoint since the server started, not since the last script.
    // Tests that loop over cases therefore keep a running total.
    std::size_t Pedidos(const char* endpoint) { return server.Requests(endpoint).size(); }
    void Pulsar(const char* boton) { m->ui.GetComponent<engine::ui::Button>(boton)->Press(); }
    void PulsarMoneda() {
        m->ui.Press(kCoin);
        m->ui.Release(kCoin);
    }
    std::vector<std::vector<std::string>> Filas() const {
        std::vector<std::vector<std::string>> filas;
        engine::GameObject* tabla = m->ui.Get(kTabla);
        // A missing table gives the same empty list as a table without rows. Each row must have
        // its points text as first child and its date text as second.
        for (int i = 0; tabla && i < tabla->childCount(); ++i)
            filas.push_back({tabla->GetChild(i)->GetChild(0)->GetComponent<engine::ui::Text>()->text,
                             tabla->GetChild(i)->GetChild(1)->GetComponent<engine::ui::Text>()->text});
        return filas;
    }
    // The status through the coin, up to its reply.
    void PedirEstado(std::size_t pedidos = 1) {
        // The argument is the total number of status requests expected so far, so a second call in
        // the same test passes 2. The wait ends once the server has the request; the popup or the
        // points appear later, and callers wait for those separately.
        PulsarMoneda();
        ASSERT_TRUE(Esperar([&] { return Pedidos("fidelidad") >= pedidos; }, "the club status"));
    }

    StandInServer server;
    RecordingBrowser* browser{nullptr};
    std::unique_ptr<MaquinaDePrueba> m;
    Club_veralto* club{nullptr};
};

TEST_F(ClubIntegration, TheCoinOpensThePanelAndTheStatusFillsIt) {
    // The 300 ms delay keeps the reply away long enough for the checks on the loading view to run
    // before the panel is filled.
    server.Script("fidelidad", {StandInReply::Delay(std::chrono::milliseconds(300)), StandInReply::Ok(Estado())});
    // The coin is switched on first so that the later check proves the press hid it, whatever
    // state the scene started in.
    m->ui.Find(kMoneda)->SetActive(true);
    PulsarMoneda();
    // At once: the panel in place of the coin, the loading view over it.
    EXPECT_TRUE(Activo(kPanel));
    EXPECT_FALSE(Activo(kMoneda));
    EXPECT_TRUE(Activo(kCargando));
    EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/cargando/txt_gif"), "Cargando...");
    // The points text reads "0" until a reply is applied, so any other text means the status has
    // arrived. The checks that follow depend on this wait.
    ASSERT_TRUE(Esperar([&] { return m->Texto(kPuntos) != "0"; }, "the points"));

    const auto pedido = server.Requests("fidelidad").at(0);
    EXPECT_EQ(pedido.FieldNames(), (std::vector<std::string>{"ci_usu", "id_usu", "idMfisica"}));
    EXPECT_EQ(pedido.Field("ci_usu"), kCiUsuario);
    EXPECT_EQ(pedido.Field("id_usu"), "31");
    EXPECT_EQ(pedido.Field("idMfisica"), "5");

    // The stored sum keeps the one decimal of its inputs, while the label goes through the points
    // format and shows two.
    EXPECT_EQ(club->puntosClubVeralto.ToString(), "300.0");
    EXPECT_EQ(m->Texto(kPuntos), "300.00");
    EXPECT_EQ(m->Texto(kNivel), "FIDELIDAD ORO");
    // The record with 0 points gets no row. 31 January moves to 29 February because 2024 is a leap
    // year, 15 March moves to 15 April and loses its time of day, and the pending 150.5 closes the
    // table, dated from today.
    EXPECT_EQ(Filas(), (std::vector<std::vector<std::string>>{
                           {"100", "29/02/2024"}, {"49.5", "15/04/2024"}, {"150.5", "20/06/2024"}}));
    EXPECT_TRUE(Activo(kMoneda));
    EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
    EXPECT_TRUE(Servidor_Slim::isFullInitiate);
    EXPECT_EQ(m->datos->bonusInicial, 500);
    EXPECT_EQ(m->datos->vecesIncrBonus, 20);
    EXPECT_EQ(m->datos->bonoCocoInicial, 300);
    EXPECT_EQ(m->datos->vecesIncrBonoCoco, 10);
    auto* jackpot = m->ui.GetComponent<Jackpot>("scripts_y_otros");
    // The general advertising message is stored under "default" and each draw message under its
    // "id_promo", here "4".
    EXPECT_EQ(jackpot->keyTexts,
              (Jackpot::Tabla<std::string>{{"default", "Sumá puntos en cada jugada"}, {"4", "Sorteo del viernes"}}));
    EXPECT_EQ(m->datos->urlVeraltoCompraBonos, "http://127.0.0.1/club/compra-bonos");
    EXPECT_EQ(m->datos->urls_veralto, Json::array({"http://127.0.0.1/club/juego-responsable"}));
    EXPECT_EQ(m->datos->urls_karuvel, Json::array({"https://karuvel.example/actualizar"}));

    // "Volver" brings the coin back; the next status rebuilds the table from nothing.
    Pulsar("Canvas/panel_club_veralto/btn_volver");
    EXPECT_FALSE(Activo(kPanel));
    EXPECT_TRUE(Activo(kMoneda));
    // With no records and 0 pending points, neither source can produce a row. The label was
    // "300.00" before, so waiting for "0" really waits for the second reply; a whole zero is shown
    // without decimals.
    Json vacio = Estado("0");
    vacio["array"] = Json::array();
    server.Script("fidelidad", {StandInReply::Ok(vacio)});
    PedirEstado(2);
    ASSERT_TRUE(Esperar([&] { return m->Texto(kPuntos) == "0"; }, "no points"));
    EXPECT_TRUE(Filas().empty());
}

TEST_F(ClubIntegration, EveryFailedStatusShowsItsPopupAndRetryAsksAgain) {
    // Belongs to the case whose points are "mucho": the server accepts the request, but the value
    // cannot be read as a number, so the client logs an error and shows its general fault text.
    engine::test::ExpectErrorLog("fidelidad: \"puntos\" is not a number");
    struct Caso {
        const char* nombre;
        StandInReply respuesta;
        std::string mensaje, izquierdo, derecho;
    };
    const std::string falloCliente = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
    // An empty mensaje means the popup's wording is not compared for that case; its buttons still
    // are. The outdated app is the one case with a different pair of buttons.
    const Caso casos[] = {
        {"a refusal", StandInReply::Refuse("error", {{"msg", "Club no disponible"}}), "Club no disponible", "Atras",
         "Reintentar"},
        {"an outdated app",
         StandInReply::Refuse("actualizar",
                              {{"msg", "Actualice la aplicación"}, {"urls", {"https://karuvel.example/actualizar"}}}),
         "Actualice la aplicación", "Cancelar", "Descargar"},
        {"a dropped connection", StandInReply::Drop(), "", "Atras", "Reintentar"},
        {"a server error", StandInReply::HttpError(500), "", "Atras", "Reintentar"},
        {"points that do not read", StandInReply::Ok(Estado("mucho")), falloCliente, "Atras", "Reintentar"},
    };
    std::size_t pedidos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        server.Script("fidelidad", {c.respuesta});
        PedirEstado(++pedidos);
        ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, c.nombre));
        if (!c.mensaje.empty()) {
            EXPECT_EQ(m->Texto(kTexto), c.mensaje);
        }
        EXPECT_EQ(m->Texto(kIzquierdo), c.izquierdo);
        EXPECT_EQ(m->Texto(kDerecho), c.derecho);
        EXPECT_TRUE(Activo(kIzquierdo));
        EXPECT_TRUE(Activo(kDerecho));
        // The flag stays down through all the cases, since a status that fails at any point must
        // not count as a finished start.
        EXPECT_FALSE(Servidor_Slim::isFullInitiate);
        if (c.izquierdo == "Atras") {
            Pulsar(kIzquierdo);
            EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
        }
    }
    // "Reintentar" sends the status again, behind "Cargando...", and opens no site.
    server.Script("fidelidad", {StandInReply::Refuse("error", {{"msg", "Club no disponible"}})});
    PedirEstado(++pedidos);
    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    // The good reply is scripted after the refusal is on screen and before the press, so it
    // answers the retry and nothing earlier.
    server.Script("fidelidad", {StandInReply::Ok(Estado())});
    Pulsar(kDerecho);
    EXPECT_TRUE(Activo(kCargando));
    // An exact count, unlike the one in PedirEstado: one press of the button must send one
    // request.
    ASSERT_TRUE(Esperar([&] { return Pedidos("fidelidad") == pedidos + 1; }, "the status again"));
    ASSERT_TRUE(Esperar([&] { return m->Texto(kPuntos) == "300.00"; }, "the points"));
    EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
    EXPECT_TRUE(browser->Opened().empty());
}

// An unknown level: the points are stored, the fault is shown, nothing past the level is applied.
TEST_F(ClubIntegration, AnUnknownLevelEndsInTheFaultAfterThePointsAreStored) {
    // Levels run from 0 to 3, so "4" is the first value past the end.
    engine::test::ExpectErrorLog("fidelidad: club level 4 has no name");
    server.Script("fidelidad", {StandInReply::Ok(Estado("150.5", "4"))});
    PedirEstado();
    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the fault"));
    EXPECT_EQ(m->Texto(kTexto), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
    // These checks fix the order in which a reply is applied. The sum, the bonus settings and the
    // coin come before the level and are kept; the points label, the table and the finished flag
    // come after it. That is why the sum is 300.0 while the label still reads "0".
    EXPECT_EQ(club->puntosClubVeralto.ToString(), "300.0");
    EXPECT_EQ(m->datos->bonusInicial, 500);
    EXPECT_TRUE(Activo(kMoneda));
    EXPECT_EQ(m->Texto(kNivel), "");
    EXPECT_TRUE(Filas().empty());
    EXPECT_EQ(m->Texto(kPuntos), "0");
    EXPECT_FALSE(Servidor_Slim::isFullInitiate);
}

TEST_F(ClubIntegration, TheSignInOpensEachPageInTheWebViewAndKeepsTheAddressOutOfTheLog) {
    // The flag is static, so it is switched back off after the loop. With it on, a reply body
    // holding the signed-in address passes through the log, which gives the checks at the end
    // something to catch.
    Servidor_Slim::debugLogState = true;  // reply bodies go to the log too
    struct Caso {
        const char* nombre;
        std::function<void()> pedir;
        const char* target;
    };
    const Caso casos[] = {
        {"the club's main page", [&] { Pulsar("Canvas/panel_club_veralto/btn_ir_club"); }, ""},
        {"the promotions", [&] { Pulsar("Canvas/panel_club_veralto/btn_promociones"); }, "promociones"},
        {"the payment gateway", [&] { m->servidor->StartLoginClubVeraltoApp("pasarela-pagos"); }, "pasarela-pagos"},
    };
    std::size_t pedidos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this, the page left open by the previous case would satisfy the wait below
        // before the new reply arrives.
        WebView::Get().Close();
        // Each target gives a different address, for example one ending in "promociones", so
        // matching the current page shows that this case's own reply was opened.
        const std::string url = std::string(kFirmada) + c.target;
        server.Script("loginClubVeraltoApp", {StandInReply::Ok({{"urlVeralto", url}})});
        c.pedir();
        ASSERT_TRUE(Esperar([&] { return Pedidos("loginClubVeraltoApp") > pedidos; }, c.nombre));
        ++pedidos;
        const auto pedido = server.Requests("loginClubVeraltoApp").back();
        EXPECT_EQ(pedido.FieldNames(), (std::vector<std::string>{"idCliente", "idMaquina", "target"}));
        EXPECT_EQ(pedido.Field("idCliente"), "31");
        // The sign-in sends "7" as idMaquina where the status sends "5" as idMfisica. They are
        // different identifiers and cannot be swapped.
        EXPECT_EQ(pedido.Field("idMaquina"), "7");
        EXPECT_EQ(pedido.Field("target"), c.target);
        ASSERT_TRUE(Esperar([&] { return WebView::Get().IsOpen(); }, "the web view"));
        EXPECT_EQ(WebView::Get().CurrentUrl(), url);
        EXPECT_EQ(browser->Opened().back(), url);
        EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
    }
    Servidor_Slim::debugLogState = false;
    // The host must be in the log: it shows that the address was written in a shortened form, so
    // the two absences below are not due to nothing being logged.
    EXPECT_TRUE(m->ui.LogContains("https://club.example"));
    EXPECT_FALSE(m->ui.LogContains("S3CR3T"));
    EXPECT_FALSE(m->ui.LogContains("sesion="));
}

TEST_F(ClubIntegration, AFailedSignInShowsWhyAndItsRetryGoesToTheMainPage) {
    engine::test::ExpectErrorLog("loginClubVeraltoApp: \"urlVeralto\"");
    struct Caso {
        const char* nombre;
        StandInReply respuesta;
        std::string mensaje;
    };
    // The last two cases are accepted by the server but carry no usable address. They must end in
    // the general fault text with the web view still closed, just like a refusal.
    const Caso casos[] = {
        {"a refusal", StandInReply::Refuse("error", {{"msg", "Sesión del club vencida"}}), "Sesión del club vencida"},
        {"a dropped connection", StandInReply::Drop(), ""},
        {"no address", StandInReply::Ok({}), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch)},
        {"an address that is not a web page", StandInReply::Ok({{"urlVeralto", "javascript:alert(1)"}}),
         MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch)},
    };
    std::size_t pedidos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        server.Script("loginClubVeraltoApp", {c.respuesta});
        club->CompraBonos();
        EXPECT_TRUE(Activo(kCargando));
        ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, c.nombre));
        ++pedidos;
        if (!c.mensaje.empty()) {
            EXPECT_EQ(m->Texto(kTexto), c.mensaje);
        }
        // A dropped connection has no fixed wording here, but the popup must still say something.
        EXPECT_FALSE(m->Texto(kTexto).empty());
        EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
        EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
        EXPECT_FALSE(WebView::Get().IsOpen());
        Pulsar(kIzquierdo);
        EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
    }
    // Retrying a failed sign-in to the promotions signs in on the main page.
    server.Script("loginClubVeraltoApp",
                  {StandInReply::Refuse("error", {{"msg", "no"}}), StandInReply::Ok({{"urlVeralto", kFirmada}})});
    club->CompraBonos();
    ASSERT_TRUE(Esperar([&] { return Activo(kMensaje); }, "the refusal"));
    Pulsar(kDerecho);
    EXPECT_TRUE(Activo(kCargando));
    ASSERT_TRUE(Esperar([&] { return WebView::Get().IsOpen(); }, "the main page"));
    const auto enviados = server.Requests("loginClubVeraltoApp");
    // Four cases leave the total at 4, so 6 requests are expected and the last two sit at
    // positions 4 and 5. The check is fatal because the next lines index into the list.
    ASSERT_EQ(enviados.size(), pedidos + 2);
    EXPECT_EQ(enviados[pedidos].Field("target"), "promociones");
    EXPECT_EQ(enviados[pedidos + 1].Field("target"), "");
    EXPECT_EQ(WebView::Get().CurrentUrl(), kFirmada);
}

// The panel's "Nuestra web" opens the operator's site.
TEST_F(ClubIntegration, TheOperatorsSiteOpensFromThePanel) {
    // The address is set when the scene already exists, so the test passes only if it is looked up
    // after the scene was built.
    Config::urlNuestraWeb = "http://127.0.0.1/karuvel";
    Pulsar("Canvas/panel_club_veralto/btn_nuestra_web");
    EXPECT_EQ(WebView::Get().CurrentUrl(), "http://127.0.0.1/karuvel");
}

TEST_F(ClubIntegration, TheOccasionalPlayerGetsNoClubStatus) {
    // A player whose ciUsu equals the device code is the occasional one; no other field is changed
    // to get this behaviour.
    m->datos->User.ciUsu = kCodigoDispositivo;
    PulsarMoneda();
    EXPECT_TRUE(Activo(kPanel));
    EXPECT_FALSE(Activo("Canvas/panel_msg_monedero"));
    // A registered player's status is on the wire within these frames; the occasional player's never.
    m->ui.Step(30);
    // The same scene then becomes a registered player's and sends one status. A total of exactly
    // 1, carrying the registered ciUsu, proves that the first press sent nothing, not even late.
    m->datos->User.ciUsu = kCiUsuario;
    server.Script("fidelidad", {StandInReply::Ok(Estado())});  // whether it lands before the end or not
    PedirEstado();
    EXPECT_EQ(Pedidos("fidelidad"), 1u);
    EXPECT_EQ(server.Requests("fidelidad").at(0).Field("ci_usu"), kCiUsuario);
}

}  // namespace
}  // namespace karuvel::test

// A broken or hostile game server, road by road: every request of the wallet and of the machine scene is
// answered with bad values at each place its reply handler reads (a wrong type, a negative, a huge
// number, "1e39", NaN-like text, an empty text, the member missing, an object that is none), whole bad
// answers, refusals whose message or update page is missing, HTTP error statuses and redirects with a
// body, and dropped connections. After each answer: nothing crashed, a refusal or fault moved no credit
// and no money, no counter went below zero, and the player has a way on: the popup has a button that
// does something besides quitting, or the popup is gone and the screen's own controls are back.
//
// The short run (make test) takes KARUVEL_HOSTILE_CASES answers per road (4 by default), drawn from
// seed KARUVEL_SEED; KARUVEL_HOSTILE_CASES=all runs the whole table (the soak run does), and
// KARUVEL_HOSTILE_ROAD keeps only the roads whose name holds its text. KARUVEL_HOSTILE_SHARD=k/n takes
// every n-th answer from the k-th (the soak run splits the table over processes so). A failing answer is
// named in the trace; the seed replays the sample.

#include "../machine/MaquinaDePrueba.h"
#include "core/MessagesDisplay.h"
#include "core/RequestServer.h"
#include "machine/MayorMenor.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Button.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"
#include "wallet/Camera_Device.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kCargando = "Canvas/panel_msg_monedero/cargando";
constexpr const char* kTexto = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";
constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kRechazo = "Rechazo de prueba";
constexpr const char* kActualizar = "https://karuvel.example/actualizar";

// The balance as the server sends it; every road that ends in a balance refresh gets it.
Json Saldo() {
    return {{"contactos", "<p>Soporte</p>"},
            {"cuenta", {{"saldo", "500000"}}},
            {"estado_cliente", "3"},
            {"id_cliente", "31"},
            {"urls_veralto", Json::array()},
            {"urls_karuvel", Json::array({kActualizar, "https://karuvel.example/terminos"})},
            {"gananciaMaxima", "250000"},
            {"teloperadoras", {{"tigo", "0981000003"}}},
            {"url_carga_personal", "http://127.0.0.1/carga?t={0}&tel={1}&monto={2}"},
            {"urlWebsocket", "http://127.0.0.1:1/socket.io/"},
            {"urlNuestraWeb", "http://127.0.0.1/karuvel"}};
}

Json Club() {
    return {{"puntos", "150.5"},
            {"array", Json::array({{{"puntos", "100"}, {"fecha", "2024-01-31"}}})},
            {"fid", "2"},
            {"mes", "1"},
            {"url_compra_bonos", "http://127.0.0.1/club/compra-bonos"},
            {"urls_veralto", Json::array({"http://127.0.0.1/club"})},
            {"urls_karuvel", Json::array({kActualizar})},
            {"bonus_ini_maquina", "500"},
            {"valorIncrBonus", "5"},
            {"vecesIncrBonus", "20"},
            {"bono_coco_maquina_inicial", "300"},
            {"valor_incr_bono_coco", "3"},
            {"veces_incr_bono_coco", "10"},
            {"mensajePublicitario", "Sumá puntos"},
            {"mensajesSorteo", Json::array({{{"id_promo", "4"}, {"mensajesPublicitarios", "Sorteo"}}})}};
}

// A lost play with the pear's multiplier 2.
Json Jugada() {
    engine::test::Sorteo sorteo{22};
    return engine::test::RespuestaJugada(sorteo, 41);
}

// A won play: the big pear with multiplier 2 pays 120 on a bet of 3 on the pear, and a double-up is
// offered.
Json JugadaGanada() {
    engine::test::Sorteo sorteo{19};
    sorteo.multA = 2;
    sorteo.ayudaDoblar = 3;
    return engine::test::RespuestaJugada(sorteo, 43);
}

// High on 2 doubles the prize.
Json Doblado() { return {{"sorteos", {{"sorteo_oportunidad", "3"}, {"sorteo_doblado", "2"}}}}; }

// One request road: how the player starts it, the reply its handler applies whole, and what "done"
// means once its popup is gone.
struct Camino {
    const char* nombre;
    const char* endpoint;
    std::function<void(MaquinaDePrueba&, Monedero_class&)> iniciar;
    Json bueno;
    bool aceptaExito{true};  // false: a success leaves the scene, and only failures are tried
    std::function<bool(MaquinaDePrueba&)> terminado{};
};

// A bet of 3 on the pear and a press on play.
void Jugar(MaquinaDePrueba& m) {
    m.Apostar("btn_pera", 3);
    m.ui.Step(3);
    m.ui.Press(kJugar);
    m.ui.Release(kJugar);
}

bool JugadaTerminada(MaquinaDePrueba& m) {
    return Management_game::isFinished && !m.juego->corrutinaRecorrer.IsRunning();
}

std::vector<Camino> Caminos(StandInServer& server) {
    auto servidor = [](auto llamar) { return [llamar](MaquinaDePrueba& m, Monedero_class&) { llamar(*m.servidor); }; };
    return {
        {"balance", "saldoCuentaUsuario", servidor([](Servidor_Slim& s) { s.StartPost_Saldo(""); }), Saldo()},
        {"wallet to machine",
         "tranBilleteraMaquina",
         servidor([](Servidor_Slim& s) { s.StartPost_Transferencia_bille_juego(5000, kCiUsuario, "0", ""); }),
         {{"creditoTotalNuevo", "5"}}},
        {"machine to wallet",
         "tranMaquinaBilletera",
         servidor([](Servidor_Slim& s) { s.StartPost_Transferencia_juego_bille(5000, kCiUsuario, "0", ""); }),
         {{"creditoTotalNuevo", "5"}}},
        {"free load",
         "tranBilleteraMaquinaFree",
         servidor([](Servidor_Slim& s) { s.StartCargaCreditos(); }),
         {{"creditoTotalNuevo", "100"}}},
        {"movements",
         "movimientosUsuario",
         servidor([](Servidor_Slim& s) { s.StartPost_Movimientos("2026-12-01"); }),
         {{"filter", Json::array({{{"fecha", "2026-12-05"}}})},
          {"content", Json::array({{{"fecha", "2026-12-05"}, {"monto", "5000"}}})}}},
        {"exchange quote",
         "obtenerCotizacion",
         servidor([](Servidor_Slim& s) { s.StartObtenerCotizacion(); }),
         {{"compra", "7300"},
          {"venta", "7400"},
          {"saldoActualClienteUsd", "10.5"},
          {"saldoActualClientePry", "500000"}}},
        {"exchange", "cambioBilletera", servidor([](Servidor_Slim& s) { s.StartCambiarMoneda(1000, 0); }),
         Json::object()},
        {"support", "soporte", servidor([](Servidor_Slim& s) { s.StartEnvioSugerenciasErrores("Tema", "Texto"); }),
         Json::object()},
        {"self-exclusion", "autoExclusion", servidor([](Servidor_Slim& s) { s.StartAutoExlusion("7"); }),
         Json::object(), false},
        {"identity upload",
         "verificarDatos",
         [](MaquinaDePrueba& m, Monedero_class&) {
             if (auto* camara = m.ui.GetComponent<Camera_Device>("scripts_y_otros")) camara->bytes_image = {1, 2, 3};
             m.servidor->StartVerificacionDatos();
         },
         {{"estado_usu", "1"}}},
        {"password change", "cambiarContrasena",
         servidor([](Servidor_Slim& s) { s.StartPost_cam_contra("vieja", "nueva"); }), Json::object()},
        {"personal data", "cambiarDatosPersonales",
         servidor([](Servidor_Slim& s) { s.StartPost_cambiar_datos_per("595981000003", "ana@example.com", "ana"); }),
         Json::object()},
        {"payment button",
         "cargaBotonPago",
         servidor([](Servidor_Slim& s) { s.StartBotonPago("tigo", 5000, "595981000003", "ana@example.com", 31); }),
         {{"operadora", {{"tigo", {{"url", "https://pago.example/tigo"}}}}}}},
        {"load by reference", "peticionTransferenciaCarga",
         servidor([](Servidor_Slim& s) { s.StartCargaBilleRef(5000, OperacionEmpresa::TigoManual, "REF-1"); }),
         Json::object()},
        {"Tigo Money withdrawal", "pagarTigo", servidor([](Servidor_Slim& s) { s.Start_Extraer_Billetera("5000"); }),
         Json::object()},
        {"withdrawal request", "pagarTigo",
         servidor([](Servidor_Slim& s) { s.StartExtraccionBillePeticion(5000, OperacionEmpresa::ClaroManual); }),
         Json::object()},
        {"club status", "fidelidad", servidor([](Servidor_Slim& s) { s.StartPostClubVeralto(); }), Club()},
        {"club sign-in",
         "loginClubVeraltoApp",
         servidor([](Servidor_Slim& s) { s.StartLoginClubVeraltoApp(""); }),
         {{"urlVeralto", "https://club.example/entrar"}}},
        {"play", "addJugada", [](MaquinaDePrueba& m, Monedero_class&) { Jugar(m); }, Jugada(), true, JugadaTerminada},
        // The play's answer is lost; its popup's retry asks whether the server has it.
        {"lost-play check",
         "verificacionJugadaPrincipal",
         [&server](MaquinaDePrueba& m, Monedero_class&) {
             server.Script("addJugada", {StandInReply::Drop()});
             Jugar(m);
             if (m.Esperar([&] { return m.ui.Find(kMensaje)->activeInHierarchy(); }, "the lost play's popup"))
                 m.ui.GetComponent<engine::ui::Button>(kDerecho)->Press();
         },
         {{"jugadaExistente", "1"}, {"datosPeticionJugadas", Jugada()}, {"creditoBono", "0"}},
         true,
         JugadaTerminada},
        // A won play, then high on the double-up.
        {"double-up", "addJugadaDoblado",
         [&server](MaquinaDePrueba& m, Monedero_class&) {
             server.Script("addJugada", {StandInReply::Ok(JugadaGanada())});
             Jugar(m);
             if (!m.Esperar([&] { return m.credito->premioGanado == 120 && !m.juego->corrutinaRecorrer.IsRunning(); },
                            "the prize"))
                 return;
             m.ui.AdvanceSeconds(1.6);
             m.ui.GetComponent<MayorMenor>("scripts_y_otros")->contenedorAyuda = 5;
             m.ui.Press("Canvas/controles/img_mayor");
         },
         Doblado(), true,
         [](MaquinaDePrueba& m) {
             auto* mm = m.ui.GetComponent<MayorMenor>("scripts_y_otros");
             return m.datos->refMaqJuegoDoblado.empty() && !mm->coroutineLedDoblar.IsRunning();
         }},
        {"promotion confirmation", "confirmPremioPromo",
         servidor([](Servidor_Slim& s) { s.StartConfirmacionPremPromocion(); }), Json::object()},
        {"wheel draw in the background",
         "addJugadaRuleta",
         servidor([](Servidor_Slim& s) { s.StartAddJugadaRuleta(51, 0); }),
         {{"resultadoFinal", "5102"}}},
        {"wheel confirmation", "confirmarRuleta", servidor([](Servidor_Slim& s) { s.StartConfirmacion(51); }),
         Json::object()},
    };
}

// What the server may send in place of one value.
std::vector<std::pair<std::string, std::optional<Json>>> ValoresMalos() {
    return {{"true", Json(true)},
            {"a list", Json::array({"1"})},
            {"an object", Json::object({{"x", "1"}})},
            {"null", Json(nullptr)},
            {"-1", Json("-1")},
            {"the number -5", Json(-5)},
            {"-2147483648", Json("-2147483648")},
            {"2147483647", Json("2147483647")},
            {"2147483648", Json("2147483648")},
            {"twenty digits", Json("99999999999999999999")},
            {"1e39", Json("1e39")},
            {"the number 1e39", Json(1e39)},
            {"the number 1e300", Json(1e300)},
            {"NaN", Json("NaN")},
            {"-Infinity", Json("-Infinity")},
            {"empty", Json("")},
            {"text", Json("abc")},
            {"missing", std::nullopt}};
}

// Every place a handler reads: each member of the reply, and of the objects (and first records of the
// lists) inside it.
void Lugares(const Json& valor, Json::json_pointer donde, std::vector<Json::json_pointer>& lugares) {
    if (valor.is_object()) {
        for (auto it = valor.begin(); it != valor.end(); ++it) {
            lugares.push_back(donde / it.key());
            Lugares(it.value(), donde / it.key(), lugares);
        }
    } else if (valor.is_array() && !valor.empty()) {
        lugares.push_back(donde / 0);
        Lugares(valor[0], donde / 0, lugares);
    }
}

struct Respuesta {
    std::string nombre;
    std::vector<StandInReply> pasos;
    bool exito{false};  // an answer the handler may take as a success
};

std::vector<Respuesta> Respuestas(const Camino& c) {
    std::vector<Respuesta> r;
    std::vector<Json::json_pointer> lugares;
    Lugares(c.bueno, Json::json_pointer(), lugares);
    if (c.aceptaExito) {
        for (const auto& lugar : lugares) {
            for (const auto& [nombre, valor] : ValoresMalos()) {
                Json data = c.bueno;
                if (valor) {
                    data[lugar] = *valor;
                } else {
                    Json& padre = data[lugar.parent_pointer()];
                    if (padre.is_object()) padre.erase(lugar.back());
                    else padre.erase(padre.begin());
                }
                r.push_back({lugar.to_string() + " " + nombre, {StandInReply::Ok(data)}, true});
            }
        }
        for (const auto& [nombre, data] : std::vector<std::pair<std::string, Json>>{{"data null", nullptr},
                                                                                    {"data a list", Json::array()},
                                                                                    {"data a text", "1"},
                                                                                    {"data a number", 5},
                                                                                    {"data empty", Json::object()}}) {
            r.push_back({nombre, {StandInReply::Ok(data)}, true});
        }
    }
    const std::string bueno = Json{{"response", "1"}, {"data", c.bueno}}.dump();
    const std::vector<std::pair<std::string, StandInReply>> fallas = {
        {"a refusal", StandInReply::Refuse("otro", {{"msg", kRechazo}})},
        {"a refusal without msg", StandInReply::Refuse("otro", Json::object())},
        {"a refusal with data a list",
         StandInReply::Envelope({{"response", "0"}, {"error", "otro"}, {"data", Json::array()}})},
        {"a refusal without data", StandInReply::Envelope({{"response", "0"}, {"error", "otro"}})},
        {"an update without urls", StandInReply::Refuse("actualizar", {{"msg", kRechazo}})},
        {"an update with no page", StandInReply::Refuse("actualizar", {{"msg", kRechazo}, {"urls", Json::array()}})},
        {"an update with urls not a list",
         StandInReply::Refuse("actualizar", {{"msg", kRechazo}, {"urls", kActualizar}})},
        {"an update to a file",
         StandInReply::Refuse("actualizar", {{"msg", kRechazo}, {"urls", {"file:///etc/passwd"}}})},
        {"an update to a number", StandInReply::Refuse("actualizar", {{"msg", kRechazo}, {"urls", {7}}})},
        {"an excess refusal", StandInReply::Refuse("excedido", {{"msg", kRechazo}})},
        {"not JSON", StandInReply::Body("{\"response\":\"1\",")},
        {"no data", StandInReply::Envelope({{"response", "1"}})},
        {"an envelope that is a list", StandInReply::Envelope(Json::array({"1"}))},
        {"an empty body", StandInReply::Empty()},
        {"a blank body", StandInReply::Blank()},
        {"status 500 with the reply", StandInReply::HttpError(500, bueno)},
        {"status 404", StandInReply::HttpError(404)},
        {"a redirect with the reply", StandInReply::Body(bueno, 302)},
        {"a redirect without a body", StandInReply::Body("", 301)},
        {"a dropped connection", StandInReply::Drop()},
        {"an answer lost on the way back", StandInReply::RecordThenDrop()},
    };
    for (const auto& [nombre, paso] : fallas) r.push_back({nombre, {paso}, false});
    return r;
}

struct Contadores {
    std::int32_t creditos, premio, promocional, creditoMaquina;
    double saldo, creditoJuego;
    bool operator==(const Contadores&) const = default;
};

Contadores Leer(MaquinaDePrueba& m) {
    return {m.credito->creditoVirtual, m.credito->premioGanado,   m.credito->creditoPromocional,
            m.datos->creditoMaquina,   m.credito->SaldoBilletera, m.credito->CreditoJuego};
}

std::ostream& operator<<(std::ostream& os, const Contadores& c) {
    return os << "credits " << c.creditos << ", prize " << c.premio << ", promotional " << c.promocional
              << ", machine credit " << c.creditoMaquina << ", wallet " << c.saldo << ", machine money "
              << c.creditoJuego;
}

class HostileReplies : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servidor = new StandInServer();
        if (!servidor->Start()) {
            delete servidor;
            servidor = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override { ASSERT_NE(servidor, nullptr) << "the stand-in server did not start"; }
    void TearDown() override {
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
    }

    // The answers of one road this run tries: all of them, or a sample drawn from the seed.
    static std::vector<Respuesta> Elegidas(const Camino& c, unsigned semilla) {
        std::vector<Respuesta> todas = Respuestas(c);
        const char* cuantas = std::getenv("KARUVEL_HOSTILE_CASES");
        if (cuantas && std::string(cuantas) == "all") return todas;
        const long n = cuantas && *cuantas ? std::strtol(cuantas, nullptr, 10) : 4;
        std::mt19937 rng(semilla);
        std::shuffle(todas.begin(), todas.end(), rng);
        todas.resize(std::min<std::size_t>(todas.size(), static_cast<std::size_t>(std::max(n, 1L))));
        return todas;
    }

    // One answer on one road, on a machine of its own.
    void Probar(const Camino& c, const Respuesta& r) {
        SCOPED_TRACE(std::string(c.nombre) + ": " + r.nombre);
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        engine::Application::Reset();
        const auto balances = servidor->Requests("saldoCuentaUsuario").size();
        auto m = std::make_unique<MaquinaDePrueba>(servidor->BaseUrl());
        // The dropped first balance still reaches the server; it must not take the road's answer.
        ASSERT_TRUE(m->Esperar([&] { return servidor->Requests("saldoCuentaUsuario").size() > balances; },
                               "the first balance"));
        servidor->ClearScripts();
        m->datos->urls_karuvel = Json::array({kActualizar, "https://karuvel.example/terminos"});
        m->credito->AgregarCredito(100, TipoMoneda::Virtual);
        m->credito->SaldoBilletera = 500000;
        auto* monedero = m->ui.GetComponent<Monedero_class>("scripts_y_otros");
        ASSERT_NE(monedero, nullptr);

        servidor->Script(c.endpoint, r.pasos);
        // What a road's success asks next is answered whole, so its outcome is the road's own.
        if (std::string(c.endpoint) != "saldoCuentaUsuario")
            servidor->Script("saldoCuentaUsuario", std::vector<StandInReply>(4, StandInReply::Ok(Saldo())));
        if (std::string(c.endpoint) != "fidelidad")
            servidor->Script("fidelidad", std::vector<StandInReply>(2, StandInReply::Ok(Club())));
        const auto antes = servidor->Requests(c.endpoint).size();
        c.iniciar(*m, *monedero);
        ASSERT_TRUE(m->Esperar([&] { return servidor->Requests(c.endpoint).size() > antes; }, "the request"));
        // The stake of a play has left the credit when it goes out; from here nothing may move on a fault.
        const Contadores enviados = Leer(*m);

        auto mensaje = [&] { return m->ui.Find(kMensaje)->activeInHierarchy(); };
        auto cargando = [&] { return m->ui.Find(kCargando)->activeInHierarchy(); };
        auto asentado = [&] {
            if (mensaje()) return true;
            if (m->ui.Find(kPopup)->activeInHierarchy() && cargando()) return false;
            return !c.terminado || c.terminado(*m);
        };
        // A stuck wait fails here: the player would have no way on.
        ASSERT_TRUE(m->Esperar(asentado, "a way on (a message or the controls back)", 30.0));
        m->ui.Step(5);
        ASSERT_TRUE(m->Esperar(asentado, "a way on after a few frames", 30.0));

        const Contadores despues = Leer(*m);
        EXPECT_GE(despues.creditos, 0) << despues;
        EXPECT_GE(despues.premio, 0) << despues;
        EXPECT_GE(despues.promocional, 0) << despues;
        EXPECT_GE(despues.creditoMaquina, 0) << despues;
        EXPECT_TRUE(std::isfinite(despues.saldo) && std::isfinite(despues.creditoJuego)) << despues;

        if (!mensaje()) return;  // the popup is gone: the screen's own controls are the way on
        const std::string texto = m->Texto(kTexto);
        const bool falla = texto == kRechazo || texto == MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch) ||
                           texto == MessagesDisplay::StaticMessage(TypeMessage::NoServer) ||
                           texto == MessagesDisplay::StaticMessage(TypeMessage::ResponseErrorData);
        if (!r.exito) {
            EXPECT_TRUE(falla) << "a failure shown as \"" << texto << "\"";
        }
        // The balance is the server's figure, not a move: a fault part way through may leave it refreshed.
        if (falla && std::string(c.endpoint) != "saldoCuentaUsuario") {
            EXPECT_EQ(despues, enviados) << "money moved on \"" << texto << "\"";
        } else if (falla) {
            EXPECT_EQ(despues.creditos, enviados.creditos);
            EXPECT_EQ(despues.premio, enviados.premio);
            EXPECT_EQ(despues.creditoMaquina, enviados.creditoMaquina);
        }
        EXPECT_TRUE(UnBotonSirve(*m)) << "no button of \"" << texto << "\" leads anywhere";
    }

    // Some shown button does something besides quitting: the popup goes or changes, a request goes out,
    // a page opens.
    bool UnBotonSirve(MaquinaDePrueba& m) {
        for (const char* boton : {kDerecho, kIzquierdo}) {
            if (!m.ui.Find(boton)->activeInHierarchy()) continue;
            const std::string texto = m.Texto(kTexto);
            const auto pedidos = servidor->Requests().size();
            const auto abiertas = engine::Application::openedUrls().size();
            const bool web = engine::device::WebView::Get().IsOpen();
            m.ui.GetComponent<engine::ui::Button>(boton)->Press();
            const bool salio = engine::Application::quitRequested();
            engine::Application::Reset();
            // A button may well do nothing visible at once: a few frames, without failing on the wait.
            for (int i = 0;
                 i < 60 && servidor->Requests().size() == pedidos && m.ui.Find(kMensaje)->activeInHierarchy(); ++i) {
                m.ui.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            const bool algo = !m.ui.Find(kMensaje)->activeInHierarchy() || m.Texto(kTexto) != texto ||
                              servidor->Requests().size() > pedidos ||
                              engine::Application::openedUrls().size() > abiertas ||
                              engine::device::WebView::Get().IsOpen() != web;
            if (algo && !salio) return true;
        }
        return false;
    }

    static StandInServer* servidor;
};

StandInServer* HostileReplies::servidor = nullptr;

unsigned Semilla() {
    const char* texto = std::getenv("KARUVEL_SEED");
    return texto && *texto ? static_cast<unsigned>(std::strtoul(texto, nullptr, 10)) : 20261227u;
}

TEST_F(HostileReplies, EveryRoadKeepsTheMoneyAndAWayOn) {
    engine::test::ExpectErrorLog("RequestServer: ");   // each hostile reply is refused, and logged as refused
    engine::test::AllowErrorLog("Url no disponible");  // an empty payment page is also named as it is refused
    const unsigned semilla = Semilla();
    long probadas = 0, indice = 0;
    unsigned camino = 0;
    const char* soloCamino = std::getenv("KARUVEL_HOSTILE_ROAD");
    long parte = 0, partes = 1;
    if (const char* shard = std::getenv("KARUVEL_HOSTILE_SHARD"); shard && *shard) {
        char* barra = nullptr;
        parte = std::strtol(shard, &barra, 10);
        if (barra && *barra == '/') partes = std::max(1L, std::strtol(barra + 1, nullptr, 10));
    }
    for (const Camino& c : Caminos(*servidor)) {
        const unsigned semillaCamino = semilla + camino++;
        if (soloCamino && *soloCamino && std::string(c.nombre).find(soloCamino) == std::string::npos) continue;
        for (const Respuesta& r : Elegidas(c, semillaCamino)) {
            if (indice++ % partes != parte) continue;
            Probar(c, r);
            ++probadas;
            if (HasFatalFailure()) {
                std::printf("hostile replies: seed %u FAILED on %s: %s\n", semilla, c.nombre, r.nombre.c_str());
                return;
            }
        }
    }
    if (HasFailure()) std::printf("hostile replies: seed %u FAILED (the traces name the answers)\n", semilla);
    std::printf("hostile replies: seed=%u answers=%ld\n", semilla, probadas);
}

}  // namespace
}  // namespace karuvel::test

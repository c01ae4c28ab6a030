// Plays and double-ups whose answer was lost, against the stand-in game server in demo mode (which
// keeps every play it answered, or recorded before dropping the answer, under its "refMaq"): the
// lost-play check finds the recorded play and its outcome is applied once, or finds nothing and the
// request goes again under a new reference; a reply that fails while it is applied keeps its
// reference; a play left unanswered by an app that ended is settled by the next app's first press.

#include "MaquinaDePrueba.h"
#include "core/MessagesDisplay.h"
#include "machine/MayorMenor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "wallet/Monedero_class.h"
#include "platform/engine/Application.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kMayor = "Canvas/controles/img_mayor";
constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";

// A play reply stopping on `panel` with multiplier A at `multA`.
Json Jugada(int panel, int multA, int lastid) {
    return engine::test::RespuestaJugada({.panel = panel, .multA = multA, .ayudaDoblar = 3}, lastid);
}

Json Doblado(const std::string& sorteo, const std::string& oportunidad = "3") {
    return {{"sorteos", {{"sorteo_oportunidad", oportunidad}, {"sorteo_doblado", sorteo}}}};
}

// A data folder of the test's own for apps that end and start again on it, removed at the end.
struct CarpetaDeDatos {
    explicit CarpetaDeDatos(const std::string& prefijo)
        : ruta(std::filesystem::temp_directory_path() / (prefijo + std::to_string(::getpid()))) {
        std::filesystem::create_directories(ruta);
    }
    ~CarpetaDeDatos() {
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    std::filesystem::path ruta;
};

// Pear 3 on "pera_G" with multiplier A at 2 pays 120.
constexpr int kPanelPera = 19;
constexpr int kPremioPera = 120;

class RecoveryIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInServer::Options opciones;
        opciones.demo = true;
        ASSERT_TRUE(server.Start(opciones));
        Arrancar();
    }
    void TearDown() override {
        m.reset();
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
    }

    // `credito`: what the machine login hands over (a later app gets the credit the last one had).
    // `primerSaldo`: the scene's first balance goes to the server and is applied.
    void Arrancar(const std::string& carpeta = "", int credito = 100, bool primerSaldo = false) {
        m.reset();
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl(), primerSaldo, carpeta);
        m->credito->AgregarCredito(credito, TipoMoneda::Virtual);
        // After the harness is made, which puts both back to the system's.
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
    }

    // One case of an app that will end: a fresh data folder, an app on it, the clock at `minuto` (the
    // case's requests under references of their own) and the server's log and scripts cleared. Gives
    // the machine's credit as the server holds it then.
    long EmpezarCaso(const std::filesystem::path& carpeta, int minuto);

    // Three (or `apuesta`) on the pear, then play.
    void JugarPera(int apuesta = 3) {
        m->Apostar("btn_pera", apuesta);
        m->ui.Step(3);
        ASSERT_TRUE(m->ui.Press(kJugar));
        m->ui.Release(kJugar);
    }

    void EsperarPopup(const char* que) {
        ASSERT_TRUE(m->Esperar([&] { return m->ui.IsActiveSelf(kPopup); }, que));
    }

    void EsperarPeticiones(const char* endpoint, std::size_t n) {
        ASSERT_TRUE(m->Esperar([&] { return server.Requests(endpoint).size() >= n; }, endpoint));
    }

    std::string Referencia(const char* endpoint, std::size_t i) {
        const auto pedidas = server.Requests(endpoint);
        return i < pedidas.size() ? pedidas[i].Field("refMaq").value_or("") : "";
    }

    // Waits until the board has stopped on a settled play and its prize is shown.
    void EsperarPremio(int premio) {
        ASSERT_TRUE(m->Esperar([&] { return Servidor_Slim::stateConnection; }, "the settled reply"));
        ASSERT_TRUE(
            m->Esperar([&] { return m->credito->premioGanado == premio && !m->juego->corrutinaRecorrer.IsRunning(); },
                       "the prize"));
    }

    // A won play of 120 (40 a credit on the pear) with the controls back on, ready for a double-up.
    void GanarParaDoblar(int apuesta = 3, int lastid = 301) {
        server.Script("addJugada", {StandInReply::Ok(Jugada(kPanelPera, 2, lastid))});
        JugarPera(apuesta);
        OfrecerDoblado(40 * apuesta);
    }
    // Once the won play has settled: the double-up offered.
    void OfrecerDoblado(int premio) {
        EsperarPremio(premio);
        m->ui.AdvanceSeconds(1.6);
        ASSERT_EQ(m->ui.TriggerListenerState(kMayor, 0), 2);
        mayorMenor()->contenedorAyuda = 5;
    }

    // A play (three on the pear, play 409 winning 120) or a double-up (high, its draw `sorteo`) that
    // the server records but whose reply is dropped; its popup's "Reintentar" then asks the server for
    // it. Gives its reference.
    std::string PerderYReintentar(bool doblado, const char* sorteo) {
        const char* endpoint = doblado ? "addJugadaDoblado" : "addJugada";
        server.Script(endpoint, {doblado ? StandInReply::RecordThenDrop(Doblado(sorteo))
                                         : StandInReply::RecordThenDrop(Jugada(kPanelPera, 2, 409))});
        if (doblado) {
            EXPECT_TRUE(m->ui.Press(kMayor));
        } else {
            JugarPera();
        }
        EsperarPopup("the lost request's popup");
        const std::string referencia = Referencia(endpoint, 0);
        m->ui.Click(kDerecho);
        return referencia;
    }

    MayorMenor* mayorMenor() { return m->ui.GetComponent<MayorMenor>("scripts_y_otros"); }

    int LamparaDoblar() {
        for (int i = 0; i < 4; ++i)
            if (m->ui.IsActiveSelf("Canvas/maquina/tablero/centro/doblar/panel_doblar_" + std::to_string(i))) return i;
        return -1;
    }

    StandInServer server;
    std::unique_ptr<MaquinaDePrueba> m;
};

TEST_F(RecoveryIntegrationTest, APlayRecordedButUnansweredIsFoundAndSettledOnce) {
    struct Caso {
        const char* nombre;
        bool ocasional;
    };
    for (const Caso& c : {Caso{"a registered player", false}, Caso{"the occasional player", true}}) {
        SCOPED_TRACE(c.nombre);
        server.ClearRequests();
        if (c.ocasional) m->datos->User.ciUsu = kCodigoDispositivo;
        server.Script("addJugada", {StandInReply::RecordThenDrop(Jugada(kPanelPera, 2, 401))});
        JugarPera();
        EsperarPopup("the lost reply's popup");
        const std::string referencia = Referencia("addJugada", 0);
        EXPECT_EQ(m->Texto(kMensaje), MessagesDisplay::StaticMessage(TypeMessage::NoServer));
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);
        EXPECT_EQ(m->credito->premioGanado, 0);

        m->ui.Click(kDerecho);
        EsperarPremio(kPremioPera);
        const auto verificaciones = server.Requests("verificacionJugadaPrincipal");
        ASSERT_EQ(verificaciones.size(), 1u);
        EXPECT_EQ(verificaciones[0].Field("refMaq"), referencia);
        EXPECT_EQ(server.Requests("addJugada").size(), 1u) << "the play is not sent again";
        EXPECT_EQ(m->credito->creditoVirtual, 97);
        EXPECT_EQ(m->datos->creditoMaquina, 97 + kPremioPera);
        EXPECT_EQ(m->datos->idJugada, 401);
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
        EXPECT_EQ(engine::PlayerPrefs::GetString("refMaqJuegoPrincipal", "x"), "");
        EXPECT_FALSE(m->ui.IsActiveSelf(kPopup));
        m->ui.AdvanceSeconds(0.5);
        const auto club = server.Requests("fidelidad");
        if (c.ocasional) {
            EXPECT_TRUE(club.empty());
        } else {
            ASSERT_EQ(club.size(), 1u);
            EXPECT_EQ(club[0].FieldNames(), (std::vector<std::string>{"ci_usu", "id_usu", "idMfisica"}));
            EXPECT_EQ(club[0].Field("ci_usu"), kCiUsuario);
        }
        Arrancar();
    }
}

TEST_F(RecoveryIntegrationTest, TheRecoveredPlaysPromotionalCreditIsTakenWhenItIsANumber) {
    engine::test::ExpectErrorLog("verificacionJugadaPrincipal: key \"creditoBono\"");
    struct Caso {
        const char* nombre;
        std::string creditoBono;
        int promocional;
        TipoMoneda moneda;
        const char* boton;
        bool falla{false};  // a count no counter may take: the check's fault, nothing applied
    };
    const Caso casos[] = {
        {"a text that is not a number keeps the credit", "abc", 30, TipoMoneda::Promocional, "No usar"},
        {"a credit left keeps promotional mode", "25", 25, TipoMoneda::Promocional, "No usar"},
        {"nothing left goes back to machine credits", "0", 0, TipoMoneda::Virtual, "Usar"},
        {"a negative count", "-5", 30, TipoMoneda::Promocional, "No usar", true},
        {"a count past what the counter holds", "2147483648", 30, TipoMoneda::Promocional, "No usar", true},
        {"a count past any whole number", "99999999999999999999", 30, TipoMoneda::Promocional, "No usar", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        server.ClearRequests();
        auto* monedero = m->ui.GetComponent<Monedero_class>("scripts_y_otros");
        m->credito->AgregarCredito(42, TipoMoneda::Promocional);
        monedero->ChangeStateBonus();
        ASSERT_EQ(m->credito->MonedaActual, TipoMoneda::Promocional);
        Json guardada = Jugada(kPanelPera, 2, 405);
        guardada["creditoBono"] = c.creditoBono;
        server.Script("addJugada", {StandInReply::Drop()});
        server.Script("verificacionJugadaPrincipal",
                      {StandInReply::Ok({{"jugadaExistente", "1"}, {"datosPeticionJugadas", guardada}})});
        m->Apostar("btn_pera", 12);
        ASSERT_EQ(m->credito->creditoPromocional, 30);
        m->ui.Step(3);
        ASSERT_TRUE(m->ui.Press(kJugar));
        m->ui.Release(kJugar);
        EsperarPopup("the lost request's popup");
        const std::string referencia = Referencia("addJugada", 0);
        const std::string campoAntes = monedero->inputCreditBonus.digitos;
        m->ui.Click(kDerecho);
        if (c.falla) {
            EsperarPeticiones("verificacionJugadaPrincipal", 1);
            EsperarPopup("the check's fault");
            EXPECT_EQ(m->Texto(kMensaje), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
            EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
            EXPECT_NE(m->datos->idJugada, 405) << "nothing of the stored reply is applied";
            EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);
            EXPECT_EQ(m->credito->premioGanado, 0);
            m->ui.AdvanceSeconds(0.5);
            EXPECT_TRUE(server.Requests("fidelidad").empty());
        } else {
            ASSERT_TRUE(m->Esperar([&] { return m->datos->idJugada == 405; }, "the recovered play"));
        }
        EXPECT_EQ(m->credito->creditoPromocional, c.promocional);
        EXPECT_EQ(m->Texto("Canvas/maquina/tablero/centro/contadores/bono/digitos"), std::to_string(c.promocional));
        EXPECT_EQ(monedero->inputCreditBonus.digitos, c.falla ? campoAntes : std::to_string(c.promocional));
        EXPECT_EQ(m->credito->MonedaActual, c.moneda);
        ASSERT_TRUE(monedero->btnCreditoBono && monedero->btnCreditoBono->Caption());
        EXPECT_EQ(monedero->btnCreditoBono->Caption()->text, c.boton);
        EXPECT_EQ(server.Requests("addJugada").size(), 1u);
        Arrancar();
    }
}

TEST_F(RecoveryIntegrationTest, APlayLostBeforeTheServerRecordedItIsSentAgainUnderANewReference) {
    server.Script("addJugada", {StandInReply::Drop(), StandInReply::Ok(Jugada(kPanelPera, 2, 402))});
    JugarPera();
    EsperarPopup("the lost request's popup");
    const std::string primera = Referencia("addJugada", 0);
    m->ui.AdvanceSeconds(1.5);  // a later second: a reference of its own
    m->ui.Click(kDerecho);
    EsperarPremio(kPremioPera);
    ASSERT_EQ(server.Requests("verificacionJugadaPrincipal").size(), 1u);
    EXPECT_EQ(server.Requests("verificacionJugadaPrincipal")[0].Field("refMaq"), primera);
    ASSERT_EQ(server.Requests("addJugada").size(), 2u);
    const auto segunda = server.Requests("addJugada")[1];
    EXPECT_NE(segunda.Field("refMaq"), primera);
    EXPECT_EQ(segunda.Field("apuesta"), R"(["0","0","0","3","0","0","0","0"])");
    EXPECT_EQ(m->datos->creditoMaquina, 97 + kPremioPera);
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
}

// Only "0" says the server never got the play; an answer that is neither "1" nor "0" says nothing, and
// sending the play again on it could charge it twice. The check's fault popup stays until a clear answer.
TEST_F(RecoveryIntegrationTest, AGarbledLookUpAnswerIsTheChecksFaultAndNothingIsSentAgain) {
    engine::test::ExpectErrorLog("\"jugadaExistente\" is neither \"1\" nor \"0\"");
    for (const char* existente : {" 1", "01", "true", "", "2"}) {
        SCOPED_TRACE(std::string("jugadaExistente \"") + existente + "\"");
        server.ClearRequests();
        server.Script("addJugada", {StandInReply::RecordThenDrop(Jugada(kPanelPera, 2, 408))});
        server.Script("verificacionJugadaPrincipal",
                      {StandInReply::Ok({{"jugadaExistente", existente}}), StandInReply::Default()});
        JugarPera();
        EsperarPopup("the lost reply's popup");
        const std::string referencia = Referencia("addJugada", 0);
        m->ui.Click(kDerecho);
        EsperarPeticiones("verificacionJugadaPrincipal", 1);
        EsperarPopup("the check's fault");
        EXPECT_EQ(m->Texto(kMensaje), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
        EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
        EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
        m->ui.AdvanceSeconds(1.0);
        EXPECT_EQ(server.Requests("addJugada").size(), 1u) << "the play is not sent again";
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);

        // Asked again, the server's clear answer settles the play once.
        m->ui.Click(kDerecho);
        EsperarPremio(kPremioPera);
        EXPECT_EQ(server.Requests("verificacionJugadaPrincipal").size(), 2u);
        EXPECT_EQ(server.Requests("addJugada").size(), 1u);
        EXPECT_EQ(m->datos->idJugada, 408);
        EXPECT_EQ(m->credito->creditoVirtual, 97);
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
        Arrancar();
    }
}

TEST_F(RecoveryIntegrationTest, AReplyThatFailsWhileAppliedKeepsItsReferenceAndTheCheckFindsIt) {
    engine::test::ExpectErrorLog("sorteos: sorteo_final_sr fuera de rango");
    // A stop panel that does not exist: the reply cannot be applied, here or from the check.
    server.Script("addJugada", {StandInReply::Ok(Jugada(30, 0, 403))});
    JugarPera();
    EsperarPopup("the failure popup");
    const std::string referencia = Referencia("addJugada", 0);
    EXPECT_EQ(m->Texto(kMensaje), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);

    m->ui.Click(kDerecho);
    EXPECT_FALSE(m->ui.IsActiveSelf(kPopup));
    EsperarPeticiones("verificacionJugadaPrincipal", 1);
    EsperarPopup("the check's failure popup");
    EXPECT_EQ(server.Requests("verificacionJugadaPrincipal")[0].Field("refMaq"), referencia);
    EXPECT_EQ(m->Texto(kMensaje), MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    EXPECT_TRUE(m->ui.IsActiveSelf(kIzquierdo));
    EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
    EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);
    EXPECT_EQ(server.Requests("addJugada").size(), 1u) << "a play the server has is never sent twice";
    EXPECT_NE(m->datos->idJugada, 403);

    // "Cancelar" closes and keeps the reference; "Reintentar" would ask again.
    m->ui.Click(kIzquierdo);
    EXPECT_FALSE(m->ui.IsActiveSelf(kPopup));
    EXPECT_EQ(engine::PlayerPrefs::GetString("refMaqJuegoPrincipal"), referencia);
}

// "Cancelar" on a refused look-up puts the press aside: what ran for it holds, the player has the
// controls back as before the press, the reference stays, and the next press of the same kind asks
// again. Twice cancelled, then the server answers and the play or double-up is settled once.
TEST_F(RecoveryIntegrationTest, ACancelledLookUpGivesTheControlsBackAndTheNextPressAsksAgain) {
    constexpr const char* kPera = "Canvas/apuestas/btn_pera";
    constexpr const char* kMonedero = "Canvas/Monedero";
    constexpr const char* kClub = "Canvas/btn_club";
    constexpr const char* kRuleta = "Canvas/btn_ruleta";
    constexpr const char* kPasar = "Canvas/controles/btn_pasar";
    constexpr const char* kPremiar = "Canvas/controles/img_premiar";
    auto estado = [&](const char* control) { return m->ui.TriggerListenerState(control, 0); };
    auto tablero = [&] {
        std::vector<bool> luces;
        for (auto& lampara : m->juego->figuras_frutas) luces.push_back(lampara && lampara->activeSelf());
        return luces;
    };
    for (const bool doblado : {false, true}) {
        SCOPED_TRACE(doblado ? "a double-up" : "a play");
        const char* endpoint = doblado ? "addJugadaDoblado" : "addJugada";
        const char* consulta = doblado ? "verificacionJugadaDoblado" : "verificacionJugadaPrincipal";
        const char* pulsar = doblado ? kMayor : kJugar;
        m->ui.Step(3);  // the credit has stopped the attract lamps, which would move the board
        server.ClearRequests();
        if (doblado) GanarParaDoblar();
        server.ClearRequests();
        const auto rechazo = StandInReply::Refuse("error", {{"msg", "Sin respuesta"}});
        server.Script(consulta, {rechazo, rechazo, StandInReply::Default()});
        const std::string referencia = PerderYReintentar(doblado, "2");
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            EsperarPeticiones(consulta, static_cast<std::size_t>(vez));
            EsperarPopup("the refused look-up");
            EXPECT_EQ(m->Texto(kMensaje), "Sin respuesta");
            EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
            EXPECT_EQ(estado(pulsar), 0) << "while the popup is up the press is held";
            EXPECT_EQ(estado(kMonedero), 0);
            if (!doblado) {
                EXPECT_TRUE(m->juego->corrutinaRecorrer.IsRunning()) << "the board runs on behind the popup";
            }

            m->ui.Click(kIzquierdo);
            EXPECT_FALSE(m->ui.IsActiveSelf(kPopup));
            EXPECT_EQ(m->datos->refMaqJuegoPrincipal, doblado ? "" : referencia);
            EXPECT_EQ(m->datos->refMaqJuegoDoblado, doblado ? referencia : "");
            // What ran for the press holds still.
            const auto luces = tablero();
            const int lampara = LamparaDoblar();
            m->ui.AdvanceSeconds(1.0);
            EXPECT_FALSE(m->juego->corrutinaRecorrer.IsRunning());
            EXPECT_EQ(tablero(), luces);
            EXPECT_EQ(LamparaDoblar(), lampara);
            if (doblado) {
                // The prize is up again to double, collect or pass.
                for (const char* control : {kMayor, kJugar, kMonedero, kClub, kPasar, kPremiar, kRuleta})
                    EXPECT_EQ(estado(control), 2) << control;
                EXPECT_EQ(m->credito->premioGanado, kPremioPera);
                EXPECT_FALSE(m->ui.IsActiveSelf("Canvas/controles/img_mayor/elegido")) << "no side is shown chosen";
            } else {
                // As before the press: its stakes still on the panel, charged once.
                EXPECT_TRUE(Management_game::isFinished);
                for (const char* control : {kJugar, kPera, kMonedero, kClub, kRuleta})
                    EXPECT_EQ(estado(control), 2) << control;
                for (const char* control : {kMayor, kPasar, kPremiar}) EXPECT_EQ(estado(control), 0) << control;
                EXPECT_EQ(m->panel->peraCount, 3);
                EXPECT_EQ(m->credito->creditoVirtual, 97);
            }
            EXPECT_EQ(server.Requests(endpoint).size(), 1u) << "nothing is sent again";

            // The next press asks again for the same reference.
            ASSERT_TRUE(m->ui.Press(pulsar));
            m->ui.Release(pulsar);
        }
        if (doblado) {
            ASSERT_TRUE(m->Esperar([&] { return m->credito->premioGanado == 2 * kPremioPera; }, "the double-up win"));
            EXPECT_EQ(LamparaDoblar(), 2);
            EXPECT_EQ(m->datos->creditoMaquina, 97 + 2 * kPremioPera);
        } else {
            EsperarPremio(kPremioPera);
            EXPECT_EQ(m->datos->idJugada, 409);
            EXPECT_EQ(m->credito->creditoVirtual, 97);
            EXPECT_EQ(m->datos->creditoMaquina, 97 + kPremioPera);
        }
        const auto verificaciones = server.Requests(consulta);
        ASSERT_EQ(verificaciones.size(), 3u);
        for (const auto& v : verificaciones) EXPECT_EQ(v.Field("refMaq"), referencia);
        EXPECT_EQ(server.Requests(endpoint).size(), 1u);
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
        EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
        Arrancar();
    }
}

TEST_F(RecoveryIntegrationTest, APlayLeftUnansweredByAnEndedAppIsSettledByTheNextAppsFirstPress) {
    const CarpetaDeDatos datosApp("karuvel-recuperacion-");
    const std::filesystem::path& carpeta = datosApp.ruta;
    Arrancar(carpeta.string());
    server.Script("addJugada", {StandInReply::RecordThenDrop(Jugada(kPanelPera, 2, 404))});
    JugarPera();
    EsperarPeticiones("addJugada", 1);
    ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugada")[0].outcome == "recordedThenDropped"; },
                           "the server records the play"));
    const std::string referencia = Referencia("addJugada", 0);
    // The app ends while the answer is still out.
    m.reset();

    Arrancar(carpeta.string());
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia) << "the reference outlives the app";
    JugarPera();
    EsperarPremio(kPremioPera);
    const auto verificaciones = server.Requests("verificacionJugadaPrincipal");
    ASSERT_EQ(verificaciones.size(), 1u);
    EXPECT_EQ(verificaciones[0].Field("refMaq"), referencia);
    const auto jugadas = server.Requests("addJugada");
    EXPECT_EQ(jugadas.size(), 1u) << "the press settles the recorded play instead of sending a new one";
    EXPECT_EQ(
        std::count_if(jugadas.begin(), jugadas.end(), [&](const auto& j) { return j.Field("refMaq") == referencia; }),
        1);
    EXPECT_EQ(m->datos->idJugada, 404);
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
    m.reset();
}

// The machine credit the stand-in keeps from the plays it recorded.
long CreditoServidor(StandInServer& server, const MaquinaDePrueba& m) {
    const Json d = server
                       .Control("demo/credit", {{"idMaquina", std::to_string(m.datos->idMaquina)},
                                                {"idCliente", std::to_string(m.datos->idCliente)}})
                       .value_or(Json::object());
    return d.value("maquina", Json::object()).value("credito", -1L);
}

long RecoveryIntegrationTest::EmpezarCaso(const std::filesystem::path& carpeta, int minuto) {
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    Arrancar(carpeta.string());
    engine::LocalTime::SetNow({2026, 12, 27, 9, minuto, 7});
    server.ClearRequests();
    server.ClearScripts();
    return CreditoServidor(server, *m);
}

// An app ends with a play (three on the pear) or a double-up (high on the 120 of play 311) unanswered.
// The next app settles it as soon as its first balance is in, before the player can press anything:
// until then every control is off, so neither a play nor the wallet moves credit on the app's own
// figures, and a tap during the look-up changes nothing. A refused look-up shows its popup; "Cancelar"
// gives the controls back and the first press asks again.
TEST_F(RecoveryIntegrationTest, WhatAnEndedAppLeftIsSettledWhenTheNextScenesFirstBalanceIsIn) {
    struct Caso {
        const char* nombre;
        bool doblado;     // the app ended during a double-up (else during a play)
        bool registrado;  // the server recorded it
        bool rechazada;   // the look-up is refused once
    };
    const Caso casos[] = {{"a play recorded", false, true, false},
                          {"a play that never reached the server", false, false, false},
                          {"a double-up recorded", true, true, false},
                          {"a play recorded, the look-up refused", false, true, true}};
    const CarpetaDeDatos datosApp("karuvel-inicio-");
    const std::filesystem::path& carpeta = datosApp.ruta;
    constexpr const char* kMonedero = "Canvas/Monedero";
    int minuto = 30;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const long servidorAntes = EmpezarCaso(carpeta, minuto++);
        const char* endpoint = c.doblado ? "addJugadaDoblado" : "addJugada";
        if (c.doblado) {
            GanarParaDoblar(3, 311);
            server.Script(endpoint, {StandInReply::RecordThenDrop(Doblado("2"))});
            ASSERT_TRUE(m->ui.Press(kMayor));
        } else {
            server.Script(endpoint, {c.registrado ? StandInReply::RecordThenDrop(Jugada(kPanelPera, 2, 410))
                                                  : StandInReply::Drop(),
                                     StandInReply::Ok(Jugada(kPanelPera, 2, 411))});
            JugarPera();
        }
        EsperarPeticiones(endpoint, 1);
        ASSERT_TRUE(m->Esperar([&] { return !server.Requests(endpoint).back().outcome.empty(); }, "the server's end"));
        const std::string referencia = server.Requests(endpoint).back().Field("refMaq").value_or("");
        const std::size_t jugadasAntes = server.Requests("addJugada").size();

        // The app ends; the next one gets the credit the machine had (a double-up's prize among it).
        m.reset();
        const char* consulta = c.doblado ? "verificacionJugadaDoblado" : "verificacionJugadaPrincipal";
        const auto rechazo = StandInReply::Refuse("error", {{"msg", "Sin respuesta"}});
        server.Script(consulta, {c.rechazada ? rechazo : StandInReply::Delay(std::chrono::milliseconds(400)),
                                 StandInReply::Default(), StandInReply::Delay(std::chrono::milliseconds(800)),
                                 StandInReply::Default()});
        Arrancar(carpeta.string(), c.doblado ? 97 + kPremioPera : 100, true);
        engine::LocalTime::SetNow({2026, 12, 27, 9, minuto - 1, 37});
        EsperarPeticiones(consulta, 1);
        EXPECT_EQ(server.Requests(consulta)[0].Field("refMaq"), referencia);
        EXPECT_LT(server.Requests("saldoCuentaUsuario").at(0).seq, server.Requests(consulta)[0].seq)
            << "after the first balance";
        EXPECT_TRUE(Servidor_Slim::isFullInitiate);
        // While it is looked up: every control off, and a tap on play or on the wallet does nothing.
        for (const char* control : {kJugar, kMonedero, kMayor, "Canvas/apuestas/btn_pera", "Canvas/btn_club"})
            EXPECT_EQ(m->ui.TriggerListenerState(control, 0), 0) << control;
        m->ui.Press(kJugar);
        m->ui.Release(kJugar);
        m->ui.Press(kMonedero);
        m->ui.Release(kMonedero);
        EXPECT_FALSE(m->ui.IsActiveSelf("Canvas/panel_monedero"));
        // A double-up tap that got through all the same looks the same double-up up a second time: its
        // answer, the later one, finds it settled and changes nothing (nor sends the tap's double-up).
        if (c.doblado) m->servidor->StartPostAddDoblado({"1", "0"}, kPremioPera, 0, 5, 3);

        if (c.rechazada) {
            EsperarPopup("the refused look-up");
            EXPECT_EQ(m->Texto(kMensaje), "Sin respuesta");
            m->ui.Click(kIzquierdo);
            m->ui.AdvanceSeconds(0.5);
            EXPECT_EQ(m->ui.TriggerListenerState(kMonedero, 0), 2) << "cancelled: the controls are back";
            EXPECT_EQ(m->ui.TriggerListenerState(kJugar, 0), 2);
            EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);
            // The first press asks again, on the lost play's stakes still on the panel.
            ASSERT_TRUE(m->ui.Press(kJugar));
            m->ui.Release(kJugar);
        }
        if (c.doblado) {
            ASSERT_TRUE(
                m->Esperar([&] { return m->datos->refMaqJuegoDoblado.empty(); }, "the earlier double-up settled"));
            m->ui.Step(3);
            EXPECT_EQ(m->credito->creditoVirtual, 97 + 2 * kPremioPera) << "240 for the 120 at stake";
            ASSERT_TRUE(m->Esperar(
                [&] {
                    const auto v = server.Requests(consulta);
                    return v.size() == 2u && v[1].outcome == "replied";
                },
                "the second answer"));
            for (int i = 0; i < 100; ++i) {  // frames enough for the app to take that answer in
                m->ui.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_EQ(m->credito->creditoVirtual, 97 + 2 * kPremioPera) << "once";
            EXPECT_EQ(m->credito->premioGanado, 0);
            EXPECT_EQ(m->ui.TriggerListenerState(kJugar, 0), 2);
            EXPECT_EQ(m->ui.TriggerListenerState(kMonedero, 0), 2);
        } else {
            EsperarPremio(kPremioPera);
            EXPECT_EQ(m->credito->creditoVirtual, 97);
            EXPECT_EQ(m->datos->creditoMaquina, 97 + kPremioPera);
            EXPECT_EQ(m->datos->idJugada, c.registrado ? 410 : 411);
            m->ui.AdvanceSeconds(1.6);
            EXPECT_EQ(m->ui.TriggerListenerState(kMonedero, 0), 2) << "the won play's controls";
        }
        m->ui.AdvanceSeconds(1.0);
        EXPECT_EQ(server.Requests(consulta).size(), c.rechazada || c.doblado ? 2u : 1u)
            << "looked up once (and once more after the cancel, or for the second tap)";
        EXPECT_EQ(server.Requests("addJugada").size(), jugadasAntes + (c.registrado ? 0 : 1));
        if (!c.registrado) {
            EXPECT_NE(server.Requests("addJugada").back().Field("refMaq"), referencia) << "sent again under a new one";
        }
        EXPECT_EQ(server.Requests("addJugadaDoblado").size(), c.doblado ? 1u : 0u);
        EXPECT_EQ(m->datos->creditoMaquina - 100, CreditoServidor(server, *m) - servidorAntes)
            << "the machine's credit moves as the server's record";
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
        EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
        m.reset();
    }
}

// A take-out to the wallet while a play or double-up waits for its answer (its reply lost, its check
// refused and cancelled, so the wallet is usable again) settles it first: the look-up goes out before
// any transfer, and the credit taken out is what the server's result leaves. Lost: high on the 120 of
// a won play (the draw 0, low wins), or three on the pear (found: it pays 120). A check that fails
// again and is cancelled leaves the take-out not done: no transfer goes out and nothing moves.
TEST_F(RecoveryIntegrationTest, ATakeOutSettlesTheUnansweredPlayOrDoubleUpFirst) {
    struct Caso {
        const char* nombre;
        bool doblado;
        bool encontrado;  // the take-out's look-up finds it (else it is refused and cancelled)
        int retirado;     // the credits taken out
    };
    const Caso casos[] = {{"a double-up, found lost", true, true, 97},
                          {"a double-up, its check cancelled again", true, false, 0},
                          {"a play, found won", false, true, 97 + kPremioPera},
                          {"a play, its check cancelled again", false, false, 0}};
    constexpr const char* kMonedero = "Canvas/Monedero";
    auto tocar = [&](const std::string& ruta) { ASSERT_TRUE(m->ui.Click("Canvas/panel_monedero/" + ruta)) << ruta; };
    int minuto = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Arrancar("", 100, true);                                    // the scene's first balance in, as in play
        engine::LocalTime::SetNow({2026, 12, 27, 9, minuto++, 7});  // references of the case's own
        ASSERT_TRUE(m->Esperar([&] { return Servidor_Slim::isFullInitiate && !m->ui.IsActiveSelf(kPopup); },
                               "the first balance"));
        m->ui.Step(3);
        server.ClearRequests();
        server.ClearScripts();
        const long servidorAntes = CreditoServidor(server, *m);
        const char* endpoint = c.doblado ? "addJugadaDoblado" : "addJugada";
        const char* consulta = c.doblado ? "verificacionJugadaDoblado" : "verificacionJugadaPrincipal";
        if (c.doblado) GanarParaDoblar();
        const auto rechazo = StandInReply::Refuse("error", {{"msg", "Sin respuesta"}});
        server.Script(consulta, {rechazo, c.encontrado ? StandInReply::Default() : rechazo});
        const std::string referencia = PerderYReintentar(c.doblado, "0");  // high loses on 0
        EsperarPeticiones(consulta, 1);
        EsperarPopup("the refused look-up");
        m->ui.Click(kIzquierdo);
        const int premio = c.doblado ? kPremioPera : 0;
        ASSERT_EQ(m->credito->creditoVirtual, 97);
        ASSERT_EQ(m->credito->premioGanado, premio);
        ASSERT_EQ(m->ui.TriggerListenerState(kMonedero, 0), 2) << "cancelled: the wallet is usable";

        // Everything the machine holds, prize included, to the wallet.
        m->ui.AdvanceSeconds(1.5);
        const std::size_t saldos = server.Requests("saldoCuentaUsuario").size();
        ASSERT_TRUE(m->ui.Press(kMonedero));
        ASSERT_TRUE(m->Esperar(
            [&] { return server.Requests("saldoCuentaUsuario").size() > saldos && !m->ui.IsActiveSelf(kPopup); },
            "the wallet's balance"));
        tocar("panel_opciones/btnCobrarCredito");
        tocar("panelMontoRetirar/caja/btn_retirar_todo");
        EXPECT_EQ(m->Texto(kMensaje), "¿Está seguro que desea transferir <color=black>" + std::to_string(97 + premio) +
                                          "</color> a su billetera?");
        ASSERT_TRUE(m->ui.Click(kDerecho));

        int menor = m->credito->creditoVirtual;
        auto credito = [&] {
            menor = std::min(menor, m->credito->creditoVirtual);
            return true;
        };
        ASSERT_TRUE(m->Esperar(
            [&] {
                return credito() &&
                       (server.Requests(consulta).size() >= 2 || !server.Requests("tranMaquinaBilletera").empty());
            },
            "the take-out's first request"));
        {
            const auto retiros = server.Requests("tranMaquinaBilletera");
            ASSERT_EQ(server.Requests(consulta).size(), 2u)
                << "the take-out looks it up first, before it takes out "
                << (retiros.empty() ? std::string("nothing") : retiros[0].Field("monto").value_or("?"));
        }
        EXPECT_EQ(server.Requests(consulta)[1].Field("refMaq"), referencia) << "the take-out looks the same one up";
        if (c.encontrado) {
            ASSERT_TRUE(m->Esperar(
                [&] {
                    return credito() && !server.Requests("tranMaquinaBilletera").empty() &&
                           server.Requests("saldoCuentaUsuario").size() > saldos + 1 && !m->ui.IsActiveSelf(kPopup);
                },
                "the take-out", 40.0));
            const auto retiro = server.Requests("tranMaquinaBilletera").at(0);
            EXPECT_LT(server.Requests(consulta)[1].seq, retiro.seq) << "settled before anything is taken out";
            EXPECT_EQ(retiro.Field("monto"), std::to_string(c.retirado * 1000));
            EXPECT_EQ(retiro.Field("credito_maquina"), "0");
            EXPECT_EQ(server.Requests("tranMaquinaBilletera").size(), 1u);
            EXPECT_EQ(server.Requests(endpoint).size(), 1u) << "settled, not sent again";
            EXPECT_EQ(m->credito->creditoVirtual, 0);
            EXPECT_EQ(m->credito->premioGanado, 0);
            EXPECT_EQ(m->datos->creditoMaquina, 0);
            EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
            EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
            EXPECT_EQ(CreditoServidor(server, *m) - servidorAntes, -100)
                << "the machine's credit moves as the server's record";
        } else {
            ASSERT_TRUE(m->Esperar([&] { return credito() && m->Texto(kMensaje) == "Sin respuesta"; },
                                   "the take-out's refused look-up"));
            EXPECT_EQ(m->Texto(kMensaje), "Sin respuesta");
            EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
            m->ui.Click(kIzquierdo);
            for (int i = 0; i < 60; ++i) {
                credito();
                m->ui.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_FALSE(m->ui.IsActiveSelf(kPopup));
            EXPECT_TRUE(server.Requests("tranMaquinaBilletera").empty()) << "cancelled: the take-out is not done";
            EXPECT_EQ(m->credito->creditoVirtual, 97);
            EXPECT_EQ(m->credito->premioGanado, premio);
            EXPECT_EQ(m->datos->refMaqJuegoPrincipal, c.doblado ? "" : referencia);
            EXPECT_EQ(m->datos->refMaqJuegoDoblado, c.doblado ? referencia : "");
        }
        EXPECT_GE(menor, 0) << "the credit never goes below zero";
    }
}

// The next app's first press plays the lost play's stakes, whatever it staked itself: the server
// charged (or is sent again) those. Lost: three on the pear; the press: two on the pear, which would
// pay 80 where three pay 120. (In the same app no press follows a lost play: the controls stay off
// until the play is settled.)
TEST_F(RecoveryIntegrationTest, ANewAppsFirstPressPlaysTheLostPlaysStakes) {
    struct Caso {
        const char* nombre;
        bool registrada;  // the server recorded the lost play
    };
    const CarpetaDeDatos datosApp("karuvel-apuestas-perdidas-");
    const std::filesystem::path& carpeta = datosApp.ruta;
    int minuto = 10;
    for (const Caso& c : {Caso{"the play recorded", true}, Caso{"the play never reached the server", false}}) {
        SCOPED_TRACE(c.nombre);
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta);
        Arrancar(carpeta.string());
        engine::LocalTime::SetNow({2026, 12, 27, 9, minuto++, 7});  // each case's plays under references of their own
        server.ClearRequests();
        server.ClearScripts();
        const long servidorAntes = CreditoServidor(server, *m);
        server.Script("addJugada",
                      {c.registrada ? StandInReply::RecordThenDrop(Jugada(kPanelPera, 2, 406)) : StandInReply::Drop(),
                       StandInReply::Ok(Jugada(kPanelPera, 2, 407))});
        JugarPera(3);
        EsperarPeticiones("addJugada", 1);
        const auto perdida = server.Requests("addJugada")[0];
        const std::string referencia = perdida.Field("refMaq").value_or("");
        EsperarPopup("the lost reply's popup");
        EXPECT_NE(engine::PlayerPrefs::GetString("apuestasJuegoPrincipal"), "")
            << "the stakes are kept with the reference";

        // The app ends; the next one starts with the credit the machine had before the lost play.
        m.reset();
        Arrancar(carpeta.string());
        m->ui.AdvanceSeconds(2.0);  // a later second: a reference of its own
        m->Apostar("btn_pera", 2);
        m->ui.Step(3);
        ASSERT_EQ(m->credito->creditoVirtual, 98);
        ASSERT_TRUE(m->ui.Press(kJugar));
        m->ui.Release(kJugar);
        EXPECT_EQ(m->credito->creditoVirtual, 97) << "at the press: its own stakes back, the lost play's charged";
        EXPECT_EQ(m->panel->peraCount, 3);
        ASSERT_TRUE(m->panel->textsApuestas[4]);
        EXPECT_EQ(m->panel->textsApuestas[4]->text, "3");
        EsperarPremio(kPremioPera);

        const auto verificaciones = server.Requests("verificacionJugadaPrincipal");
        ASSERT_EQ(verificaciones.size(), 1u);
        EXPECT_EQ(verificaciones[0].Field("refMaq"), referencia);
        const auto jugadas = server.Requests("addJugada");
        if (c.registrada) {
            EXPECT_EQ(jugadas.size(), 1u) << "the recorded play is not sent again";
            EXPECT_EQ(m->datos->idJugada, 406);
        } else {
            ASSERT_EQ(jugadas.size(), 2u);
            EXPECT_NE(jugadas[1].Field("refMaq"), referencia);
            for (const char* campo : {"apuesta", "apuestaTotal", "sorteoAyuda"})
                EXPECT_EQ(jugadas[1].Field(campo), perdida.Field(campo)) << campo << " as the lost request had it";
            EXPECT_EQ(m->datos->idJugada, 407);
        }
        // The board holds the lost play's stakes, and the credit moved by them once.
        EXPECT_EQ(m->panel->peraCount, 3);
        EXPECT_EQ(m->credito->creditoVirtual, 97);
        EXPECT_EQ(m->datos->creditoMaquina, 97 + kPremioPera);
        EXPECT_EQ(m->datos->creditoMaquina - 100, CreditoServidor(server, *m) - servidorAntes)
            << "the machine's credit moves as the server's record of the play";
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
        EXPECT_EQ(engine::PlayerPrefs::GetString("apuestasJuegoPrincipal", "x"), "");
        m.reset();
    }
}

TEST_F(RecoveryIntegrationTest, ADoubleUpRecordedButUnansweredPausesTheLightAndIsFoundOnRetry) {
    GanarParaDoblar();
    server.Script("addJugadaDoblado", {StandInReply::RecordThenDrop(Doblado("2"))});
    ASSERT_TRUE(m->ui.Press(kMayor));
    EsperarPeticiones("addJugadaDoblado", 1);
    const auto pedido = server.Requests("addJugadaDoblado")[0];
    EXPECT_EQ(pedido.FieldNames(),
              (std::vector<std::string>{"idJugada", "apuesta", "ciCliente", "codMaquina", "sucursal", "idLocal",
                                        "creditoApostado", "creditoMaquinaLocal", "sorteoDobladoAyuda", "sorteoAyuda",
                                        "nSorteoOportunidad", "idMf", "idMaquina", "refMaq"}));
    EXPECT_EQ(pedido.Field("idJugada"), "301");
    EXPECT_EQ(pedido.Field("apuesta"), R"(["0","1"])");
    EXPECT_EQ(pedido.Field("creditoApostado"), std::to_string(kPremioPera));
    EXPECT_EQ(pedido.Field("creditoMaquinaLocal"), std::to_string(97 + kPremioPera));
    EXPECT_EQ(pedido.Field("sorteoAyuda"), "5");
    EXPECT_EQ(pedido.Field("codMaquina"), kCodigoDispositivo);
    const std::string referencia = pedido.Field("refMaq").value_or("");
    EXPECT_EQ(m->datos->refMaqJuegoDoblado, referencia);

    EsperarPopup("the lost double-up's popup");
    EXPECT_FALSE(m->ui.IsActiveSelf(kIzquierdo));
    EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
    // The light holds still while the popup is up.
    const int lampara = LamparaDoblar();
    m->ui.AdvanceSeconds(1.0);
    EXPECT_EQ(LamparaDoblar(), lampara);

    m->ui.Click(kDerecho);
    ASSERT_TRUE(m->Esperar([&] { return m->credito->premioGanado == 2 * kPremioPera; }, "the double-up win"));
    EXPECT_EQ(LamparaDoblar(), 2);
    EXPECT_EQ(server.Requests("verificacionJugadaDoblado").size(), 1u);
    EXPECT_EQ(server.Requests("verificacionJugadaDoblado")[0].Field("refMaq"), referencia);
    EXPECT_EQ(server.Requests("addJugadaDoblado").size(), 1u);
    EXPECT_EQ(m->datos->creditoMaquina, 97 + 2 * kPremioPera);
    EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("refMaqJuegoDoblado", "x"), "");
}

TEST_F(RecoveryIntegrationTest, ADoubleUpLostBeforeItWasRecordedIsSentAgainUnderANewReference) {
    GanarParaDoblar();
    server.Script("addJugadaDoblado", {StandInReply::Drop(), StandInReply::Ok(Doblado("0"))});
    ASSERT_TRUE(m->ui.Press(kMayor));
    EsperarPopup("the lost double-up's popup");
    const std::string primera = Referencia("addJugadaDoblado", 0);
    m->ui.AdvanceSeconds(1.5);
    m->ui.Click(kDerecho);
    EsperarPeticiones("addJugadaDoblado", 2);
    EXPECT_NE(Referencia("addJugadaDoblado", 1), primera);
    EXPECT_EQ(server.Requests("verificacionJugadaDoblado")[0].Field("refMaq"), primera);
    // High loses on 0: the light stops, the prize goes and the chance game follows.
    ASSERT_TRUE(
        m->Esperar([&] { return !mayorMenor()->coroutineLedDoblar.IsRunning() && m->credito->premioGanado == 0; },
                   "the double-up loss"));
    EXPECT_EQ(LamparaDoblar(), 0);
    EXPECT_EQ(m->datos->creditoMaquina, 97);
    EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
}

TEST_F(RecoveryIntegrationTest, ADoubleUpReplyThatFailsWhileAppliedKeepsItsReference) {
    engine::test::ExpectErrorLog("\"sorteo_doblado\" is not an integer: dos");
    GanarParaDoblar();
    server.Script("addJugadaDoblado", {StandInReply::Ok(Doblado("dos"))});
    ASSERT_TRUE(m->ui.Press(kMayor));
    EsperarPopup("the failure popup");
    const std::string referencia = Referencia("addJugadaDoblado", 0);
    EXPECT_EQ(m->datos->refMaqJuegoDoblado, referencia);
    EXPECT_FALSE(Servidor_Slim::stateConnection);
    m->ui.Click(kDerecho);
    EsperarPeticiones("verificacionJugadaDoblado", 1);
    EsperarPopup("the check's failure popup");
    EXPECT_EQ(server.Requests("verificacionJugadaDoblado")[0].Field("refMaq"), referencia);
    EXPECT_EQ(m->datos->refMaqJuegoDoblado, referencia);
    EXPECT_EQ(server.Requests("addJugadaDoblado").size(), 1u);
    EXPECT_EQ(m->credito->premioGanado, kPremioPera) << "nothing settled";
}

TEST_F(RecoveryIntegrationTest, ADoubleUpRefusedForAnUpdateOffersToQuitOrUpdate) {
    GanarParaDoblar();
    server.Script(
        "addJugadaDoblado",
        {StandInReply::Refuse("actualizar", {{"msg", "Actualice"}, {"urls", {"https://nueva/app", "t", "p"}}})});
    ASSERT_TRUE(m->ui.Press(kMayor));
    EsperarPopup("the refusal popup");
    EXPECT_EQ(m->Texto(kMensaje), "Actualice");
    EXPECT_TRUE(m->ui.IsActiveSelf(kIzquierdo));
    EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
    EXPECT_EQ(m->Texto(kDerecho), "Actualizar");
    m->ui.Click(kDerecho);
    EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://nueva/app"});
}

// An app ends while its double-up (high on the 120 of play 311) is out; the next app starts with the
// credit the machine had, that prize among it, wins 80 on play 312 and doubles it up, choosing low.
// The earlier double-up is settled first, on its own prize and choice, at the next press of either
// kind: found on the server, its draw (2: high wins) pays 240 for the 120; never received, it goes
// again as it went and then pays. Only then does the press's own request go out: the play, which
// reports the settled credit, or the double-up, under a reference of its own; its draw (0: low wins)
// doubles the 80. A refused look-up shows the popup (with the double-up light held at a double-up
// press), nothing goes out, and "Reintentar" asks again. After an app end the next press is a play
// press; a double-up press meets a stored double-up only when something skipped that, so those cases
// put the stored one back after the new app's play.
TEST_F(RecoveryIntegrationTest, ADoubleUpLeftOutByAnEndedAppIsSettledOnItsOwnPrizeAtTheNextPress) {
    struct Caso {
        const char* nombre;
        bool registrado;         // the server recorded the earlier double-up
        bool consultaRechazada;  // the look-up is refused once: the popup, then "Reintentar"
        bool alJugar;            // met by the next play press (else by the next double-up press)
    };
    const CarpetaDeDatos datosApp("karuvel-doblado-perdido-");
    const std::filesystem::path& carpeta = datosApp.ruta;
    int minuto = 20;
    const Caso casos[] = {{"a play press, the double-up recorded", true, false, true},
                          {"a play press, the double-up never reached the server", false, false, true},
                          {"a play press, the look-up refused once", true, true, true},
                          {"a double-up press, the double-up recorded", true, false, false},
                          {"a double-up press, the double-up never reached the server", false, false, false},
                          {"a double-up press, the look-up refused once", true, true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const long servidorAntes = EmpezarCaso(carpeta, minuto++);
        GanarParaDoblar(3, 311);
        server.Script("addJugadaDoblado",
                      {c.registrado ? StandInReply::RecordThenDrop(Doblado("2")) : StandInReply::Drop()});
        ASSERT_TRUE(m->ui.Press(kMayor));
        EsperarPeticiones("addJugadaDoblado", 1);
        const auto perdido = server.Requests("addJugadaDoblado")[0];
        ASSERT_TRUE(
            m->Esperar([&] { return !server.Requests("addJugadaDoblado")[0].outcome.empty(); }, "the server's end"));
        const std::string referencia = perdido.Field("refMaq").value_or("");
        ASSERT_EQ(m->datos->creditoMaquina, 97 + kPremioPera);

        // The app ends; the next one gets the credit the machine had, the prize up among it.
        m.reset();
        Arrancar(carpeta.string(), 97 + kPremioPera);
        engine::LocalTime::SetNow({2026, 12, 27, 9, minuto - 1, 37});  // later: references of their own
        EXPECT_EQ(m->datos->refMaqJuegoDoblado, referencia) << "the reference outlives the app";
        server.ClearRequests();
        std::vector<StandInReply> respuestas;
        if (!c.registrado) respuestas.push_back(StandInReply::Ok(Doblado("2")));
        respuestas.push_back(StandInReply::Ok(Doblado("0")));
        server.Script("addJugadaDoblado", respuestas);
        auto rechazarConsulta = [&] {
            if (!c.consultaRechazada) return;
            server.Script("verificacionJugadaDoblado",
                          {StandInReply::Refuse("error", {{"msg", "Sin respuesta"}}), StandInReply::Default()});
        };
        // Until the look-up answers nothing goes out and nothing is settled; then "Reintentar".
        auto consultaRechazada = [&](const char* pulsado) {
            EsperarPopup("the refused look-up's popup");
            EXPECT_EQ(m->Texto(kMensaje), "Sin respuesta");
            EXPECT_EQ(m->Texto(kIzquierdo), "Cancelar");
            EXPECT_EQ(m->Texto(kDerecho), "Reintentar");
            // At a double-up press, as for its own double-up, the light holds while the popup is up.
            const int lampara = LamparaDoblar();
            m->ui.AdvanceSeconds(1.0);
            if (!c.alJugar) {
                EXPECT_EQ(LamparaDoblar(), lampara);
            }
            EXPECT_TRUE(server.Requests(pulsado).empty()) << pulsado;
            EXPECT_TRUE(server.Requests("addJugadaDoblado").empty());
            EXPECT_EQ(m->credito->creditoVirtual, 97 + kPremioPera - 2) << "nothing settled yet";
            m->ui.Click(kDerecho);
        };

        if (c.alJugar) {
            server.Script("addJugada", {StandInReply::Ok(Jugada(kPanelPera, 2, 312))});
            rechazarConsulta();
            JugarPera(2);
            EXPECT_EQ(m->credito->creditoVirtual, 97 + kPremioPera - 2)
                << "at the press: its stake charged, nothing else";
            if (c.consultaRechazada) consultaRechazada("addJugada");
            OfrecerDoblado(80);
            EXPECT_FALSE(mayorMenor()->coroutineLedDoblar.IsRunning()) << "a play press has no double-up light to run";
            // The play went out once the earlier double-up was settled, and reported that credit.
            const auto jugadas = server.Requests("addJugada");
            ASSERT_EQ(jugadas.size(), 1u);
            EXPECT_EQ(jugadas[0].Field("apuestaTotal"), "2");
            EXPECT_EQ(jugadas[0].Field("apuesta"), R"(["0","0","0","2","0","0","0","0"])");
            EXPECT_EQ(jugadas[0].Field("creditoMaquinaLocal"), std::to_string(97 + 2 * kPremioPera));
            EXPECT_EQ(m->credito->creditoVirtual, 97 + 2 * kPremioPera - 2);
            EXPECT_EQ(m->datos->creditoMaquina - 100, CreditoServidor(server, *m) - servidorAntes)
                << "after the new app's first play the machine's credit is the server's";
            EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
        } else {
            const std::string guardado = engine::PlayerPrefs::GetString("apuestasJuegoDoblado");
            ASSERT_NE(guardado, "");
            engine::PlayerPrefs::SetString("refMaqJuegoDoblado", "");
            m->datos->refMaqJuegoDoblado.clear();
            GanarParaDoblar(2, 312);
            engine::PlayerPrefs::SetString("apuestasJuegoDoblado", guardado);
            engine::PlayerPrefs::SetString("refMaqJuegoDoblado", referencia);
            m->datos->refMaqJuegoDoblado = referencia;
            ASSERT_EQ(m->credito->creditoVirtual, 97 + kPremioPera - 2);
        }
        rechazarConsulta();
        ASSERT_TRUE(m->ui.Press("Canvas/controles/img_menor"));
        if (!c.alJugar && c.consultaRechazada) consultaRechazada("addJugadaDoblado");
        ASSERT_TRUE(
            m->Esperar([&] { return m->credito->premioGanado == 160 && !mayorMenor()->coroutineLedDoblar.IsRunning(); },
                       "the new double-up's win"));
        EXPECT_EQ(LamparaDoblar(), 0);

        const auto verificaciones = server.Requests("verificacionJugadaDoblado");
        ASSERT_EQ(verificaciones.size(), c.consultaRechazada ? 2u : 1u);
        for (const auto& v : verificaciones) EXPECT_EQ(v.Field("refMaq"), referencia);
        const auto doblados = server.Requests("addJugadaDoblado");
        ASSERT_EQ(doblados.size(), c.registrado ? 1u : 2u);
        if (!c.registrado) {
            const auto& otraVez = doblados[0];
            EXPECT_NE(otraVez.Field("refMaq"), referencia);
            for (const char* campo : {"idJugada", "apuesta", "creditoApostado", "creditoMaquinaLocal",
                                      "sorteoDobladoAyuda", "sorteoAyuda", "nSorteoOportunidad"})
                EXPECT_EQ(otraVez.Field(campo), perdido.Field(campo)) << campo << " as the lost request had it";
        }
        // On the server, in the order sent: the look-up, the earlier double-up sent again when it was
        // missing, then the press's own request.
        const auto pulsada = c.alJugar ? server.Requests("addJugada").at(0) : doblados.back();
        EXPECT_LT(verificaciones.back().seq, doblados.front().seq);
        EXPECT_LT((c.registrado ? verificaciones.back() : doblados.front()).seq, pulsada.seq);
        // The press's own double-up, sent once the earlier one was settled: 240 for the 120 at stake.
        const auto& nuevo = doblados.back();
        EXPECT_NE(nuevo.Field("refMaq"), referencia);
        EXPECT_EQ(nuevo.Field("idJugada"), "312");
        EXPECT_EQ(nuevo.Field("apuesta"), R"(["1","0"])");
        EXPECT_EQ(nuevo.Field("creditoApostado"), "80");
        EXPECT_EQ(nuevo.Field("creditoMaquinaLocal"), std::to_string(97 + 2 * kPremioPera - 2 + 80));

        EXPECT_EQ(m->credito->creditoVirtual, 97 + 2 * kPremioPera - 2);
        EXPECT_EQ(m->Texto("Canvas/maquina/tablero/centro/contadores/credito/digitos"),
                  std::to_string(97 + 2 * kPremioPera - 2));
        EXPECT_EQ(m->datos->creditoMaquina, 97 + 2 * kPremioPera - 2 + 160);
        EXPECT_EQ(m->datos->creditoMaquina - 100, CreditoServidor(server, *m) - servidorAntes)
            << "the machine's credit moves as the server's record of the plays and double-ups";
        EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
        EXPECT_EQ(engine::PlayerPrefs::GetString("refMaqJuegoDoblado", "x"), "");
        EXPECT_EQ(engine::PlayerPrefs::GetString("apuestasJuegoDoblado", "x"), "");
        m.reset();
    }
}

}  // namespace
}  // namespace karuvel::test

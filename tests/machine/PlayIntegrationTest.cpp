// Whole plays in the composed machine scene against the stand-in game server with scripted draws: the
// stakes as they reach "api/addJugada", the prize and the settled machine credit, the controls at the
// end of a lost play, a win, the Karuvel double and the mystery bounce, the win limit, the repeat of
// the last stakes, promotional mode, the screenshot of each finished play, and a reply that fails
// while it is applied.

#include "MaquinaDePrueba.h"
#include "core/MessagesDisplay.h"
#include "machine/Jackpot.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Application.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

// Scene paths that the tests press, read and check. They must match the object names in the
// composed scene exactly, since each lookup goes by the full path.
constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kPremiar = "Canvas/controles/img_premiar";
constexpr const char* kPasar = "Canvas/controles/btn_pasar";
constexpr const char* kMayor = "Canvas/controles/img_mayor";
constexpr const char* kMonedero = "Canvas/Monedero";
constexpr const char* kClub = "Canvas/btn_club";
constexpr const char* kRuleta = "Canvas/btn_ruleta";
constexpr const char* kUva = "Canvas/apuestas/btn_uva";
constexpr const char* kPremio = "Canvas/maquina/tablero/centro/contadores/premio/digitos";
constexpr const char* kCredito = "Canvas/maquina/tablero/centro/contadores/credito/digitos";
constexpr const char* kPopup = "Canvas/panel_msg_monedero";

using engine::test::Sorteo;

// Builds the reply body from a scripted draw. The default empty ganancia makes the play set the
// built-in win limit, so a test that needs its own limit passes it as text, such as "213".
// promocion is taken by value and moved on, so the default empty array costs no copy.
Json Respuesta(const Sorteo& s, int lastid, const std::string& ganancia = "", Json promocion = Json::array()) {
    return engine::test::RespuestaJugada(s, lastid, ganancia, std::move(promocion));
}

// Each test starts with a running server, a fixed clock, scripted random numbers and 100 virtual
// credits. The usual order is to script the reply, place the stakes with Apostar, call Jugar and
// then check amounts. Stakes leave the credit at the tap, so 6 credits staked show as 94 before
// any request is sent.
class PlayIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with m
        // still null; resetting a null pointer is harmless.
        ASSERT_TRUE(server.Start());
        // The server has to be started first, because the machine receives its base URL on
        // construction.
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        // The help proposal is drawn from 0 to 3: 2. Other draws take their own value nearest to it.
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        // Every reference number of a play is built from this time. The single-digit hour, minute
        // and second also check the zero padding.
        engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
        m->credito->AgregarCredito(100, TipoMoneda::Virtual);  // the wallet's machine credit at scene start
    }
    // The random source and the clock are global, so they are put back here; otherwise the fixed
    // values would leak into later tests of the same binary.
    void TearDown() override {
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
        m.reset();
    }

    void Apostar(const char* boton, int veces) { m->Apostar(boton, veces); }

    // A tap on play, a few frames after the last tap: the play enable follows the stakes a frame late.
    void PulsarJugar() {
        m->ui.Step(3);
        // An ASSERT in a helper leaves the helper and not the calling test, which goes on after a
        // failed press with the failure already recorded.
        ASSERT_TRUE(m->ui.Press(kJugar));
        m->ui.Release(kJugar);
    }

    // Presses play and waits until the board has stopped and the end of the play has been played out.
    void Jugar(double despues = 2.5) {
        // The count is taken before the press, so a second play in the same test waits for its own
        // request. With one request already recorded, the wait ends when the count reaches 2 and
        // is not satisfied by the old one.
        const auto pedidas = server.Requests("addJugada").size();
        PulsarJugar();
        ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugada").size() > pedidas; }, "the play request"));
        ASSERT_TRUE(m->Esperar([&] { return Servidor_Slim::stateConnection; }, "the settled reply"));
        ASSERT_TRUE(m->Esperar([&] { return !m->juego->corrutinaRecorrer.IsRunning() || m->juego->isFinished; },
                               "the board stop"));
        // This time lets the prize count and the control changes play out. A test that has to see
        // a stage in between passes a shorter time, as the Karuvel double does with 0.5.
        m->ui.AdvanceSeconds(despues);
    }

    // cuenta is the number of the play within the running machine, idJugada the id from the reply.
    // Play 1 with id 501 gives a file name made of "1", the user's id, "_501" and ".png", in that
    // user's folder under "Jugadas".
    std::filesystem::path Captura(int cuenta, int idJugada) const {
        return std::filesystem::path(engine::Application::persistentDataPath()) / "Jugadas" / kCiUsuario /
               (std::to_string(cuenta) + kCiUsuario + "_" + std::to_string(idJugada) + ".png");
    }
    // The file appears some time after the play, so it is polled for. Its existence is checked,
    // not its contents, and a missing file does not stop the test.
    void EsperarCaptura(int cuenta, int idJugada) {
        const auto ruta = Captura(cuenta, idJugada);
        EXPECT_TRUE(m->Esperar([&] { return std::filesystem::exists(ruta); }, "the screenshot file")) << ruta;
    }

    // State of the control's first trigger listener. In the checks below 2 stands for a control
    // that is on and 0 for one that is off.
    int Estado(const char* ruta) const { return m->ui.TriggerListenerState(ruta, 0); }

    // After a win: play (to collect), wallet, club, double-up, pass and the prize control on; bets off.
    void EsperarControlesDeGanancia() {
        // Management_game::isFinished is left out on purpose of this list: a won play counts as
        // finished once its prize has been collected, not when the board stops.
        for (const char* control : {kJugar, kMonedero, kClub, kMayor, kPasar, kPremiar})
            EXPECT_EQ(Estado(control), 2) << control;
        EXPECT_EQ(Estado(kUva), 0);
    }
    // After a loss with credit left: play, bets, wallet and club on; double-up, pass and prize off.
    void EsperarControlesDePerdida() {
        // Play is on after a loss as well as after a win, so its state alone does not tell the two
        // apart; the bets and the prize controls do.
        EXPECT_TRUE(Management_game::isFinished);
        for (const char* control : {kJugar, kUva, kMonedero, kClub}) EXPECT_EQ(Estado(control), 2) << control;
        for (const char* control : {kMayor, kPasar, kPremiar}) EXPECT_EQ(Estado(control), 0) << control;
    }

    // Declared before m, so that it is destroyed after it and the machine never outlives the
    // server it talks to.
    StandInServer server;
    std::unique_ptr<MaquinaDePrueba> m;
};

TEST_F(PlayIntegrationTest, AWinIsSentSettledShownAndCollected) {
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 19, .multA = 2}, 501))});
    Apostar("btn_pera", 3);
    Apostar("btn_cereza", 1);
    Apostar("btn_karuvel", 2);
    ASSERT_EQ(m->credito->creditoVirtual, 94);
    m->config->limite_pago = 5000;  // an empty "ganancia_max" in the reply sets the default, not this
    Jugar();

    const auto pedido = server.Requests("addJugada").at(0);
    // The comparison covers the order of the fields as well as their names. idMaquina is sent
    // twice, which is why its values are read with FieldAll further down.
    EXPECT_EQ(pedido.FieldNames(), (std::vector<std::string>{
                                       "refMaq", "creditoBonoUsado", "creditoBonoUsu", "apuesta", "creditoBono",
                                       "creditoMaquinaLocal", "idLocal", "idSucursal", "ciCliente", "idMaquina",
                                       "apuestaTotal", "sorteoAyuda", "codMaquina", "idMf", "idCliente", "idMaquina"}));
    // Hour, minute and second come first, then year, month and day: 09:05:07 on 2026-12-27.
    EXPECT_EQ(pedido.Field("refMaq"),
              "090507"
              "20261227");
    // The positions follow a fixed order of the bets, not the order of the taps: karuvel is at
    // index 0, pera at 3 and cereza at 7. The amounts travel as strings.
    EXPECT_EQ(pedido.Field("apuesta"), R"(["2","0","0","3","0","0","0","1"])");
    EXPECT_EQ(pedido.Field("apuestaTotal"), "6");
    EXPECT_EQ(pedido.Field("sorteoAyuda"), "2");
    // The credit as it was before the stakes: the 94 left plus the 6 staked.
    EXPECT_EQ(pedido.Field("creditoMaquinaLocal"), "100");
    EXPECT_EQ(pedido.Field("creditoBono"), "0");
    EXPECT_EQ(pedido.Field("creditoBonoUsado"), "0");
    EXPECT_EQ(pedido.FieldAll("idMaquina"), (std::vector<std::string>{"7", "7"}));
    EXPECT_EQ(pedido.Field("ciCliente"), kCiUsuario);
    EXPECT_EQ(pedido.Field("codMaquina"), kCodigoDispositivo);
    EXPECT_EQ(pedido.Field("idMf"), "5");
    EXPECT_EQ(pedido.Field("idCliente"), "31");

    // Pear 3 on "pera_G" with multiplier A = 2: 3 x 40.
    EXPECT_EQ(m->juego->count - 1, 19);
    EXPECT_EQ(m->Texto(kPremio), "120");
    EXPECT_EQ(m->credito->premioGanado, 120);
    // The settled credit already includes the prize, while the playable creditoVirtual stays at 94
    // until the prize is collected.
    EXPECT_EQ(m->datos->creditoMaquina, 94 + 120);
    EXPECT_EQ(m->datos->idJugada, 501);
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "");
    // The default "x" tells a stored empty string from a missing key: the reference must have been
    // overwritten with an empty value, in memory and in the preferences.
    EXPECT_EQ(engine::PlayerPrefs::GetString("refMaqJuegoPrincipal", "x"), "");
    EXPECT_DOUBLE_EQ(m->config->limite_pago, 10000000);
    EsperarControlesDeGanancia();
    EsperarCaptura(1, 501);

    // The next press of play collects the prize.
    PulsarJugar();
    m->ui.Step();
    // Collecting moves the whole prize into the playable credit: 94 + 120 = 214.
    EXPECT_EQ(m->credito->creditoVirtual, 214);
    EXPECT_EQ(m->credito->premioGanado, 0);
    EXPECT_EQ(m->Texto(kCredito), "214");
    EXPECT_EQ(m->Texto(kPremio), "0");
    EXPECT_TRUE(Management_game::isFinished);
    // The second press found a prize waiting, so it collected it and sent no new play.
    EXPECT_EQ(server.Requests("addJugada").size(), 1u);
}

TEST_F(PlayIntegrationTest, ALostPlaySwitchesTheBetsBackOnAndRepeatsItsStakesWhenCovered) {
    // Two replies are queued, one for each play; the second answers the repeated stakes.
    server.Script("addJugada",
                  {StandInReply::Ok(Respuesta({.panel = 22}, 601)), StandInReply::Ok(Respuesta({.panel = 5}, 602))});
    Apostar("btn_uva", 4);
    Apostar("btn_sandia", 1);
    Jugar();

    EXPECT_EQ(m->Texto(kPremio), "0");
    // Stakes of 4 and 1 leave 100 - 5 = 95, and a loss adds nothing.
    EXPECT_EQ(m->datos->creditoMaquina, 95);
    EsperarControlesDePerdida();
    EsperarCaptura(1, 601);

    // Nothing staked: play places the last stakes again.
    Jugar();
    ASSERT_EQ(server.Requests("addJugada").size(), 2u);
    // The same stakes as in the first play, 1 on sandia at index 1 and 4 on uva at index 2, though
    // no bet button was tapped again.
    EXPECT_EQ(server.Requests("addJugada").at(1).Field("apuesta"), R"(["0","1","4","0","0","0","0","0"])");
    // The repeat is charged like any other stake: 95 - 5 = 90.
    EXPECT_EQ(m->credito->creditoVirtual, 90);
    EsperarCaptura(2, 602);
}

TEST_F(PlayIntegrationTest, NoRepeatWhenTheCreditDoesNotCoverTheLastStakes) {
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 22}, 611))});
    Apostar("btn_uva", 30);
    Apostar("btn_sandia", 30);
    Jugar();
    ASSERT_EQ(m->credito->creditoVirtual, 40);  // below the 60 of the last play
    PulsarJugar();
    // A second passes before the check, so that a request sent late would still be counted.
    m->ui.AdvanceSeconds(1.0);
    EXPECT_EQ(server.Requests("addJugada").size(), 1u);
    EXPECT_EQ(m->credito->creditoVirtual, 40);
    EXPECT_TRUE(Management_game::isFinished);
}

TEST_F(PlayIntegrationTest, TheKaruvelDoubleShowsTheAmountThenItsDouble) {
    // Panel 22 pays 5 for each credit on cereza, so a stake of 4 wins 20, and the Karuvel double
    // makes it 40. The tests without a cereza stake use the same panel as a loss.
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 22, .dobladoKaruvel = 1}, 701))});
    Apostar("btn_cereza", 4);
    // The short wait stops while the undoubled amount is still on display; the usual 2.5 seconds
    // could run past it.
    Jugar(0.5);
    EXPECT_EQ(m->Texto(kPremio), "20");
    // The settled credit holds the doubled prize from the start, 96 + 40, even while the counter
    // still shows 20.
    EXPECT_EQ(m->datos->creditoMaquina, 96 + 40);
    m->ui.AdvanceSeconds(2.0);
    EXPECT_EQ(m->Texto(kPremio), "40");
    m->ui.AdvanceSeconds(2.0);
    EsperarControlesDeGanancia();
    EsperarCaptura(1, 701);
}

TEST_F(PlayIntegrationTest, TheMysteryBounceAddsTheTargetPanel) {
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 14, .rebote = 1, .cr = {16, 2, 3}}, 801))});
    Apostar("btn_karuvel", 1);
    Jugar();
    // Jugar waits for the first stop of the board. The bounce runs on from there under its own
    // flag, so it needs this second wait before the final prize can be read.
    ASSERT_TRUE(m->Esperar([&] { return !m->juego->valiToExplote; }, "the end of the bounce"));
    m->ui.AdvanceSeconds(2.0);
    // Karuvel 1 on "karuvel_50" bounced onto "karuvel_100": 50 + 100.
    EXPECT_EQ(m->datos->creditoMaquina, 99 + 150);
    EXPECT_EQ(m->Texto(kPremio), "150");
    EsperarControlesDeGanancia();
    EsperarCaptura(1, 801);
}

TEST_F(PlayIntegrationTest, AMysteryBounceThatPaysNothingIsALostPlay) {
    // No grape stake on "uva_C", bounced onto the blue coconut.
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 8, .rebote = 1, .cr = {3, 2, 1}}, 811))});
    // With 2 staked on pera, neither panel pays, so the credit stays at 100 - 2 = 98 and the
    // bounce alone must not switch on the controls of a win.
    Apostar("btn_pera", 2);
    Jugar();
    ASSERT_TRUE(m->Esperar([&] { return !m->juego->valiToExplote; }, "the end of the bounce"));
    m->ui.AdvanceSeconds(2.0);
    EXPECT_EQ(m->Texto(kPremio), "0");
    EXPECT_EQ(m->datos->creditoMaquina, 98);
    EsperarControlesDePerdida();
    EsperarCaptura(1, 811);
}

TEST_F(PlayIntegrationTest, TheWinLimitRefusesTheCollection) {
    // 94 credits left after the stakes and a prize of 120: a limit of 213 refuses, the prize stays.
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 19, .multA = 2}, 901, "213"))});
    Apostar("btn_pera", 3);
    Apostar("btn_limon", 3);
    Jugar();
    // Confirms that the limit came from this reply; collecting would bring the credit to 94 + 120
    // = 214, just one above it.
    ASSERT_DOUBLE_EQ(m->config->limite_pago, 213);
    PulsarJugar();
    m->ui.Step();
    EXPECT_TRUE(m->ui.IsActiveSelf(kPopup));
    EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"),
              "Limite de ganancia alcanzada\nDebe transferir su credito a su billetera");
    EXPECT_EQ(m->credito->premioGanado, 120);
    EXPECT_EQ(m->credito->creditoVirtual, 94);
    // A refused collection leaves the prize pending, so the play is still open.
    EXPECT_FALSE(Management_game::isFinished);
}

TEST_F(PlayIntegrationTest, PromotionalModeDrawsTheStakesFromThePromotionalCredit) {
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 22}, 1001))});
    m->credito->AgregarCredito(42, TipoMoneda::Promocional);
    // Set before the taps, because the current coin decides which balance pays: 42 - 12 leaves 30
    // promotional credits and the 100 virtual ones untouched.
    m->credito->MonedaActual = TipoMoneda::Promocional;
    Apostar("btn_manzana", 12);
    EXPECT_EQ(m->credito->creditoPromocional, 30);
    EXPECT_EQ(m->credito->creditoVirtual, 100);
    Jugar();
    const auto pedido = server.Requests("addJugada").at(0);
    // creditoBonoUsado carries the 12 promotional credits staked, creditoBonoUsu the 30 still
    // left, and creditoBono is "1" here against "0" in a play with virtual credit.
    EXPECT_EQ(pedido.Field("creditoBonoUsado"), "12");
    EXPECT_EQ(pedido.Field("creditoBonoUsu"), "30");
    EXPECT_EQ(pedido.Field("creditoBono"), "1");
    // The field is the virtual credit plus the total stake, 100 + 12, even though the stake came
    // from the promotional balance.
    EXPECT_EQ(pedido.Field("creditoMaquinaLocal"), "112");
    EXPECT_EQ(m->credito->creditoVirtual, 100);
    EsperarCaptura(1, 1001);
}

TEST_F(PlayIntegrationTest, AWonPromotionIsArmedAndRunsOnceWhenThePlayIsSaved) {
    const Json promociones =
        Json::array({{{"mensaje", "Ganaste un viaje"}, {"id_pp", "abc"}}, {{"mensaje", "Segunda"}, {"id_pp", "9"}}});
    server.Script("addJugada", {StandInReply::Ok(Respuesta({.panel = 22}, 1101, "", promociones))});
    Apostar("btn_uva", 1);
    Jugar();
    m->Esperar([&] { return !server.Requests("confirmPremioPromo").empty(); }, "the promotion confirmation");
    const auto confirmacion = server.Requests("confirmPremioPromo").at(0);
    EXPECT_EQ(confirmacion.FieldNames(), (std::vector<std::string>{"id_pp", "sucursal", "id_cliente", "cod_maquina"}));
    // The confirmation carries -1, and neither "abc" nor "9" from the reply.
    EXPECT_EQ(confirmacion.Field("id_pp"), "-1");
    EXPECT_EQ(m->datos->idPp, -1);
    auto* jackpot = m->ui.GetComponent<Jackpot>("scripts_y_otros");
    // The flag is down again by the time the confirmation has been sent, so the same win cannot
    // start the promotion a second time.
    EXPECT_FALSE(jackpot->winAction);
    float nivel = 0;
    ASSERT_TRUE(engine::audio::AudioMixer::Main().GetFloat("juegoPrincipal", nivel));
    EXPECT_FLOAT_EQ(nivel, -60);
    m->Esperar([&] { return m->ui.LogContains("CONFIRMADO"); }, "the confirmation's answer");
}

TEST_F(PlayIntegrationTest, AFailedReplyKeepsTheReferenceForTheLostPlayCheck) {
    engine::test::ExpectErrorLog("addJugada: sorteos: sorteo_final_sr fuera de rango");
    // The check's reply is not scripted, and the test ends before it may come.
    engine::test::AllowErrorLog("verificacionJugadaPrincipal: \"jugadaExistente\" is missing");
    // Panel 30 lies outside the board. The rest of the reply, with limit 5000 and id 1201, is well
    // formed, so applying any of it before the range check would show in the checks below.
    Sorteo fuera{.panel = 30};
    server.Script("addJugada", {StandInReply::Ok(Respuesta(fuera, 1201, "5000"))});
    Apostar("btn_uva", 2);
    const auto pedidas = server.Requests("addJugada").size();
    // PulsarJugar is used in place of Jugar, which would wait for stateConnection to become true;
    // after a failed reply it stays false.
    PulsarJugar();
    ASSERT_TRUE(m->Esperar([&] { return m->ui.IsActiveSelf(kPopup); }, "the failure popup"));
    ASSERT_EQ(server.Requests("addJugada").size(), pedidas + 1);

    const std::string referencia =
        "090507"
        "20261227";
    EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"),
              MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch));
    EXPECT_FALSE(m->ui.IsActiveSelf("Canvas/panel_msg_monedero/mensaje/btn_left_msg"));
    EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/btn_right_msg"), "Reintentar");
    // The reference is kept in memory and in the preferences, because the later check needs it to
    // name the play whose outcome is unknown.
    EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);
    EXPECT_EQ(engine::PlayerPrefs::GetString("refMaqJuegoPrincipal"), referencia);
    EXPECT_DOUBLE_EQ(m->config->limite_pago, 10000000);  // nothing of the bad reply was applied
    EXPECT_NE(m->datos->idJugada, 1201);
    EXPECT_FALSE(Servidor_Slim::stateConnection);

    // Retry asks the server about the stored reference and does not send the stakes again, so a
    // play the server has already recorded is not played twice.
    m->ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
    EXPECT_FALSE(m->ui.IsActiveSelf(kPopup));
    ASSERT_TRUE(m->Esperar([&] { return !server.Requests("verificacionJugadaPrincipal").empty(); }, "the check"));
    const auto verificacion = server.Requests("verificacionJugadaPrincipal").at(0);
    EXPECT_EQ(verificacion.FieldNames(), (std::vector<std::string>{"idCliente", "idMaquina", "refMaq"}));
    EXPECT_EQ(verificacion.Field("refMaq"), referencia);
    EXPECT_EQ(verificacion.Field("idCliente"), "31");
    EXPECT_EQ(verificacion.Field("idMaquina"), "7");
    EXPECT_EQ(server.Requests("addJugada").size(), pedidas + 1);
}

TEST_F(PlayIntegrationTest, RefusalsAndLostRepliesOfThePlayShowTheirButtons) {
    // The check's reply is not scripted, and each case ends before it may come.
    engine::test::AllowErrorLog("verificacionJugadaPrincipal: \"jugadaExistente\" is missing");
    // One way for a play to fail and the popup it must lead to. izquierdo says whether the left
    // button is visible; its caption is compared in every case, even while the button is hidden.
    struct Caso {
        const char* nombre;
        StandInReply respuesta;
        std::string mensaje;
        bool izquierdo;
        const char* captionIzquierdo;
    };
    const Caso casos[] = {
        {"refusal", StandInReply::Refuse("errorjugada", {{"msg", "No se pudo jugar"}}), "No se pudo jugar", false,
         "Cancelar"},
        {"update required",
         StandInReply::Refuse("actualizar", {{"msg", "Actualice"}, {"urls", {"https://nueva/app", "t", "p"}}}),
         "Actualice", true, "Actualizar"},
        {"reply lost", StandInReply::RecordThenDrop(), MessagesDisplay::StaticMessage(TypeMessage::NoServer), false,
         "Cancelar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The server is shared by all the cases, so the old requests are dropped; at(0) below is
        // then the request of the current case.
        server.ClearRequests();
        server.Script("addJugada", {c.respuesta});
        Apostar("btn_uva", 1);
        PulsarJugar();
        ASSERT_TRUE(m->Esperar([&] { return m->ui.IsActiveSelf(kPopup); }, "the failure popup"));
        EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/texto_msg"), c.mensaje);
        EXPECT_EQ(m->ui.IsActiveSelf("Canvas/panel_msg_monedero/mensaje/btn_left_msg"), c.izquierdo);
        EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/btn_left_msg"), c.captionIzquierdo);
        EXPECT_EQ(m->Texto("Canvas/panel_msg_monedero/mensaje/btn_right_msg"), "Reintentar");
        EXPECT_FALSE(Servidor_Slim::stateConnection);
        // The server records the request even when it drops the reply, so the reference sent can
        // be compared in all three cases.
        const std::string referencia = server.Requests("addJugada").at(0).Field("refMaq").value_or("");
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, referencia);

        m->ui.Click("Canvas/panel_msg_monedero/mensaje/btn_right_msg");
        if (c.izquierdo) {
            // Both buttons open the update page.
            EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://nueva/app"});
            // Time for a check to be sent by mistake: when an update is required, the retry button
            // must not ask about the play.
            m->ui.AdvanceSeconds(0.5);
            EXPECT_TRUE(server.Requests("verificacionJugadaPrincipal").empty());
        } else {
            ASSERT_TRUE(
                m->Esperar([&] { return !server.Requests("verificacionJugadaPrincipal").empty(); }, "the check"));
            EXPECT_EQ(server.Requests("verificacionJugadaPrincipal").at(0).Field("refMaq"), referencia);
        }
        // The old machine is destroyed before the new one is built; a plain assignment would have
        // both alive at once, sharing static state such as stateConnection. The new one starts
        // without the credit from SetUp, so the 100 are added again.
        m.reset();
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        m->credito->AgregarCredito(100, TipoMoneda::Virtual);
    }
}

}  // namespace
}  // namespace karuvel::test

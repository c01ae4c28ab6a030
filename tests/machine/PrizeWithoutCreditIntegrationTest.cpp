// A prize pending on a machine that holds no credit, against the stand-in game server in demo mode:
// all three credits go on the pear, the play wins 120, and the prize is doubled up on high and lost to
// a 0, so the chance game runs with nothing on the table; its 7 gives the 120 back. The play press must
// then collect that prize, and a take-out to the wallet must pass it into the credit before taking it.

#include "MaquinaDePrueba.h"
#include "machine/MayorMenor.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kMayor = "Canvas/controles/img_mayor";
constexpr const char* kCredito = "Canvas/maquina/tablero/centro/contadores/credito/digitos";
constexpr const char* kPremio = "Canvas/maquina/tablero/centro/contadores/premio/digitos";

// Pear 3 on "pera_G" with multiplier A at 2 pays 120.
constexpr int kPanelPera = 19;
constexpr int kPremioPera = 120;

class PrizeWithoutCreditIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInServer::Options opciones;
        opciones.demo = true;
        ASSERT_TRUE(server.Start(opciones));
    }
    void TearDown() override {
        m.reset();
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
    }

    void Arrancar() {
        m.reset();
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        m->credito->AgregarCredito(3, TipoMoneda::Virtual);
        // The chance game's own numbers are all 3: only the server's number stops it, on the tenth tick.
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
    }

    void Pulsar(const char* control) {
        ASSERT_TRUE(m->ui.Press(control));
        m->ui.Release(control);
    }

    // The whole credit won on the pear, then `doblar`: the prize doubled up on high and lost, with the
    // chance game ending on 7.
    void GanarSinCredito(bool doblar) {
        server.Script("addJugada",
                      {StandInReply::Ok(engine::test::RespuestaJugada({.panel = kPanelPera, .multA = 2}, 601))});
        m->Apostar("btn_pera", 3);
        m->ui.Step(3);
        Pulsar(kJugar);
        ASSERT_TRUE(m->Esperar(
            [&] { return m->credito->premioGanado == kPremioPera && !m->juego->corrutinaRecorrer.IsRunning(); },
            "the won play"));
        m->ui.AdvanceSeconds(1.6);
        ASSERT_EQ(m->ui.TriggerListenerState(kMayor, 0), 2);
        ASSERT_EQ(m->credito->creditoVirtual, 0);
        if (!doblar) return;

        auto* mayorMenor = m->ui.GetComponent<MayorMenor>("scripts_y_otros");
        mayorMenor->contenedorAyuda = 5;
        server.Script("addJugadaDoblado",
                      {StandInReply::Ok({{"sorteos", {{"sorteo_oportunidad", "7"}, {"sorteo_doblado", "0"}}}})});
        Pulsar(kMayor);
        ASSERT_TRUE(
            m->Esperar([&] { return !mayorMenor->coroutineLedDoblar.IsRunning() && Servidor_Slim::stateConnection; },
                       "the double-up's light at rest"));
        // Lost: nothing on the table while the chance game runs, so the play enable goes.
        EXPECT_EQ(m->credito->premioGanado, 0);
        m->ui.AdvanceSeconds(2.3);
        EXPECT_EQ(m->credito->premioGanado, 0) << "the chance game is running";
        EXPECT_FALSE(m->juego->habilitar);
        ASSERT_TRUE(m->Esperar([&] { return m->credito->premioGanado == kPremioPera; }, "the chance game's 7"));
        EXPECT_EQ(m->Texto(kPremio), std::to_string(kPremioPera));
        m->ui.AdvanceSeconds(1.0);
        EXPECT_EQ(m->ui.TriggerListenerState(kJugar, 0), 2) << "the play control is offered";
    }

    StandInServer server;
    std::unique_ptr<MaquinaDePrueba> m;
};

TEST_F(PrizeWithoutCreditIntegrationTest, ThePlayPressCollectsThePrizeAChanceSevenGaveBack) {
    Arrancar();
    GanarSinCredito(true);
    server.ClearRequests();
    Pulsar(kJugar);
    EXPECT_EQ(m->credito->creditoVirtual, kPremioPera);
    EXPECT_EQ(m->credito->premioGanado, 0);
    EXPECT_EQ(m->Texto(kCredito), std::to_string(kPremioPera));
    EXPECT_EQ(m->Texto(kPremio), "0");
    EXPECT_TRUE(Management_game::isFinished);
    m->ui.AdvanceSeconds(1.0);
    EXPECT_TRUE(server.Requests("addJugada").empty()) << "collecting is not a play";

    // Run twice: the next round on the collected credit plays and collects the same way.
    m->Apostar("btn_pera", 3);
    m->ui.Step(3);
    Pulsar(kJugar);
    ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugada").size() == 1u; }, "the next play"));
    EXPECT_EQ(server.Requests("addJugada")[0].Field("creditoMaquinaLocal"), std::to_string(kPremioPera));
}

// The take-out of the whole prize as the wallet's "Cobrar todo" sends it: the money of the credits and
// the prize. The prize goes into the credit first, whatever the play enable holds; what is left is
// reported, and the next play starts.
TEST_F(PrizeWithoutCreditIntegrationTest, ATakeOutPassesThePrizeIntoTheCreditBeforeTakingIt) {
    struct Caso {
        const char* nombre;
        bool doblar;
    };
    for (const Caso& c : {Caso{"after a plain win", false}, Caso{"after the chance game's 7", true}}) {
        SCOPED_TRACE(c.nombre);
        Arrancar();
        GanarSinCredito(c.doblar);
        auto billetera = [&] {
            const Json d = server
                               .Control("demo/credit", {{"idMaquina", std::to_string(m->datos->idMaquina)},
                                                        {"idCliente", std::to_string(m->datos->idCliente)}})
                               .value_or(Json::object());
            return d.value("billetera", Json::object()).value("saldo", -1.0);
        };
        const double antes = billetera();
        server.ClearRequests();
        m->servidor->StartPost_Transferencia_juego_bille(1000.0 * kPremioPera, kCiUsuario, "0", "");
        ASSERT_TRUE(m->Esperar([&] { return !server.Requests("saldoCuentaUsuario").empty(); },
                               "the refresh after the take-out"));
        EXPECT_EQ(billetera() - antes, 1000.0 * kPremioPera);
        EXPECT_EQ(m->credito->creditoVirtual, 0);
        EXPECT_EQ(m->credito->premioGanado, 0);
        EXPECT_EQ(m->Texto(kPremio), "0");
        EXPECT_EQ(m->Texto(kCredito), "0");
        EXPECT_EQ(m->datos->creditoMaquina, 0) << "what is left is reported";
        EXPECT_EQ(server.Requests("saldoCuentaUsuario")[0].Field("credito_maquina"), "0");
        EXPECT_FALSE(m->juego->transferencia_block);
        ASSERT_TRUE(
            m->Esperar([&] { return !m->ui.IsActiveSelf("Canvas/panel_msg_monedero"); }, "the refresh applied"));
        EXPECT_EQ(m->credito->CreditoJuego, 0) << "nothing more to take out";

        // The block is gone: a play starts on new credit.
        m->credito->AgregarCredito(5, TipoMoneda::Virtual);
        m->Apostar("btn_pera", 1);
        m->ui.Step(3);
        Pulsar(kJugar);
        ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugada").size() == 1u; }, "the next play"));
        EXPECT_FALSE(Management_game::isFinished);
        ASSERT_TRUE(
            m->Esperar([&] { return Servidor_Slim::stateConnection && !m->juego->corrutinaRecorrer.IsRunning(); },
                       "the next play's stop"));
        m->ui.AdvanceSeconds(2.5);
    }
}

}  // namespace
}  // namespace karuvel::test

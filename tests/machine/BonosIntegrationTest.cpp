// A coconut stop and a bonus stop in the composed machine scene against the stand-in game server: the
// bonus plays out from the server's draws, the prize shown is the settled one, the pots refill from
// the game data's figures, and the next play reports the machine credit the bonuses left.

#include "MaquinaDePrueba.h"
#include "machine/Bono_Cocos.h"
#include "machine/bono.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kPremio = "Canvas/maquina/tablero/centro/contadores/premio/digitos";
constexpr const char* kCredito = "Canvas/maquina/tablero/centro/contadores/credito/digitos";
constexpr const char* kBonus = "Canvas/botes/bonus/digitos";
constexpr const char* kBonoCoco = "Canvas/botes/bono_coco/digitos";

Json Respuesta(int panel, std::array<int, 3> cr, int tipo, int lastid) {
    return engine::test::RespuestaJugada({.panel = panel, .cr = cr, .tipoRebote = tipo}, lastid);
}

class BonosIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        m = std::make_unique<MaquinaDePrueba>(server.BaseUrl());
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        m->credito->AgregarCredito(100, TipoMoneda::Virtual);
        pots = m->ui.GetComponent<bono>("scripts_y_otros");
        cocos = m->ui.GetComponent<Bono_Cocos>("scripts_y_otros");
        ASSERT_TRUE(pots && cocos);
        // The game data's pot settings and figures: blue from 5000 by 10 a hundred times at 5230,
        // coconut from 3000 by 5 a hundred times at 3015; every play copies the settings again.
        m->datos->bonusInicial = pots->valorInicialBonus = 5000;
        m->datos->valorIncrBonus = pots->incr_bonus = 10;
        m->datos->vecesIncrBonus = pots->n_incremento_bonus = 100;
        m->datos->bonoCocoInicial = pots->valorInicialBonoCoco = 3000;
        m->datos->valorIncrBonoCoco = pots->incr_bono_coco = 5;
        m->datos->vecesIncrBonoCoco = pots->n_incremento_bono_coco = 100;
        pots->contenedorBonus(bono::ValorServidor("5230", 5000));
        pots->contenedorBonoCoco(bono::ValorServidor("3015", 3000));
        pots->bonoAzul(pots->contenedorBonus());
        pots->bonoVerde(pots->contenedorBonoCoco());
    }
    void TearDown() override {
        engine::Random::SetIntSource({});
        m.reset();
    }

    void PulsarJugar() {
        m->ui.Step(3);
        ASSERT_TRUE(m->ui.Press(kJugar));
        m->ui.Release(kJugar);
    }

    // A play whose reply is scripted, up to the saved play at the end of its bonus.
    void JugarBonus() {
        const int guardadas = m->juego->cont_cap_pantall;
        const auto pedidas = server.Requests("addJugada").size();
        PulsarJugar();
        ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugada").size() > pedidas; }, "the play request"));
        ASSERT_TRUE(m->Esperar([&] { return m->juego->cont_cap_pantall > guardadas; }, "the end of the bonus", 90.0));
        m->ui.AdvanceSeconds(1.6);
    }

    StandInServer server;
    std::unique_ptr<MaquinaDePrueba> m;
    bono* pots{nullptr};
    Bono_Cocos* cocos{nullptr};
};

TEST_F(BonosIntegrationTest, ACoconutStopAndABonusStopPayTheServersFigures) {
    server.Script("addJugada", {StandInReply::Ok(Respuesta(9, {22, 0, 19}, 0, 1301)),
                                StandInReply::Ok(Respuesta(15, {22, 22, 22}, 1, 1302)),
                                StandInReply::Ok(Respuesta(5, {0, 0, 0}, 0, 1303))});
    EXPECT_EQ(m->Texto(kBonus), "5230");
    EXPECT_EQ(m->Texto(kBonoCoco), "3015");

    // The yellow coconut: the normal run explodes the cherry, the big pineapple (no stake) and the big
    // pear: 5 + 0 + 20.
    m->Apostar("btn_cereza", 1);
    m->Apostar("btn_pera", 1);
    JugarBonus();
    EXPECT_EQ(m->juego->jugadaPrincipal.credito_despues, 25);
    EXPECT_EQ(m->Texto(kPremio), "25");
    EXPECT_EQ(m->datos->creditoMaquina, 98 + 25);
    EXPECT_TRUE(m->juego->cocoAmarilloBool);
    EXPECT_EQ(m->Texto(kBonus), "5230");
    EXPECT_EQ(m->ui.TriggerListenerState(kJugar, 0), 2);
    PulsarJugar();  // collects
    m->ui.Step();
    EXPECT_EQ(m->Texto(kCredito), "123");

    // The bonus panel: the blue pot of 5230, then a train onto the cherry whose cars stand on 22, the
    // orange coconut and the small pear; each car pays the cherry's 5.
    m->Apostar("btn_cereza", 1);
    m->Apostar("btn_pera", 1);
    JugarBonus();
    EXPECT_EQ(m->juego->jugadaPrincipal.credito_despues, 5230 + 15);
    EXPECT_EQ(m->Texto(kPremio), "5245");
    EXPECT_EQ(m->Texto(kBonus), "0") << "counted out";
    EXPECT_EQ(pots->contenedorBonus(), 5240) << "refilled by one increment";
    EXPECT_EQ(m->ui.TextOf("Canvas/mensaje_bonus/monto"), "5230");
    EXPECT_EQ(m->datos->creditoMaquina, 121 + 5245);
    PulsarJugar();
    m->ui.Step();
    EXPECT_EQ(m->Texto(kCredito), "5366");
    EXPECT_EQ(m->Texto(kBonus), "5240") << "the pot back on its display when the play ends";

    // The next play reports the credit the bonuses left.
    m->Apostar("btn_cereza", 1);
    PulsarJugar();
    ASSERT_TRUE(m->Esperar([&] { return server.Requests("addJugada").size() == 3; }, "the third play"));
    EXPECT_EQ(server.Requests("addJugada").at(2).Field("creditoMaquinaLocal"), "5366");
}

}  // namespace
}  // namespace karuvel::test

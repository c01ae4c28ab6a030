// The tester's automatic play against the stand-in: with no machine credit the loop tops the machine
// up from the wallet, and the top-up's reply hands back to the loop, which plays on.

#include "MaquinaDePrueba.h"
#include "platform/ui/InputField.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

// The loop on, two on the cherry every play, and the wallet's top-up answered with 2000 credits,
// after `espera` of real time.
void BucleConRecarga(StandInServer& server, MaquinaDePrueba& m,
                     std::chrono::milliseconds espera = std::chrono::milliseconds(0)) {
    server.Script("tranBilleteraMaquina",
                  {StandInReply::Delay(espera), StandInReply::Ok(Json{{"creditoTotalNuevo", "2000"}})});
    m.juego->inp_cant_jugadas->SetText("3");
    m.juego->inp_rang_jugadas->SetText("1");
    m.juego->ap_fig_dg_desde[0]->SetText("2");
    m.juego->Eventos_Debug("aplicar");
    m.juego->Eventos_Debug("bucle");
}

TEST(DebugPlayIntegrationTest, WithoutCreditTheLoopTopsTheMachineUpAndGoesOn) {
    StandInServer server;
    StandInServer::Options demo;
    demo.demo = true;
    ASSERT_TRUE(server.Start(demo));
    engine::Settings::Get().Set("debug", "true");
    MaquinaDePrueba m(server.BaseUrl());
    m.ui.SetFrameStep(0.05);
    BucleConRecarga(server, m);
    ASSERT_EQ(m.credito->creditoVirtual, 0);

    m.juego->Juego_Bucleado();
    m.ui.AdvanceSeconds(1.25);
    EXPECT_TRUE(server.Requests("tranBilleteraMaquina").empty());
    ASSERT_TRUE(m.Esperar([&] { return !server.Requests("tranBilleteraMaquina").empty(); }, "the top-up"));
    const auto pedido = server.Requests("tranBilleteraMaquina").at(0);
    EXPECT_EQ(pedido.Field("monto"), "2000000");
    EXPECT_EQ(pedido.Field("ci_usu"), kCiUsuario);
    EXPECT_EQ(m.panel->totalapuesta, 0) << "no credit: nothing was staked";

    // The reply: there is no last play to repeat, so the bets the loop could not place go on at once,
    // and play is pressed 0.9 s later.
    ASSERT_TRUE(m.Esperar([&] { return m.credito->creditoVirtual > 0; }, "the top-up's reply"));
    EXPECT_EQ(m.credito->creditoVirtual, 1998);
    EXPECT_EQ(m.panel->cerSave_BP, 2);
    EXPECT_FALSE(Management_game::isFinished) << "the reply reopens the loop";
    EXPECT_TRUE(m.juego->IsInvoking("ComenzarJuego"));
    EXPECT_TRUE(m.juego->IsInvoking("Comenzar_bucle"));
    m.ui.AdvanceSeconds(0.85);
    EXPECT_TRUE(m.juego->IsInvoking("ComenzarJuego"));
    EXPECT_TRUE(server.Requests("addJugada").empty());
    m.ui.AdvanceSeconds(0.1);
    EXPECT_FALSE(m.juego->IsInvoking("ComenzarJuego"));
    ASSERT_TRUE(m.Esperar([&] { return !server.Requests("addJugada").empty(); }, "the first play"));
    EXPECT_EQ(server.Requests("addJugada").at(0).Field("apuestaTotal"), "2");

    // And it goes on: the play ends and the loop plays again on its own credit, with no second top-up.
    ASSERT_TRUE(m.Esperar([&] { return server.Requests("addJugada").size() >= 2; }, "the loop's next play", 60.0));
    EXPECT_EQ(server.Requests("addJugada").at(1).Field("apuestaTotal"), "2");
    EXPECT_EQ(server.Requests("tranBilleteraMaquina").size(), 1u);
}

// Switched off while its top-up is on the way: the reply leaves no play open that nobody will press.
TEST(DebugPlayIntegrationTest, ATopUpAnsweredAfterTheLoopIsSwitchedOffLeavesNoPlayOpen) {
    StandInServer server;
    ASSERT_TRUE(server.Start());
    engine::Settings::Get().Set("debug", "true");
    MaquinaDePrueba m(server.BaseUrl());
    // The reply is held, so that it always comes after the switch-off however fast the frames run.
    BucleConRecarga(server, m, std::chrono::milliseconds(600));
    m.juego->Juego_Bucleado();
    m.ui.AdvanceSeconds(1.35);
    ASSERT_EQ(server.Requests("tranBilleteraMaquina").size(), 1u) << "the top-up is on its way";
    m.juego->Eventos_Debug("bucle");

    ASSERT_TRUE(m.Esperar([&] { return m.credito->creditoVirtual == 2000; }, "the top-up's reply"));
    EXPECT_TRUE(Management_game::isFinished);
    EXPECT_FALSE(m.juego->IsInvoking("ComenzarJuego"));
    m.ui.AdvanceSeconds(2.0);
    EXPECT_EQ(m.panel->totalapuesta, 0);
    EXPECT_TRUE(server.Requests("addJugada").empty());
}

}  // namespace
}  // namespace karuvel::test

// The tester's automatic play against the stand-in: with no machine credit the loop tops the machine
// up from the wallet, and the top-up's reply hands back to the loop.

#include "MaquinaDePrueba.h"
#include "platform/ui/InputField.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

TEST(DebugPlayIntegrationTest, WithoutCreditTheLoopTopsTheMachineUpAndGoesOn) {
    StandInServer server;
    ASSERT_TRUE(server.Start());
    engine::Settings::Get().Set("debug", "true");
    MaquinaDePrueba m(server.BaseUrl());
    server.Script("tranBilleteraMaquina", {StandInReply::Ok(Json{{"creditoTotalNuevo", "2000"}})});
    m.juego->inp_cant_jugadas->SetText("3");
    m.juego->inp_rang_jugadas->SetText("1");
    m.juego->ap_fig_dg_desde[0]->SetText("2");
    m.juego->Eventos_Debug("aplicar");
    m.juego->Eventos_Debug("bucle");
    ASSERT_EQ(m.credito->creditoVirtual, 0);

    m.juego->Juego_Bucleado();
    m.ui.AdvanceSeconds(1.25);
    EXPECT_TRUE(server.Requests("tranBilleteraMaquina").empty());
    ASSERT_TRUE(m.Esperar([&] { return !server.Requests("tranBilleteraMaquina").empty(); }, "the top-up"));
    const auto pedido = server.Requests("tranBilleteraMaquina").at(0);
    EXPECT_EQ(pedido.Field("monto"), "2000000");
    EXPECT_EQ(pedido.Field("ci_usu"), kCiUsuario);
    EXPECT_EQ(m.panel->totalapuesta, 0) << "no credit: nothing was staked";

    ASSERT_TRUE(m.Esperar([&] { return m.credito->creditoVirtual == 2000; }, "the top-up's reply"));
    EXPECT_FALSE(Management_game::isFinished) << "the reply reopens the loop";
    EXPECT_TRUE(m.juego->IsInvoking("ComenzarJuego"));
    EXPECT_TRUE(m.juego->IsInvoking("Comenzar_bucle"));
}

}  // namespace
}  // namespace karuvel::test

// The realtime channel against the stand-in's Socket.IO server: the announcement and withdrawal as the
// server sees them, commands reaching the one installed handler, and the channel opened once.

#include "core/Config.h"
#include "core/WebsocketSharp.h"
#include "RequestTestSupport.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace karuvel::test {
namespace {

using engine::test::StandInServer;
using Json = engine::json::Json;

// Connects a real channel to a local server. The address is set in SetUp, after the world is
// built, so a test must call Conectar itself.
class WebsocketSharpIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A server that fails to start ends the test here, before its body runs.
        ASSERT_TRUE(server.Start());
        Config::urlWebSocket = server.RealtimeUrl();
    }
    void TearDown() override { Config::urlWebSocket.clear(); }

    // Counts connections over the whole record, closed ones included, so a reconnection adds to
    // the number.
    int Connects() {
        int n = 0;
        for (const auto& c : server.RealtimeConnections()) n += c.kind == "connect" ? 1 : 0;
        return n;
    }

    StandInServer server;
    // Must stay above world: building world runs the lambda that fills this pointer, and a later
    // initialiser would set it back to null.
    WebsocketSharp* canal{nullptr};
    RequestWorld world{[this](engine::Scene&) {
        canal = engine::GameObject::Create("WebsocketSharp")->AddComponent<WebsocketSharp>();
    }};
};

TEST_F(WebsocketSharpIntegrationTest, AnnouncesDeliversCommandsAndDropsThemAfterWithdrawal) {
    world.datos->idCliente = 12;
    world.datos->User.nombreUsu = "Ana";
    world.datos->idMaquina = 7;
    world.datos->idJuego = 3;
    canal->Conectar();
    world.RunUntil([&] { return canal->estadoConectado; }, 10.0, "the connection");

    std::vector<std::string> comandos;
    canal->captureCommand = [&](const std::string& text) { comandos.push_back(text); };
    canal->IniciarSesionKaruvel();
    // A repeated announcement is sent again, not swallowed, hence the two events awaited below.
    canal->IniciarSesionKaruvel();
    auto altas = server.WaitForRealtimeEvents("addUser", 2);
    ASSERT_EQ(altas.size(), 2u);
    // The numeric ids travel as text, and the user name is used while no nickname is set.
    const std::string anuncio = R"({"id_client":"12","username":"Ana","id_machine":"7","id_juego":"3"})";
    EXPECT_EQ(altas[0].args[0].dump(), anuncio);

    const std::string comando = R"({"command":"ruletaPorTiempo","data":{"id":5}})";
    ASSERT_EQ(server.EmitRealtime("captureCommand", Json::array({comando})), 1);
    world.RunUntil([&] { return !comandos.empty(); }, 10.0, "the command");
    // Extra frames give a duplicate delivery time to show up.
    world.h.Step(5);
    EXPECT_EQ(comandos, std::vector<std::string>{comando});

    // Once set, the nickname takes the place of the user name, so the withdrawal says "anita"
    // where the announcement said "Ana".
    world.datos->User.nickname = "anita";
    canal->Disconnect();
    auto bajas = server.WaitForRealtimeEvents("deleteUser", 1);
    ASSERT_EQ(bajas.size(), 1u);
    EXPECT_EQ(bajas[0].args[0].dump(), R"({"id_client":"12","username":"anita","id_machine":"7","id_juego":"3"})");

    // Disconnect withdraws the user and removes the handler but leaves the connection open: this
    // command still arrives, and is logged and dropped.
    server.EmitRealtime("captureCommand", Json::array({comando}));
    world.RunUntil([&] { return world.h.LogContains("Evento CaptureCommand aun no definido"); }, 10.0, "the drop");
    EXPECT_EQ(comandos.size(), 1u);
}

TEST_F(WebsocketSharpIntegrationTest, OpensTheChannelOnceEvenWhenAskedAgainBeforeItConnects) {
    canal->Conectar();
    canal->Conectar();  // an app login retried while the first connection is still coming up
    world.RunUntil([&] { return canal->estadoConectado; }, 10.0, "the connection");
    canal->Conectar();  // a later app login
    // Leaves time for a second connection to appear, if one had been started.
    world.h.Step(30);
    EXPECT_EQ(Connects(), 1);
    EXPECT_EQ(server.RealtimeClients().size(), 1u);
}

TEST_F(WebsocketSharpIntegrationTest, AReconnectionRunsTheInstalledReconnectHandler) {
    canal->Conectar();
    world.RunUntil([&] { return canal->estadoConectado; }, 10.0, "the connection");
    // No announcement was sent before this point, so an addUser event at the server can only come
    // from this handler.
    canal->OnReconnect = [&] { canal->IniciarSesionKaruvel(); };
    server.StopRealtime();
    server.RestartRealtime();
    world.RunUntil([&] { return !server.RealtimeEvents("addUser").empty(); }, 20.0, "the announcement after reconnecting");
    EXPECT_TRUE(world.h.LogContains("reconnect"));
    // One connection from the start and one after the restart.
    EXPECT_EQ(Connects(), 2);
}

TEST_F(WebsocketSharpIntegrationTest, ABadAddressThrowsAndLeavesAChannelThatAnnouncesSafely) {
    Config::urlWebSocket = "no es una direccion";
    // With no channel open, the announcement and the withdrawal below must do nothing, yet
    // Disconnect still removes the handler.
    EXPECT_THROW(canal->Conectar(), std::runtime_error);
    canal->captureCommand = [](const std::string&) {};
    canal->IniciarSesionKaruvel();
    canal->Disconnect();
    EXPECT_FALSE(canal->captureCommand);

    // The next app login brings a good address; the channel opens then.
    Config::urlWebSocket = server.RealtimeUrl();
    canal->Conectar();
    world.RunUntil([&] { return canal->estadoConectado; }, 10.0, "the connection");
    // The failed attempt does not count as an opened channel, otherwise this second Conectar would
    // be ignored.
    EXPECT_EQ(Connects(), 1);
}

}  // namespace
}  // namespace karuvel::test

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

    // Connected and announced, so the server's events reach the channel's handlers.
    void Anunciado() {
        canal->Conectar();
        world.RunUntil([&] { return canal->estadoConectado; }, 10.0, "the connection");
        canal->IniciarSesionKaruvel();
        server.WaitForRealtimeEvents("addUser", 1);
    }
    // The server's events arrive in order: once this "login" text is logged, every event before it was
    // delivered.
    void Hasta(const std::string& marca) {
        server.EmitRealtime("login", Json::array({marca.substr(std::string("Login: ").size())}));
        world.RunUntil([&] { return world.h.LogContains(marca); }, 10.0, marca.c_str());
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

// Texts from the server reach the log as one line each: a line break in them cannot write a line of
// its own that looks like the program's.
TEST_F(WebsocketSharpIntegrationTest, AServerTextWithALineBreakIsOneLogLine) {
    Anunciado();
    ASSERT_EQ(server.EmitRealtime("login", Json::array({"bienvenido\n[error] RequestServer: sin saldo\r"})), 1);
    ASSERT_EQ(server.EmitRealtime("recibirNotificacion", Json::array({"aviso\n[warning] falso"})), 1);
    world.RunUntil([&] { return world.h.LogContains("falso"); }, 10.0, "the texts");
    EXPECT_EQ(world.h.LogCount("Login: bienvenido\\n[error] RequestServer: sin saldo\\r"), 1);
    EXPECT_EQ(world.h.LogCount("aviso\\n[warning] falso"), 1);
    for (const auto& record : world.h.logs()) {
        EXPECT_EQ(record.text.find_first_of("\r\n"), std::string::npos) << record.text;
        EXPECT_NE(record.text.rfind("[error]", 0), 0u) << record.text;
    }
}

// A command nobody takes is dropped and written once per kind, however often the server sends it;
// the commands the wheel takes still reach it, each of them written.
TEST_F(WebsocketSharpIntegrationTest, ADroppedCommandIsWrittenOncePerKindNotOncePerMessage) {
    const std::string rueda = R"({"command":"ruletaPorTiempo","data":{"id":5}})";
    const std::string extrano = R"({"command":"borrarTodo","data":{}})";
    const std::vector<std::string> basura = {"no es json", R"({"data":1})"};
    constexpr int kVeces = 40;

    // Before a handler is installed every command is dropped, the wheel's too.
    Anunciado();
    for (int i = 0; i < kVeces; ++i) server.EmitRealtime("captureCommand", Json::array({rueda}));
    Hasta("Login: fin 1");
    EXPECT_EQ(world.h.LogCount("Evento CaptureCommand aun no definido"), 1);
    EXPECT_EQ(world.h.LogCount("CaptureCommand: " + rueda), 1);

    std::vector<std::string> comandos;
    canal->captureCommand = [&](const std::string& text) { comandos.push_back(text); };
    world.h.ClearLogs();
    for (int i = 0; i < kVeces; ++i) {
        server.EmitRealtime("captureCommand", Json::array({extrano}));
        for (const auto& b : basura) server.EmitRealtime("captureCommand", Json::array({b}));
        server.EmitRealtime("sinManejador", Json::array({"x"}));
    }
    for (int i = 0; i < 3; ++i) server.EmitRealtime("captureCommand", Json::array({rueda}));
    world.RunUntil([&] { return comandos.size() == 3; }, 10.0, "the wheel's commands");
    world.h.Step(5);
    EXPECT_EQ(comandos, std::vector<std::string>(3, rueda));
    EXPECT_EQ(world.h.LogCount("CaptureCommand: " + rueda), 3);
    EXPECT_EQ(world.h.LogCount("CaptureCommand: " + extrano), 1);
    EXPECT_EQ(world.h.LogCount("\"borrarTodo\" is unknown"), 1);
    for (const auto& b : basura) EXPECT_EQ(world.h.LogCount("CaptureCommand: " + b), 1) << b;
    EXPECT_EQ(world.h.LogCount("sinManejador"), 1);
    EXPECT_LT(world.h.logs().size(), 30u);

    // A withdrawal starts the count again: the first command after it is written.
    canal->Disconnect();
    server.EmitRealtime("captureCommand", Json::array({rueda}));
    world.RunUntil([&] { return world.h.LogContains("Evento CaptureCommand aun no definido"); }, 10.0, "the drop");
    EXPECT_EQ(comandos.size(), 3u);
}

// A server that makes up a new kind for every message fills a bounded list and then one line.
TEST_F(WebsocketSharpIntegrationTest, DroppedCommandsOfEverNewKindsEndInOneLine) {
    canal->captureCommand = [](const std::string&) { ADD_FAILURE() << "an unknown command reached the handler"; };
    Anunciado();
    for (int i = 0; i < 60; ++i)
        server.EmitRealtime("captureCommand", Json::array({R"({"command":"k)" + std::to_string(i) + R"("})"}));
    Hasta("Login: fin");
    EXPECT_FALSE(world.h.LogContains("k59"));
    EXPECT_EQ(world.h.LogCount("commands of yet more kinds are dropped"), 1);
    EXPECT_LT(world.h.LogCount("is unknown; dropped"), 30);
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
    canal->OnReconnect = [&] { canal->IniciarSesionKaruvel(); };
    server.StopRealtime();
    server.RestartRealtime();
    world.RunUntil([&] { return !server.RealtimeEvents("addUser").empty(); }, 20.0,
                   "the announcement after reconnecting");
    EXPECT_TRUE(world.h.LogContains("reconnect"));
    EXPECT_EQ(Connects(), 2);
}

TEST_F(WebsocketSharpIntegrationTest, ABadAddressThrowsAndLeavesAChannelThatAnnouncesSafely) {
    engine::test::ExpectErrorLog("the realtime address is not absolute");
    Config::urlWebSocket = "no es una direccion";
    EXPECT_THROW(canal->Conectar(), std::runtime_error);
    canal->captureCommand = [](const std::string&) {};
    canal->IniciarSesionKaruvel();
    canal->Disconnect();
    EXPECT_FALSE(canal->captureCommand);

    // The next app login brings a good address; the channel opens then.
    Config::urlWebSocket = server.RealtimeUrl();
    canal->Conectar();
    world.RunUntil([&] { return canal->estadoConectado; }, 10.0, "the connection");
    EXPECT_EQ(Connects(), 1);
}

}  // namespace
}  // namespace karuvel::test

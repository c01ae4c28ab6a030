// The Socket.IO client against the real socket.io server of the stand-in: connection, events both ways,
// reconnection after a lost or silent server, the attempt limit, bad input, and where handlers run.
#include "platform/net/socketio/SocketIoClient.h"
#include "support/ErrorLog.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "support/StandInServer.h"
#include "SocketIoTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using namespace engine::net::socketio_test;
using engine::test::StandInServer;

// Every system event and every received event, with the thread it ran on.
struct Recorder {
    // System and received events share one list, so a test can check their order across kinds.
    // Received ones are stored as "name:text".
    std::vector<std::string> log;
    std::vector<int> reconnectAttempts;
    std::vector<std::string> disconnectReasons;
    int connects = 0;
    int timeouts = 0;
    int failed = 0;
    // Set once and never cleared, so a single handler run on another thread still shows at the end
    // of a test.
    bool offMainThread = false;
    // Taken when the recorder is built with the fixture, on the thread that runs the test.
    std::thread::id mainThread = std::this_thread::get_id();

    void Note(std::string entry) {
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
        log.push_back(std::move(entry));
    }

    // The callbacks keep a pointer to this recorder, so it must outlive them. As a fixture member
    // it does: the clients are locals of the test body and go first.
    void Attach(SocketIoClient& client) {
        client.onConnect = [this] {
            ++connects;
            Note("connect");
        };
        client.onReconnect = [this](int attempt) {
            reconnectAttempts.push_back(attempt);
            Note("reconnect " + std::to_string(attempt));
        };
        client.onDisconnect = [this](const std::string& reason) {
            disconnectReasons.push_back(reason);
            Note("disconnect " + reason);
        };
        client.onConnectTimeout = [this] {
            ++timeouts;
            Note("timeout");
        };
        client.onReconnectFailed = [this] {
            ++failed;
            Note("failed");
        };
    }
    // The name is only a label for the log and may differ from the event, which lets a test tell
    // apart several handlers of the same event.
    SocketIoClient::EventHandler EventHandlerFor(const std::string& name) {
        return [this, name](const std::string& text) { Note(name + ":" + text); };
    }
};

// Gives each test its own server and recorder. A test drives the client, pumps the dispatcher
// until the recorder shows what it waits for, and then compares the log.
class SocketIoClientIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        // The dispatcher is shared by the whole process, so callbacks left by an earlier test
        // would otherwise run in this one.
        MainThreadDispatcher::Instance().Clear();
        StandInServer::Options options;
        // A short heartbeat: a silent server is noticed within half a second.
        options.pingIntervalMs = 200;
        options.pingTimeoutMs = 300;
        ASSERT_TRUE(server.Start(options));
    }
    void TearDown() override {
        // Undoes settings a test has changed, such as "reconnect-attempts", which would otherwise
        // limit the clients of later tests.
        Settings::Get().Reset();
        MainThreadDispatcher::Instance().Clear();
    }

    void ConnectAndWait(SocketIoClient& client) {
        std::string error;
        ASSERT_TRUE(client.Connect(server.RealtimeUrl(), &error)) << error;
        // Both conditions are needed: the client counts as connected as soon as its network thread
        // says so, while onConnect runs only in a later drain.
        ASSERT_TRUE(PumpUntil([&] { return client.IsConnected() && recorder.connects > 0; }));
        // The server keeps its own list of clients; an event emitted before this one is on it
        // could reach nobody.
        ASSERT_TRUE(server.WaitForRealtimeClients(1));
    }

    // The texts the handler of `name` received, in order.
    std::vector<std::string> Received(const std::string& name) const {
        // Searching backwards from position 0 makes rfind a prefix test. The colon keeps "login"
        // from matching an entry of "login2", and "login:back" yields "back".
        std::vector<std::string> texts;
        for (const auto& entry : recorder.log)
            if (entry.rfind(name + ":", 0) == 0) texts.push_back(entry.substr(name.size() + 1));
        return texts;
    }

    StandInServer server;
    Recorder recorder;
};

TEST_F(SocketIoClientIntegration, ConnectsEmitsAndReceives) {
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    client.On("captureCommand", recorder.EventHandlerFor("captureCommand"));
    ConnectAndWait(client);

    // Text that parses as JSON is sent as that value, so the server sees an object in the argument
    // list and not a quoted string.
    client.Emit("addUser", R"({"id_client":"7","username":"ana","id_machine":"3","id_juego":"1"})");
    client.Emit("note", "plain words");  // not JSON: goes as a string
    auto added = server.WaitForRealtimeEvents("addUser", 1);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].args.dump(), R"([{"id_client":"7","username":"ana","id_machine":"3","id_juego":"1"}])");
    auto notes = server.WaitForRealtimeEvents("note", 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].args, Json::array({"plain words"}));

    // A string argument arrives as it stands, anything else as its JSON text, nothing as "".
    const std::string command = R"({"command":"ruletaPorTiempo","data":{"tiempo":30}})";
    EXPECT_EQ(server.EmitRealtime("captureCommand", Json::array({command})), 1);
    EXPECT_EQ(server.EmitRealtime("captureCommand", Json::array({Json::parse(R"({"b":1,"a":[true,null]})")})), 1);
    EXPECT_EQ(server.EmitRealtime("captureCommand", Json::array()), 1);
    // The count is 1 here too, although the client has no handler for the event, so it says
    // nothing about handling.
    EXPECT_EQ(server.EmitRealtime("nobodyListens", Json::array({1})), 1);
    ASSERT_TRUE(PumpUntil([&] { return Received("captureCommand").size() == 3; }));
    // Key "b" stays ahead of "a": the text handed to the handler keeps the order in which the
    // server wrote the object.
    EXPECT_EQ(Received("captureCommand"), (std::vector<std::string>{command, R"({"b":1,"a":[true,null]})", ""}));
    EXPECT_FALSE(recorder.offMainThread);
}

TEST_F(SocketIoClientIntegration, ListeningAgainReplacesTheHandler) {
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    client.On("login", recorder.EventHandlerFor("first"));
    client.On("login", recorder.EventHandlerFor("second"));
    ConnectAndWait(client);

    server.EmitRealtime("login", Json::array({"one"}));
    ASSERT_TRUE(PumpUntil([&] { return !Received("second").empty(); }));
    // A handler may replace itself while it runs.
    client.On("login", [&](const std::string& text) {
        // This handler sees only "two". The replacement made inside it counts from the next event,
        // so "three" goes to "fourth".
        recorder.Note("third:" + text);
        client.On("login", recorder.EventHandlerFor("fourth"));
    });
    server.EmitRealtime("login", Json::array({"two"}));
    server.EmitRealtime("login", Json::array({"three"}));
    ASSERT_TRUE(PumpUntil([&] { return !Received("fourth").empty(); }));
    // A null handler removes the listener. The pump below gives "four" time to arrive, so its
    // absence from the log means it was ignored.
    client.On("login", nullptr);
    server.EmitRealtime("login", Json::array({"four"}));
    PumpFor(200ms);

    EXPECT_TRUE(Received("first").empty());
    EXPECT_EQ(Received("second"), std::vector<std::string>{"one"});
    EXPECT_EQ(Received("third"), std::vector<std::string>{"two"});
    EXPECT_EQ(Received("fourth"), std::vector<std::string>{"three"});
}

TEST_F(SocketIoClientIntegration, ARestartedServerGivesReconnectAndTheBufferedEmitsInOrder) {
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    client.Emit("early", "1");  // before Connect: kept until connected
    ConnectAndWait(client);
    ASSERT_EQ(server.WaitForRealtimeEvents("early", 1).size(), 1u);

    server.StopRealtime();
    ASSERT_TRUE(PumpUntil([&] { return !recorder.disconnectReasons.empty(); }));
    EXPECT_EQ(recorder.disconnectReasons[0], "transport close");
    EXPECT_FALSE(client.IsConnected());
    // Emitted while disconnected, these wait in the client and must reach the server once each and
    // in this order.
    for (int i = 1; i <= 5; ++i) client.Emit("queued", std::to_string(i));
    PumpFor(300ms);  // a few refused attempts
    server.RestartRealtime();

    ASSERT_TRUE(PumpUntil([&] { return !recorder.reconnectAttempts.empty(); }));
    // How many attempts are refused before the server is back depends on timing, so only the lower
    // bound is fixed.
    EXPECT_GE(recorder.reconnectAttempts[0], 1);
    EXPECT_TRUE(client.IsConnected());
    // The connect event comes first, then the reconnect.
    ASSERT_GE(recorder.log.size(), 2u);
    // The log also holds the first connect and the disconnect, so the order is read from its end:
    // "connect", then "reconnect n".
    EXPECT_EQ(recorder.log[recorder.log.size() - 2], "connect");
    auto queued = server.WaitForRealtimeEvents("queued", 5);
    ASSERT_EQ(queued.size(), 5u);
    // The texts "1" to "5" are valid JSON, so they arrive as numbers.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queued[i].args, Json::array({i + 1})) << i;
    EXPECT_EQ(recorder.connects, 2);
    EXPECT_FALSE(recorder.offMainThread);
}

TEST_F(SocketIoClientIntegration, AFrozenServerIsNoticedAndRejoinedWhenItThaws) {
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    client.On("login", recorder.EventHandlerFor("login"));
    ConnectAndWait(client);

    // A paused server closes nothing, so only the missing heartbeat gives it away: after 200 + 300
    // ms the reason is "ping timeout", where a stopped server gives "transport close".
    server.Pause();
    ASSERT_TRUE(PumpUntil([&] { return !recorder.disconnectReasons.empty(); }, 5s));
    EXPECT_EQ(recorder.disconnectReasons[0], "ping timeout");
    client.Emit("whileFrozen", R"({"n":1})");
    // The kernel still takes the TCP connection, but nobody answers the upgrade: a connect time-out.
    ASSERT_TRUE(PumpUntil([&] { return recorder.timeouts > 0; }, 5s));
    server.Resume();

    ASSERT_TRUE(PumpUntil([&] { return !recorder.reconnectAttempts.empty(); }, 10s));
    EXPECT_TRUE(client.IsConnected());
    auto sent = server.WaitForRealtimeEvents("whileFrozen", 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, Json::parse(R"([{"n":1}])"));
    // The client can be connected before the server lists it, so wait before emitting back.
    ASSERT_TRUE(server.WaitForRealtimeClients(1));
    server.EmitRealtime("login", Json::array({"back"}));
    ASSERT_TRUE(PumpUntil([&] { return !Received("login").empty(); }));
    EXPECT_EQ(Received("login"), std::vector<std::string>{"back"});
}

TEST_F(SocketIoClientIntegration, TheAttemptLimitEndsInReconnectFailed) {
    // Here the limit comes from the process settings, set before the client is built; the next
    // test passes it in the options instead.
    Settings::Get().Set("reconnect-attempts", "3");
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    ConnectAndWait(client);

    server.StopRealtime();
    ASSERT_TRUE(PumpUntil([&] { return recorder.failed > 0; }));
    // With the server back, a client that was still retrying would connect, so the single connect
    // below shows that it has given up.
    server.RestartRealtime();
    PumpFor(600ms);  // longer than any retry delay: none comes
    EXPECT_EQ(recorder.failed, 1);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_TRUE(recorder.reconnectAttempts.empty());
    EXPECT_EQ(recorder.connects, 1);
}

TEST_F(SocketIoClientIntegration, AServerThatNeverAnswersAlsoRunsOutOfAttempts) {
    server.StopRealtime();
    SocketIoOptions options = FastOptions();
    options.reconnectAttempts = 2;
    SocketIoClient client(options);
    recorder.Attach(client);
    std::string error;
    // Connect returns true even with the server down. It accepts the address and starts trying;
    // that nobody answers is reported later through onReconnectFailed.
    ASSERT_TRUE(client.Connect(server.RealtimeUrl(), &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return recorder.failed > 0; }));
    EXPECT_EQ(recorder.connects, 0);
    EXPECT_TRUE(recorder.disconnectReasons.empty());  // never connected, so never disconnected
}

TEST_F(SocketIoClientIntegration, HandlersRunOnlyWhenTheMainThreadDrains) {
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    client.On("login", recorder.EventHandlerFor("login"));
    std::string error;
    ASSERT_TRUE(client.Connect(server.RealtimeUrl(), &error)) << error;
    // Waits on the server's side, because PumpUntil would drain the dispatcher and run the very
    // handlers that must still be waiting.
    ASSERT_TRUE(server.WaitForRealtimeClients(1));
    server.EmitRealtime("login", Json::array({"x"}));
    std::this_thread::sleep_for(300ms);
    // Connected and received on the network thread, yet nothing has run here without a drain.
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(recorder.log.empty());
    // At least the connect event and the login event are queued.
    EXPECT_GE(MainThreadDispatcher::Instance().Pending(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return !Received("login").empty(); }));
    EXPECT_EQ(recorder.log.front(), "connect");
    EXPECT_FALSE(recorder.offMainThread);
}

TEST_F(SocketIoClientIntegration, NoHandlerRunsAfterCloseOrForADestroyedClient) {
    auto client = std::make_unique<SocketIoClient>(FastOptions());
    recorder.Attach(*client);
    client->On("login", recorder.EventHandlerFor("login"));
    ConnectAndWait(*client);
    server.EmitRealtime("login", Json::array({"late"}));
    std::this_thread::sleep_for(200ms);  // the event waits in the dispatcher
    client->Close();
    EXPECT_FALSE(client->IsConnected());
    // The queue itself is not cleared by the test, so this drain reaches whatever is left of the
    // event; closing the client must have made it void.
    MainThreadDispatcher::Instance().Drain();
    EXPECT_TRUE(Received("login").empty());
    client->Close();  // twice is harmless

    // A client destroyed while its events wait: they are dropped, not run on freed memory.
    auto second = std::make_unique<SocketIoClient>(FastOptions());
    second->On("login", recorder.EventHandlerFor("login2"));
    std::string error;
    ASSERT_TRUE(second->Connect(server.RealtimeUrl(), &error)) << error;
    // Polls with plain sleeps instead of ConnectAndWait, which would drain the connect event that
    // has to be pending when the client is destroyed.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!second->IsConnected() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(second->IsConnected());
    server.EmitRealtime("login", Json::array({"gone"}));
    std::this_thread::sleep_for(200ms);
    EXPECT_GE(MainThreadDispatcher::Instance().Pending(), 2u);  // its connect and the event
    second.reset();
    MainThreadDispatcher::Instance().Drain();
    EXPECT_TRUE(Received("login2").empty());
}

TEST_F(SocketIoClientIntegration, CloseDoesNotHangOnAFrozenServer) {
    SocketIoClient client(FastOptions());
    recorder.Attach(client);
    ConnectAndWait(client);
    // An emit just before the freeze, so that Close may also meet data the server does not read.
    client.Emit("pending", "1");
    server.Pause();
    auto start = std::chrono::steady_clock::now();
    client.Close();
    auto took = std::chrono::steady_clock::now() - start;
    server.Resume();
    // A hang guard, not a speed goal: the goodbye has a quarter of a second, the thread one more.
    EXPECT_LT(took, 3s);

    // Also while an attempt is stuck in the upgrade of a frozen server, from the destructor.
    server.Pause();
    {
        // The inner block makes the destructor run between the two clock readings: start is taken
        // as its last statement, and took right after it.
        SocketIoClient stuck(FastOptions());
        std::string error;
        ASSERT_TRUE(stuck.Connect(server.RealtimeUrl(), &error)) << error;
        // Gives the network thread time to get into the upgrade that the paused server will not
        // answer.
        std::this_thread::sleep_for(100ms);
        start = std::chrono::steady_clock::now();
    }
    took = std::chrono::steady_clock::now() - start;
    server.Resume();
    EXPECT_LT(took, 3s);
}

TEST_F(SocketIoClientIntegration, OversizedAndMalformedInputIsDroppedAndTheConnectionLives) {
    SocketIoOptions options = FastOptions();
    // Both "big" texts, 5000 and 200000 characters, are over this limit; "ok" is well under it.
    options.maxMessage = 1000;
    SocketIoClient client(options);
    recorder.Attach(client);
    client.On("big", recorder.EventHandlerFor("big"));
    client.On("small", recorder.EventHandlerFor("small"));
    LogCapture log(LogLevel::Warning);
    ConnectAndWait(client);

    server.EmitRealtime("big", Json::array({std::string(5000, 'x')}));
    server.EmitRealtime("big", Json::array({std::string(200000, 'y')}));  // spans several reads
    server.EmitRealtime("small", Json::array({"ok"}));
    // Events come in the order they were sent, so once "small" has been handled both big ones have
    // already been dealt with.
    ASSERT_TRUE(PumpUntil([&] { return !Received("small").empty(); }));
    EXPECT_TRUE(Received("big").empty());
    EXPECT_TRUE(recorder.disconnectReasons.empty());
    EXPECT_TRUE(client.IsConnected());
    // One warning for each dropped message, also for the one that spans several reads.
    EXPECT_EQ(log.Count("dropped a message"), 2);
}

TEST_F(SocketIoClientIntegration, BadAddressesAndASecondConnectAreErrorsForTheCaller) {
    // A refused address is logged as an error besides being returned to the caller, so the message
    // is announced first.
    engine::test::ExpectErrorLog("socketio: cannot connect: ");
    SocketIoClient client(FastOptions());
    for (const char* url : {"", "not an address", "ftp://127.0.0.1/", "http://:80", "http://host:99999"}) {
        std::string error;
        EXPECT_FALSE(client.Connect(url, &error)) << url;
        EXPECT_FALSE(error.empty()) << url;
        EXPECT_FALSE(client.IsConnected());
    }
    std::string error;
    // The same client is used after five refusals: a failed Connect leaves it free to try again.
    ASSERT_TRUE(client.Connect(server.RealtimeUrl(), &error)) << error;
    // Nothing is pumped in between, so a second call is refused from the moment the first was
    // accepted, connected or not.
    EXPECT_FALSE(client.Connect(server.RealtimeUrl(), &error));
    EXPECT_NE(error.find("already"), std::string::npos);
}

}  // namespace
}  // namespace engine::net

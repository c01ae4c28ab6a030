// What the stand-in cannot show, against a small socket.io server of our own (wire-test-server.js):
// wss addresses, where the server's certificate and host name are verified and a certificate trusted
// through the "ca-file" setting is accepted (the certificate is made for the test, valid for
// "localhost" only); and frames no socket.io server would send, which are dropped without harm.
#include "platform/net/socketio/SocketIoClient.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "SocketIoTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace engine::net {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using namespace engine::net::socketio_test;

// Runs the Node script as a child process and learns its port from the first line it prints. The
// object owns the process and the write end of its standard input, and ends both in the
// destructor. Call Start once per object, as it overwrites these members; the port is 0 until the
// server has announced one.
class WireTestServer {
public:
    // The script's options (see wire-test-server.js).
    bool Start(const std::vector<std::string>& options = {}) {
        // "out" carries the child's output to the test and "in" the test's input to the child. In
        // both, index 0 is the read end and index 1 the write end.
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) return false;
        std::vector<std::string> words{
            "node", (fs::path(KARUVEL_SOURCE_DIR) / "tests/platform/socketio/wire-test-server.js").string()};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // execvp takes a null-terminated array of mutable pointers. They point into the strings of
        // "words", which therefore must be complete by now and may not change before the exec.
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            // Linux kills the child when the thread that forked it ends, so a test that crashes
            // before the destructor runs leaves no server behind. The setting survives the exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The child must drop its copy of the write end, or its standard input would never
            // reach end of file when the test closes its own.
            close(in[1]);
            close(out[0]);
            execvp("node", argv.data());
            // Reached only when node could not be started. _exit skips the exit handlers and
            // stream buffers copied from the test process; the parent then reads end of file and
            // Start returns false.
            _exit(127);
        }
        close(in[0]);
        // With this copy left open, the read below would wait forever on a child that died without
        // printing anything.
        close(out[1]);
        m_stdin = in[1];
        FILE* output = fdopen(out[0], "r");
        char line[128] = {};
        // Blocks until the server has printed a line, so a true result means that it is listening:
        // "LISTENING 4321" sets the port to 4321. Closing the stream also closes out[0].
        bool ok = output && std::fgets(line, sizeof line, output) && std::sscanf(line, "LISTENING %d", &m_port) == 1;
        if (output) std::fclose(output);
        return ok;
    }
    ~WireTestServer() {
        if (m_stdin >= 0) close(m_stdin);
        // The guard matters: kill with the initial -1 would signal all processes the user may
        // signal. waitpid then collects the child, so that no zombie remains.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_port; }

private:
    pid_t m_pid{-1};
    int m_stdin{-1};
    int m_port{0};
};

std::string Address(const WireTestServer& server) { return "http://127.0.0.1:" + std::to_string(server.Port()); }

TEST(SocketIoWire, AnEmitOverTheServersLimitIsDroppedNotSentToKillTheConnection) {
    engine::test::ExpectErrorLog("dropped: the server takes at most 1000");
    // The dispatcher is one instance for the whole process. It is cleared at both ends of the
    // test, so callbacks left by another test don't run here, and callbacks that refer to this
    // test's locals don't run later.
    MainThreadDispatcher::Instance().Clear();
    WireTestServer server;
    ASSERT_TRUE(server.Start({"--max-payload", "1000"}));
    LogCapture log;
    SocketIoClient client(FastOptions());
    std::vector<std::string> echoes;
    int disconnects = 0;
    client.onDisconnect = [&](const std::string&) { ++disconnects; };
    client.On("echo", [&](const std::string& text) { echoes.push_back(text); });
    std::string error;
    ASSERT_TRUE(client.Connect(Address(server), &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return client.IsConnected(); }, 10s));
    // 2000 characters and two quotes exceed the limit of 1000. The small emit follows on the same
    // connection: its echo shows that the connection survived, and the lack of any other echo that
    // the large one was never sent.
    client.Emit("echo", "\"" + std::string(2000, 'x') + "\"");
    client.Emit("echo", "\"small\"");
    ASSERT_TRUE(PumpUntil([&] { return !echoes.empty(); }, 5s));
    EXPECT_EQ(echoes, std::vector<std::string>{"small"});
    EXPECT_TRUE(log.Has("the server takes at most 1000"));
    EXPECT_EQ(disconnects, 0);
    MainThreadDispatcher::Instance().Clear();
}

TEST(SocketIoWire, ARefusedConnectionIsRetriedAndASentOffClientStaysAway) {
    MainThreadDispatcher::Instance().Clear();
    WireTestServer server;
    ASSERT_TRUE(server.Start({"--refuse-first", "2"}));
    LogCapture log;
    SocketIoClient client(FastOptions());
    std::vector<int> reconnects;
    std::vector<std::string> reasons;
    client.onReconnect = [&](int attempt) { reconnects.push_back(attempt); };
    client.onDisconnect = [&](const std::string& reason) { reasons.push_back(reason); };
    std::string error;
    // True only means that the attempt has begun. The server's refusal comes later, through the
    // log and the retries.
    ASSERT_TRUE(client.Connect(Address(server), &error)) << error;
    // Turned away twice by the server's middleware, let in on the second retry.
    ASSERT_TRUE(PumpUntil([&] { return !reconnects.empty(); }, 10s));
    // The first attempt and retry 1 are refused, retry 2 gets in, so the callback fires once, with
    // the number 2.
    EXPECT_EQ(reconnects, std::vector<int>{2});
    EXPECT_EQ(log.Count("refused by the server: not yet"), 2);

    client.Emit("kick", "{}");
    ASSERT_TRUE(PumpUntil([&] { return !reasons.empty(); }, 5s));
    EXPECT_EQ(reasons, std::vector<std::string>{"io server disconnect"});
    // FastOptions caps the delay at 200 ms, so 600 ms leaves room for a retry to show up. Pumping
    // instead of sleeping lets its callback run.
    PumpFor(std::chrono::milliseconds(600));  // longer than any retry delay
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(reconnects.size(), 1u);
    MainThreadDispatcher::Instance().Clear();
}

TEST(SocketIoWire, BadFramesAreDroppedAndTheConnectionLives) {
    MainThreadDispatcher::Instance().Clear();
    WireTestServer server;
    ASSERT_TRUE(server.Start());
    LogCapture log;
    SocketIoClient client(FastOptions());
    std::vector<std::string> received;
    int disconnects = 0;
    client.onDisconnect = [&](const std::string&) { ++disconnects; };
    client.On("x", [&](const std::string& text) { received.push_back("x:" + text); });
    client.On("b", [&](const std::string& text) { received.push_back("b:" + text); });
    client.On("after", [&](const std::string& text) { received.push_back("after:" + text); });
    // Emitted before Connect, so the client has to keep it and send it once the connection stands.
    client.Emit("junk", "{}");
    std::string error;
    ASSERT_TRUE(client.Connect(Address(server), &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return !received.empty(); }, 10s));

    // The handlers for "x" and "b" are there to catch a bad frame that gets through: it would add
    // an entry, and the list must hold "after" alone.
    EXPECT_EQ(received, std::vector<std::string>{"after:ok"});
    EXPECT_EQ(disconnects, 0);
    EXPECT_TRUE(client.IsConnected());
    // Each line is a different reason for dropping a frame, which shows that the frames arrived
    // and were refused one by one.
    EXPECT_TRUE(log.Has("empty Engine.IO packet"));
    EXPECT_TRUE(log.Has("unknown Engine.IO packet type"));
    EXPECT_TRUE(log.Has("unknown Socket.IO packet type"));
    EXPECT_TRUE(log.Has("payload is not JSON"));
    EXPECT_TRUE(log.Has("nested deeper"));
    EXPECT_TRUE(log.Has("ack id too long"));
    EXPECT_TRUE(log.Has("binary packet"));
    EXPECT_TRUE(log.Has("binary message"));
    EXPECT_TRUE(log.Has("second handshake"));
    // Still answering the server's pings and taking events.
    std::vector<std::string> echoes;
    client.On("echo", [&](const std::string& text) { echoes.push_back(text); });
    client.Emit("echo", "[1,2]");
    ASSERT_TRUE(PumpUntil([&] { return !echoes.empty(); }, 5s));
    EXPECT_EQ(echoes[0], "[1,2]");
    MainThreadDispatcher::Instance().Clear();
}

// Gives each test a new certificate for "localhost" and a TLS server that uses it. A test's client
// is a local of the test body, so it is gone before TearDown resets the settings and deletes the
// files, and before the log capture and the server are destroyed.
class SocketIoTls : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadDispatcher::Instance().Clear();
        // The process id keeps test processes that run side by side out of each other's folder.
        m_dir = fs::temp_directory_path() / ("karuvel-sio-tls-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        cert = m_dir / "cert.pem";
        // The certificate is self-signed, so the same file can serve as the "ca-file" that vouches
        // for it. "-nodes" leaves the key unencrypted, as nobody is there to type a passphrase.
        std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=localhost -addext subjectAltName=DNS:localhost"
            " -keyout " +
            (m_dir / "key.pem").string() + " -out " + cert.string() + " >/dev/null 2>&1";
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs
        // and cleans up.
        ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make the test certificate";
        ASSERT_TRUE(server.Start({"--tls", (m_dir / "key.pem").string(), cert.string()}));
    }
    void TearDown() override {
        // Settings outlive the test: a "ca-file" left in place would change the outcome of the
        // test that expects a refusal without one.
        Settings::Get().Reset();
        MainThreadDispatcher::Instance().Clear();
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    fs::path cert;
    WireTestServer server;
    LogCapture log;
};

TEST_F(SocketIoTls, AnUntrustedCertificateIsRefused) {
    SocketIoClient client(FastOptions());
    int connects = 0;
    client.onConnect = [&] { ++connects; };
    std::string error;
    ASSERT_TRUE(client.Connect("wss://localhost:" + std::to_string(server.Port()), &error)) << error;
    // Connect has already returned true, so the failed handshake can be seen only in the log.
    ASSERT_TRUE(PumpUntil([&] { return log.Has("TLS"); }, 5s));
    EXPECT_TRUE(log.Has("certificate verify failed"));
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(SocketIoTls, ATrustedCertificateForTheRightHostConnects) {
    // Must be set before Connect, which sets up TLS.
    Settings::Get().Set("ca-file", cert.string());
    SocketIoClient client(FastOptions());
    std::vector<std::string> echoes;
    client.On("echo", [&](const std::string& text) { echoes.push_back(text); });
    client.Emit("echo", R"({"over":"tls"})");
    std::string error;
    ASSERT_TRUE(client.Connect("https://localhost:" + std::to_string(server.Port()), &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return !echoes.empty(); }, 10s));
    EXPECT_EQ(echoes[0], R"({"over":"tls"})");
}

TEST_F(SocketIoTls, ATrustedCertificateForAnotherHostIsRefused) {
    // The certificate is accepted as in the test before and the server is the same kind; only the
    // host in the address differs, so a refusal here comes from the host name check.
    Settings::Get().Set("ca-file", cert.string());
    SocketIoClient client(FastOptions());
    int connects = 0;
    client.onConnect = [&] { ++connects; };
    std::string error;
    // The certificate names "localhost", not the address.
    ASSERT_TRUE(client.Connect("wss://127.0.0.1:" + std::to_string(server.Port()), &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return log.Has("TLS"); }, 5s));
    EXPECT_TRUE(log.Has("certificate verify failed"));
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(SocketIoTls, AnUnreadableCaFileIsAnErrorForTheCaller) {
    engine::test::ExpectErrorLog("socketio: cannot connect: cannot set up TLS");
    // Never created, so the read fails. TLS is set up within Connect itself, which is why this
    // error is returned to the caller instead of turning up later in the log.
    Settings::Get().Set("ca-file", (m_dir / "missing.pem").string());
    SocketIoClient client(FastOptions());
    std::string error;
    EXPECT_FALSE(client.Connect("wss://localhost:" + std::to_string(server.Port()), &error));
    EXPECT_NE(error.find("TLS"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::net

// The stand-in game server through its C++ fixture: what later integration tests rely on. The HTTP side
// is driven with plain HTTP calls; the realtime side with hand-written Engine.IO long-polling, so these
// tests do not depend on our own Socket.IO client.

#include "support/StandInServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace engine::test {
namespace {

using namespace std::chrono_literals;

// The endpoint is the name that Script and Requests use for the same call. The body goes out as
// given: the caller does the form encoding, so a test can also send a broken one.
HttpReply PostForm(const StandInServer& server, const std::string& endpoint, const std::string& body,
                   const NameValues& headers = {}) {
    return server.Fetch("POST", "/server/public/api/" + endpoint, body, "application/x-www-form-urlencoded", headers);
}

// The name must already be percent-encoded, which lets a test choose the exact escapes on the
// wire.
HttpReply GetImage(const StandInServer& server, const std::string& encodedName) {
    return server.Fetch("GET", "/server/public/api/getImage/" + encodedName);
}

// Gives the first header with exactly this spelling, case included, or an empty string when there
// is none.
std::string HeaderOf(const HttpReply& reply, std::string_view name) {
    for (const auto& [n, v] : reply.headers)
        if (n == name) return v;
    return {};
}

// GoogleTest builds a new fixture for each test, so scripts and recorded requests never carry over
// from one to the next.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    StandInServer server;
};

TEST_F(StandInTest, ScriptedRepliesPlayInOrderThenTheDefault) {
    server.Script("loginApp", {StandInReply::Ok({{"token", "t1"}}), StandInReply::Refuse("errorcodigo"),
                               StandInReply::Empty(), StandInReply::Blank(), StandInReply::Body("<html>oops</html>"),
                               StandInReply::HttpError(503, "busy")});
    // A second Script call adds to the queue instead of replacing it. Delay is no reply of its own
    // but holds back the one after it, so these three entries serve two requests, and the nine
    // entries in all serve eight.
    server.Script("loginApp", {StandInReply::Drop(), StandInReply::Delay(300ms), StandInReply::Ok({{"n", 2}})});

    struct Case {
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {200, R"({"response":"1","data":{"token":"t1"}})"},
        {200, R"({"response":"0","error":"errorcodigo","data":{}})"},
        {200, ""},
        {200, " \r\n\t "},
        {200, "<html>oops</html>"},
        {503, "busy"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto reply = PostForm(server, "loginApp", "a=" + std::to_string(i));
        ASSERT_TRUE(reply.answered) << "reply " << i << ": " << reply.error;
        EXPECT_EQ(reply.status, cases[i].status) << "reply " << i;
        EXPECT_EQ(reply.body, cases[i].body) << "reply " << i;
    }

    auto dropped = PostForm(server, "loginApp", "a=drop");
    EXPECT_FALSE(dropped.answered) << "a dropped connection must not look like a reply";

    const auto before = std::chrono::steady_clock::now();
    auto delayed = PostForm(server, "loginApp", "a=late");
    ASSERT_TRUE(delayed.answered);
    // Only the lower bound is checked, as a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
    EXPECT_EQ(delayed.body, R"({"response":"1","data":{"n":2}})");

    auto unscripted = PostForm(server, "loginApp", "");
    ASSERT_TRUE(unscripted.answered);
    EXPECT_EQ(unscripted.body, R"({"response":"1","data":{}})");

    const auto records = server.Requests("loginApp");
    // The six table rows plus the dropped, the delayed and the unscripted request make nine. Index
    // 6 is therefore the dropped one, which is recorded with its fields although it got no reply,
    // and index 7 the delayed one.
    ASSERT_EQ(records.size(), cases.size() + 3);
    EXPECT_EQ(records[6].outcome, "dropped");
    EXPECT_EQ(records[6].Field("a"), "drop");
    EXPECT_EQ(records[7].outcome, "replied");
}

TEST_F(StandInTest, RecordsHeadersAndFieldsInOrderWithRepeats) {
    auto reply = PostForm(server, "addJugada",
                          "idMaquina=7&apuesta=1.50&idMaquina=8&nombre=Jos%C3%A9+P%C3%A9rez&vacio=&sinvalor&pct=%ZZ",
                          {{"X-Zeta", "1"}, {"Authorization", "Bearer abc"}, {"X-Alpha", "2"}});
    ASSERT_TRUE(reply.answered);

    const auto records = server.Requests("addJugada");
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/server/public/api/addJugada");
    // Pairs stay in the order sent, repeats included. "+" becomes a space and %C3%A9 one accented
    // letter, "sinvalor" without an equals sign gets an empty value just like "vacio=", and %ZZ,
    // which is no valid escape, is kept as it is.
    const NameValues expected = {{"idMaquina", "7"}, {"apuesta", "1.50"}, {"idMaquina", "8"}, {"nombre", "José Pérez"},
                                 {"vacio", ""},      {"sinvalor", ""},    {"pct", "%ZZ"}};
    EXPECT_EQ(r.fields, expected);
    EXPECT_EQ(r.FieldAll("idMaquina"), (std::vector<std::string>{"7", "8"}));
    // Found in lower case although it was sent as "Authorization": this lookup ignores case, while
    // the recorded names keep their spelling.
    EXPECT_EQ(r.Header("authorization"), "Bearer abc");
    std::vector<std::string> names;
    // The HTTP client may add headers of its own, so just the three sent here are picked out;
    // rfind with position 0 tests for a prefix. Their order is not alphabetical, so a server that
    // sorted them would fail.
    for (const auto& [name, value] : r.headers)
        if (name.rfind("X-", 0) == 0 || name == "Authorization") names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"X-Zeta", "Authorization", "X-Alpha"}));
    EXPECT_FALSE(server.Requests("loginApp").size());
}

TEST_F(StandInTest, RecordsMultipartFieldsAndFiles) {
    // The content has bytes beyond ASCII and a line break followed by two dashes, which must not
    // be taken for the end of the part. The length of 31 takes in the literal's closing NUL, so
    // the file ends with one; change the length together with the text.
    const std::string jpeg("\xff\xd8\xff\x00binary\r\n--not-a-boundary\x00end", 31);
    const std::string b = "----kb7";
    // A delimiter is the boundary with "--" in front, and the last one has "--" behind it as well.
    // The file stands between two fields of the same name, so the checks below show that both
    // fields are kept in order and that the file is listed apart from them.
    const std::string body = "--" + b + "\r\nContent-Disposition: form-data; name=\"idCliente\"\r\n\r\n42\r\n" + "--" +
                             b + "\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"cara.jpg\"\r\n" +
                             "Content-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n" + "--" + b +
                             "\r\nContent-Disposition: form-data; name=\"idCliente\"\r\n\r\n43\r\n" + "--" + b +
                             "--\r\n";
    auto reply = server.Fetch("POST", "/server/public/api/addUsuario", body, "multipart/form-data; boundary=" + b);
    ASSERT_TRUE(reply.answered);

    const auto records = server.Requests("addUsuario");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, (NameValues{{"idCliente", "42"}, {"idCliente", "43"}}));
    ASSERT_EQ(records[0].files.size(), 1u);
    const auto& file = records[0].files[0];
    EXPECT_EQ(file.name, "foto");
    EXPECT_EQ(file.filename, "cara.jpg");
    EXPECT_EQ(file.contentType, "image/jpeg");
    EXPECT_EQ(file.size, jpeg.size());
    EXPECT_EQ(file.bytes, jpeg);
}

TEST(StandInImages, ServesFilesByDecodedNameAndRefusesNamesOutsideTheFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("standin-images-" + std::to_string(getpid()));
    // The served folder lies one level below "dir", so that secret.txt sits just outside it and
    // "../secret.txt" would reach it.
    std::filesystem::create_directories(dir / "images");
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the server starts.
    std::ofstream(dir / "images" / "premio uno.png") << "PNGDATA";
    std::ofstream(dir / "secret.txt") << "secret";

    StandInServer server;
    StandInServer::Options options;
    options.imagesDir = (dir / "images").string();
    ASSERT_TRUE(server.Start(options));

    auto found = GetImage(server, "premio%20uno.png");
    ASSERT_TRUE(found.answered);
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, "PNGDATA");
    EXPECT_EQ(HeaderOf(found, "Content-Type"), "image/png");

    // The slashes are encoded, so each name arrives as a single path segment and has to be judged
    // after decoding. The third one enters a folder first: "a/../../secret.txt" comes down to
    // "../secret.txt". The status must be 400, which sets a refused name apart from the 404 of a
    // missing file.
    for (const char* escape : {"..%2Fsecret.txt", "%2E%2E%2Fsecret.txt", "a%2F..%2F..%2Fsecret.txt"}) {
        auto refused = GetImage(server, escape);
        ASSERT_TRUE(refused.answered) << escape;
        EXPECT_EQ(refused.status, 400) << escape;
    }
    auto missing = GetImage(server, "nada.png");
    ASSERT_TRUE(missing.answered);
    EXPECT_EQ(missing.status, 404);

    // In demo mode a missing picture is a generated PNG.
    server.SetDemo(true);
    auto generated = GetImage(server, "nada.png");
    ASSERT_TRUE(generated.answered);
    EXPECT_EQ(generated.status, 200);
    EXPECT_EQ(generated.body.substr(0, 4), "\x89PNG");
    // The newest request is last, and its name is recorded although the picture was generated.
    EXPECT_EQ(server.Requests("getImage").back().imageName, "nada.png");
    std::filesystem::remove_all(dir);
}

// Engine.IO v4 long-polling by hand: enough to open a Socket.IO session, emit and receive.
class PollingClient {
public:
    explicit PollingClient(const StandInServer& server) : m_server(server) {}

    // Takes three steps: a GET without a session id brings the open packet, "0" and JSON with the
    // polling session's id; a POST of "40" (message, connect) asks for the default namespace; the
    // next poll must bring "40" and JSON with the socket's own id. Any step that fails gives
    // false. Call it before Send and Poll, whose address needs the session id.
    bool Open() {
        auto handshake = m_server.Fetch("GET", "/socket.io/?EIO=4&transport=polling", {}, {}, {}, 2s);
        if (!handshake.answered || handshake.status != 200 || handshake.body.empty() || handshake.body[0] != '0')
            return false;
        m_sid = Json::parse(handshake.body.substr(1))["sid"].get<std::string>();
        if (!Send("40")) return false;
        const auto reply = Poll();
        if (reply.rfind("40", 0) != 0) return false;
        m_socketId = Json::parse(reply.substr(2))["sid"].get<std::string>();
        return true;
    }

    // The packet goes out as it stands, so the caller writes the Engine.IO digit too: an event
    // starts with "42".
    bool Send(const std::string& packet) {
        auto r = m_server.Fetch("POST", Path(), packet, "text/plain;charset=UTF-8");
        return r.answered && r.status == 200;
    }

    // One poll; packets in one payload are separated by the record separator.
    std::string Poll() {
        auto r = m_server.Fetch("GET", Path());
        return r.answered && r.status == 200 ? r.body : std::string();
    }

    const std::string& SocketId() const { return m_socketId; }

private:
    std::string Path() const { return "/socket.io/?EIO=4&transport=polling&sid=" + m_sid; }

    // Held by reference, so the server must outlive the client.
    const StandInServer& m_server;
    std::string m_sid;
    // Not the same id as m_sid: that one addresses the polling session in the URL, while this one
    // is how the server lists the socket and names it in its records.
    std::string m_socketId;
};

TEST_F(StandInTest, RealtimeRecordsEventsEmitsAndStopsAndRestarts) {
    PollingClient client(server);
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(server.WaitForRealtimeClients(1));
    EXPECT_EQ(server.RealtimeClients(), std::vector<std::string>{client.SocketId()});

    ASSERT_TRUE(client.Send(R"(42["addUser","{\"idCliente\":5}"])"));
    ASSERT_TRUE(client.Send(R"(42["deleteUser",{"idCliente":5},7])"));
    // The empty event name matches any event; the 2 is how many to wait for.
    const auto events = server.WaitForRealtimeEvents("", 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "addUser");
    // The first client message carried JSON inside a string, and the record keeps it as a string.
    // The second carried an object and a number, which are recorded as such.
    EXPECT_EQ(events[0].args, Json::array({R"({"idCliente":5})"}));
    EXPECT_EQ(events[0].socketId, client.SocketId());
    EXPECT_EQ(events[1].args, Json::parse(R"([{"idCliente":5},7])"));
    EXPECT_EQ(server.RealtimeEvents("deleteUser").size(), 1u);

    // The result is the number of sockets reached: 1 for the connected client, 0 below for an id
    // that nobody has.
    EXPECT_EQ(server.EmitRealtime("captureCommand", Json::array({R"({"command":"ruletaPorTiempo","data":""})"})), 1);
    EXPECT_EQ(client.Poll(), R"(42["captureCommand","{\"command\":\"ruletaPorTiempo\",\"data\":\"\"}"])");
    EXPECT_EQ(server.EmitRealtime("login", Json::array({1}), "no-such-socket"), 0);

    server.StopRealtime();
    EXPECT_TRUE(server.RealtimeClients().empty());
    // A client opened while realtime is stopped must fail, whereas the plain HTTP call after it
    // still gets its answer.
    PollingClient refused(server);
    EXPECT_FALSE(refused.Open());
    EXPECT_TRUE(PostForm(server, "loginApp", "").answered) << "HTTP keeps answering while realtime is stopped";

    server.RestartRealtime();
    PollingClient again(server);
    EXPECT_TRUE(again.Open());
    const auto log = server.RealtimeConnections();
    // Guards the index below. Entry 1 must be the first client's disconnect, which StopRealtime
    // caused, since that client never left by itself.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1].kind, "disconnect");
    EXPECT_EQ(log[1].socketId, client.SocketId());
}

TEST_F(StandInTest, PauseFreezesTheProcessAndStopLeavesNoProcess) {
    server.Pause();
    // A frozen process can't answer, so the call has to run into its limit of 300 ms. After Resume
    // the server must work as before.
    EXPECT_FALSE(server.Fetch("POST", "/server/public/api/loginApp", "", {}, {}, 300ms).answered);
    server.Resume();
    EXPECT_TRUE(PostForm(server, "loginApp", "").answered);

    // Noted before Stop, so that the process can still be looked up afterwards.
    const pid_t pid = server.Pid();
    server.Pause();  // Stop must also end a frozen server
    server.Stop();
    EXPECT_FALSE(server.Running());
    // Signal 0 sends nothing and just tests whether the process exists. A child that has ended but
    // was not waited for still counts as existing, so Stop must have collected it too.
    EXPECT_NE(kill(pid, 0), 0) << "the node process outlived Stop()";
}

// A server that never says it is listening must fail the test at the limit, not hang it, and leave no
// process behind.
TEST(StandInStart, GivesUpAtTheLimitAndLeavesNoProcess) {
    const auto dir = std::filesystem::temp_directory_path() / ("standin-silent-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "silent-node";
    const auto pidFile = dir / "pid";
    // The shell writes its own process id and then exec turns it into sleep under the same id, so
    // the file names the very process that might be left over. It prints nothing and would last 60
    // seconds, far beyond the start limit.
    std::ofstream(script) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 60\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Makes the fixture run this script in place of node. It must be set before Start, which
    // launches the program.
    setenv("KARUVEL_NODE", script.c_str(), 1);

    StandInServer server;
    StandInServer::Options options;
    options.startLimit = 500ms;
    // Starts as true, so that the false checked below must have come from Start.
    bool started = true;
    const auto before = std::chrono::steady_clock::now();
    // Start reports its own test failure. The macro catches it and demands this text, so the
    // expected failure doesn't fail this test.
    EXPECT_NONFATAL_FAILURE(started = server.Start(options), "not listening after 500 ms");
    // Removed before the first check that could end the test early, or later tests would start the
    // silent script instead of node.
    unsetenv("KARUVEL_NODE");
    EXPECT_FALSE(started);
    // Ten times the limit leaves room for a slow machine, yet is far less than the script's 60
    // seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    EXPECT_FALSE(server.Running());
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    // The id stays 0 if the file can't be read, and kill with 0 addresses the test's own process
    // group and would succeed, so the check after this one would mislead.
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the silent server outlived the failed start";
    std::filesystem::remove_all(dir);
}

TEST_F(StandInTest, ControlCallsReportAServerThatDied) {
    // Ends the process behind the fixture's back, without going through Stop. The short sleep then
    // gives the death time to take effect.
    kill(server.Pid(), SIGKILL);
    std::this_thread::sleep_for(100ms);
    std::vector<StandInRequest> got;
    // The wait must notice the dead process and report it as a test failure, which the macro
    // catches here, and still return an empty list to its caller.
    EXPECT_NONFATAL_FAILURE(got = server.WaitForRequests("loginApp", 1), "the server has exited");
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(server.Running());
}

}  // namespace
}  // namespace engine::test

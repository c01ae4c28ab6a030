#pragma once
// The stand-in game server (tests/standin-server, Node.js) as a test fixture: starts it on a free loopback port,
// scripts its endpoints, reads what it received over HTTP and Socket.IO, drives its realtime side, and
// stops it when the fixture goes away (the child also dies with the test process, so no node process
// outlives a crashed test).
//
//   StandInServer server;
//   ASSERT_TRUE(server.Start());
//   server.Script("loginApp", {StandInReply::Refuse("errorcodigo"), StandInReply::Drop()});
//   ... run the client against server.BaseUrl() ...
//   auto calls = server.Requests("loginApp");
//   EXPECT_EQ(calls[0].Field("usuario"), "ana");
//
// Control calls that fail add a GoogleTest failure and return an empty result; none throws.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace engine::test {

using Json = nlohmann::ordered_json;
using NameValues = std::vector<std::pair<std::string, std::string>>;

// One scripted step for an endpoint. A request plays any delays in front of it, then one reply.
struct StandInReply {
    Json step;

    // {"response":"1","data":data}
    static StandInReply Ok(Json data = Json::object());
    // {"response":"0","error":code,"data":data}
    static StandInReply Refuse(std::string_view code, Json data = Json::object());
    // Any JSON value as the whole body (for envelopes with unusual shapes).
    static StandInReply Envelope(Json body);
    // A raw body: empty, blank or not JSON.
    static StandInReply Body(std::string_view body, int status = 200);
    static StandInReply Empty() { return Body(""); }
    static StandInReply Blank() { return Body(" \r\n\t "); }
    static StandInReply HttpError(int status, std::string_view body = "");
    // Closes the connection without a reply; the work is not done (a demo play is not remembered).
    static StandInReply Drop();
    // Does the work, then closes the connection without a reply (the answer is lost on the way back).
    static StandInReply RecordThenDrop();
    // In demo mode: the server keeps {"response":"1","data":data} as its reply under the request's
    // "refMaq" (the lost-play checks find it), then closes the connection without a reply. Scripted
    // Ok replies to "addJugada" and "addJugadaDoblado" are kept the same way.
    static StandInReply RecordThenDrop(Json data);
    // Waits before whatever comes next for the same request.
    static StandInReply Delay(std::chrono::milliseconds ms);
    // Whatever the server would answer unscripted (the demo reply, or {"response":"1","data":{}}).
    static StandInReply Default();
};

struct StandInFile {
    std::string name;
    std::string filename;
    std::string contentType;
    std::size_t size = 0;
    std::string bytes;
};

// One HTTP request as the stand-in received it.
struct StandInRequest {
    int64_t seq = 0;
    int64_t timeMs = 0;  // Unix time in milliseconds
    std::string method;
    std::string path;
    std::string endpoint;  // "loginApp", or "getImage" for image requests
    NameValues query;
    NameValues headers;  // in the order sent, names as sent
    std::string contentType;
    NameValues fields;  // form fields in the order sent, repeats kept
    std::vector<StandInFile> files;
    std::string body;
    std::string imageName;  // decoded name of a getImage request
    // "replied", "dropped", "recordedThenDropped"
    std::string outcome;

    // First value of a field or header (headers case-insensitive); nullopt when absent.
    std::optional<std::string> Field(std::string_view name) const;
    std::vector<std::string> FieldAll(std::string_view name) const;
    std::vector<std::string> FieldNames() const;
    std::optional<std::string> Header(std::string_view name) const;
};

struct RealtimeEvent {
    std::string event;
    Json args;  // array of the received arguments
    std::string socketId;
    int64_t timeMs = 0;
};

struct RealtimeConnection {
    std::string kind;  // "connect" or "disconnect"
    std::string socketId;
    std::string reason;  // for disconnects, as Socket.IO names it ("transport close", ...)
    int64_t timeMs = 0;
};

// What a plain HTTP call to the stand-in got back. answered is false when the connection failed or was
// dropped before a reply.
struct HttpReply {
    bool answered = false;
    long status = 0;
    std::string body;
    NameValues headers;
    std::string error;
};

class StandInServer {
public:
    struct Options {
        bool demo = false;
        std::string imagesDir;  // served by getImage; empty for none
        // Engine.IO heartbeat the server announces in its handshake; 0 keeps the library defaults
        // (25 s and 20 s). Shorten them to test ping time-out detection quickly.
        int pingIntervalMs = 0;
        int pingTimeoutMs = 0;
        std::chrono::milliseconds startLimit{15000};
        bool verbose = false;  // the server logs what it does on stderr
        int port = 0;          // 0: a free port
        // The demo's records and the request log are kept in this file and read back at start, so a
        // server started again on it goes on where it stopped; empty: kept in memory only.
        std::string stateFile;
    };

    StandInServer() = default;
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Starts node; false (with a test failure saying why) if it is not listening within the limit.
    bool Start();
    bool Start(const Options& options);
    void Stop();
    // Ends the server as a crash would (SIGKILL, no goodbye on any connection).
    void Kill();
    // Starts the server again with the options of the last Start, on the port it had (killing it first
    // when it still runs). With a state file it keeps its records and request log.
    bool Restart();
    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    int Port() const { return m_port; }
    std::string BaseUrl() const;      // "http://127.0.0.1:<port>"
    std::string ApiUrl() const;       // BaseUrl() + "/server/public/api/"
    std::string RealtimeUrl() const;  // the Socket.IO address (same port)

    // Appends steps to the endpoint's script; an endpoint without steps answers the default.
    void Script(std::string_view endpoint, std::initializer_list<StandInReply> replies);
    void Script(std::string_view endpoint, const std::vector<StandInReply>& replies);
    void ClearScripts();
    void SetDemo(bool on);

    std::vector<StandInRequest> Requests(std::string_view endpoint = {});
    void ClearRequests();
    // Polls until the endpoint has at least count requests or the limit passes (then a test failure).
    std::vector<StandInRequest> WaitForRequests(std::string_view endpoint, std::size_t count,
                                                std::chrono::milliseconds limit = std::chrono::seconds(10));

    std::vector<RealtimeEvent> RealtimeEvents(std::string_view event = {});
    void ClearRealtimeEvents();
    std::vector<RealtimeEvent> WaitForRealtimeEvents(std::string_view event, std::size_t count,
                                                     std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Socket ids of the connected clients.
    std::vector<std::string> RealtimeClients();
    std::vector<RealtimeConnection> RealtimeConnections();
    bool WaitForRealtimeClients(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Emits to every client, or to one socket id; args is a JSON array of the arguments. Returns how
    // many clients it went to.
    int EmitRealtime(std::string_view event, const Json& args, std::string_view socketId = {});
    // Cuts every realtime connection without a goodbye and refuses new ones; HTTP keeps answering.
    void StopRealtime();
    void RestartRealtime();
    // The realtime side stops reading and writing (pings go unanswered) without freezing HTTP.
    void MuteRealtime(bool muted);
    // Freezes the whole server process (SIGSTOP) and thaws it (SIGCONT).
    void Pause();
    void Resume();

    // A plain HTTP call to the stand-in (no retries, headers sent in the order given), for tests that
    // need the raw wire.
    HttpReply Fetch(std::string_view method, std::string_view path, std::string_view body = {},
                    std::string_view contentType = {}, const NameValues& headers = {},
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    // A raw control call: GET when body is null, else POST with the JSON body. Fails the test on error.
    std::optional<Json> Control(std::string_view command, const Json& body = nullptr);

private:
    bool Fail(const std::string& message);

    Options m_options;
    int m_lastPort{0};
    pid_t m_pid{-1};
    int m_stdinFd{-1};
    int m_stdoutFd{-1};
    int m_port{0};
    bool m_paused{false};
    bool m_controlOk{true};
};

}  // namespace engine::test

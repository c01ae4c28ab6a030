#include "support/StandInServer.h"

#include <gtest/gtest.h>
#include <curl/curl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <regex>
#include <thread>

#ifndef KARUVEL_STANDIN_SERVER_DIR
#error "KARUVEL_STANDIN_SERVER_DIR must name tests/standin-server"
#endif

namespace engine::test {

namespace {

using Clock = std::chrono::steady_clock;

// The node binary, looked up before fork so the child only has to exec.
std::string FindNode() {
    // An explicit path is returned without a check; if it cannot be run, the exec in the child
    // fails and Start reports the early exit.
    if (const char* explicitNode = std::getenv("KARUVEL_NODE"); explicitNode && *explicitNode) return explicitNode;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // For "/a::/b" this tries /a/node, skips the empty entry and tries /b/node. The last entry
    // sets start to one past the size, which ends the loop.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/node";
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a linked directory counts as one.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DecodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) continue;  // padding; the server writes canonical Base64
        // Each character adds six bits and a byte leaves once eight are waiting. "TWE=" gives 19,
        // 22 and 4: after 12 bits 'M' comes out with 4 left, after 10 bits 'a' comes out with 2
        // left, and those are dropped. Older bits stay higher up in the buffer, so the mask is
        // needed.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A missing member and one of another type both read as empty text, so callers need no checks of
// their own.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Missing or non-numeric members read as 0, and a fraction loses its decimals.
int64_t Int(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int64_t>() : 0;
}

// Names and values come as an array of two-string arrays, not as an object, which keeps their
// order and repeated names. Elements of any other shape are skipped.
NameValues Pairs(const Json& j, const char* key) {
    NameValues out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& pair : *it) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
            out.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    return out;
}

// Goes through the lenient readers above, so a record that lacks a member leaves that field empty
// or zero instead of throwing.
StandInRequest ParseRequest(const Json& j) {
    StandInRequest r;
    r.seq = Int(j, "seq");
    r.timeMs = Int(j, "time");
    r.method = Str(j, "method");
    r.path = Str(j, "path");
    r.endpoint = Str(j, "endpoint");
    r.query = Pairs(j, "query");
    r.headers = Pairs(j, "headers");
    r.contentType = Str(j, "contentType");
    r.fields = Pairs(j, "fields");
    r.body = Str(j, "body");
    r.imageName = Str(j, "imageName");
    r.outcome = Str(j, "outcome");
    if (auto files = j.find("files"); files != j.end() && files->is_array()) {
        for (const auto& f : *files) {
            StandInFile file;
            file.name = Str(f, "name");
            file.filename = Str(f, "filename");
            file.contentType = Str(f, "contentType");
            // The size is the server's own figure, separate from the length of the decoded bytes.
            file.size = static_cast<std::size_t>(Int(f, "size"));
            file.bytes = DecodeBase64(Str(f, "base64"));
            r.files.push_back(std::move(file));
        }
    }
    return r;
}

// Real-time polling for tests whose other side runs on its own threads or process.
// Stops early once a control call has failed: that failure is already reported, and repeating it until
// the limit would only bury it.
template <typename Fetch>
auto PollForCount(Fetch fetch, std::size_t count, std::chrono::milliseconds limit, const bool& controlOk) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Fetching before looking at the deadline means even a zero limit gets one try. The fetch
        // may change controlOk, which is why that is taken by reference.
        auto got = fetch();
        if (got.size() >= count || !controlOk || Clock::now() >= deadline) return got;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The order of the replies is kept in the array sent to the server.
Json StepsJson(const std::vector<StandInReply>& replies) {
    Json steps = Json::array();
    for (const auto& reply : replies) steps.push_back(reply.step);
    return steps;
}

}  // namespace

// ---- replies -----------------------------------------------------------------------------------------

StandInReply StandInReply::Ok(Json data) { return Envelope(Json{{"response", "1"}, {"data", std::move(data)}}); }

// Has the same envelope as Ok, but with response "0" and the code under "error".
StandInReply StandInReply::Refuse(std::string_view code, Json data) {
    return Envelope(Json{{"response", "0"}, {"error", std::string(code)}, {"data", std::move(data)}});
}

StandInReply StandInReply::Envelope(Json body) { return {Json{{"kind", "json"}, {"value", std::move(body)}}}; }

StandInReply StandInReply::Body(std::string_view body, int status) {
    return {Json{{"kind", "body"}, {"body", std::string(body)}, {"status", status}}};
}

// Carries the same members as Body; only the kind tells the server which of the two is meant.
StandInReply StandInReply::HttpError(int status, std::string_view body) {
    return {Json{{"kind", "status"}, {"status", status}, {"body", std::string(body)}}};
}

StandInReply StandInReply::Drop() { return {Json{{"kind", "drop"}}}; }

StandInReply StandInReply::RecordThenDrop() { return {Json{{"kind", "recordThenDrop"}}}; }

// Unlike the form without data, this one also sends a success envelope as the step's value.
StandInReply StandInReply::RecordThenDrop(Json data) {
    return {Json{{"kind", "recordThenDrop"}, {"value", Json{{"response", "1"}, {"data", std::move(data)}}}}};
}

StandInReply StandInReply::Delay(std::chrono::milliseconds ms) { return {Json{{"kind", "delay"}, {"ms", ms.count()}}}; }

StandInReply StandInReply::Default() { return {Json{{"kind", "default"}}}; }

// ---- records -----------------------------------------------------------------------------------------

std::optional<std::string> StandInRequest::Field(std::string_view name) const {
    // The first value wins when a name repeats; FieldAll gives them all. A field sent empty
    // returns an empty string, while an absent one returns nullopt.
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

std::vector<std::string> StandInRequest::FieldAll(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : fields)
        if (n == name) out.push_back(v);
    return out;
}

std::vector<std::string> StandInRequest::FieldNames() const {
    std::vector<std::string> out;
    for (const auto& field : fields) out.push_back(field.first);
    return out;
}

std::optional<std::string> StandInRequest::Header(std::string_view name) const {
    // HTTP header names ignore case, so "content-type" finds "Content-Type".
    for (const auto& [n, v] : headers)
        if (EqualsNoCase(n, name)) return v;
    return std::nullopt;
}

// ---- process -----------------------------------------------------------------------------------------

StandInServer::~StandInServer() { Stop(); }

// Returns false so that a bool method can record the failure and leave in one statement.
bool StandInServer::Fail(const std::string& message) {
    ADD_FAILURE() << "stand-in server: " << message;
    return false;
}

bool StandInServer::Start() { return Start(Options{}); }

bool StandInServer::Start(const Options& options) {
    // A second start would overwrite the pid and pipe ends of the child already running, and
    // nothing could then stop it.
    if (Running()) return Fail("Start() called twice");
    const std::string dir = KARUVEL_STANDIN_SERVER_DIR;
    if (!IsDirectory(dir + "/node_modules/socket.io"))
        return Fail(dir + "/node_modules is missing: run scripts/install-deps.sh (npm ci in tests/standin-server)");
    const std::string node = FindNode();
    if (node.empty()) return Fail("node is not on PATH (set KARUVEL_NODE to its path)");

    // Kept for Restart, which starts again with the same options.
    m_options = options;
    // The server is told to exit when its stdin closes. This process holds the write end in
    // m_stdinFd, so that end must stay open for as long as the server is wanted.
    std::vector<std::string> args = {node, dir + "/server.js", "--port", std::to_string(options.port),
                                     "--exit-on-stdin-close"};
    if (options.demo) args.push_back("--demo");
    if (!options.stateFile.empty()) args.insert(args.end(), {"--state", options.stateFile});
    if (options.verbose) args.push_back("--verbose");
    if (!options.imagesDir.empty()) args.insert(args.end(), {"--images", options.imagesDir});
    if (options.pingIntervalMs > 0)
        args.insert(args.end(), {"--ping-interval", std::to_string(options.pingIntervalMs)});
    if (options.pingTimeoutMs > 0) args.insert(args.end(), {"--ping-timeout", std::to_string(options.pingTimeoutMs)});
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // exec.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int inPipe[2];
    int outPipe[2];
    // O_CLOEXEC keeps these descriptors out of other programs the test process may start, where a
    // stray copy would hold the pipe open. The copies dup2 makes in the child do not carry the
    // flag and survive the exec.
    if (pipe2(inPipe, O_CLOEXEC) != 0) return Fail(std::string("pipe: ") + std::strerror(errno));
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        close(inPipe[0]);
        close(inPipe[1]);
        return Fail(std::string("pipe: ") + std::strerror(errno));
    }
    // Read before the fork so the child can tell whether its parent is still the same process.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) close(fd);
        return Fail(std::string("fork: ") + std::strerror(errno));
    }
    // Arguments were prepared before the fork because another thread may have held the allocator's
    // lock at that moment, so the child allocates nothing. The death signal is tied to the thread
    // that forked, so that thread has to outlive the server.
    if (pid == 0) {
        // The child dies with the test process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would come; the changed parent
        // pid shows it.
        if (getppid() != parent) _exit(127);
        dup2(inPipe[0], STDIN_FILENO);
        // Only stdin and stdout are redirected. stderr is inherited, so the server's complaints
        // appear in the test's own output.
        dup2(outPipe[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        const char msg[] = "stand-in server: exec of node failed\n";
        [[maybe_unused]] auto ignored = write(STDERR_FILENO, msg, sizeof msg - 1);
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // The child's ends are closed here. While this process held outPipe[1], the read below could
    // never see the end of the child's output.
    close(inPipe[0]);
    close(outPipe[1]);
    m_pid = pid;
    m_stdinFd = inPipe[1];
    m_stdoutFd = outPipe[0];

    // Wait for "LISTENING <port>" with a hard limit: a server that never comes up is a test error,
    // not a hang.
    const auto deadline = Clock::now() + options.startLimit;
    std::string out;
    // The newline after the digits is required because a read may stop mid-number: "LISTENING 41"
    // followed by "234\n" must give 41234, not 41.
    static const std::regex listening(R"((?:^|\n)LISTENING (\d+)\n)");
    for (;;) {
        std::smatch m;
        if (std::regex_search(out, m, listening)) {
            // The port is taken from the server's own line rather than from the options.
            // m_lastPort outlives Stop, which clears m_port, so Restart can ask for it again.
            m_port = std::stoi(m[1].str());
            m_lastPort = m_port;
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            Stop();
            return Fail("not listening after " + std::to_string(options.startLimit.count()) + " ms");
        }
        pollfd pfd{m_stdoutFd, POLLIN, 0};
        // Waits at most 200 ms at a time, so the deadline is looked at again even when the child
        // prints nothing.
        const int ready = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 200)));
        if (ready < 0 && errno != EINTR) {
            Stop();
            return Fail(std::string("poll: ") + std::strerror(errno));
        }
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t n = read(m_stdoutFd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Reached on end of output or a read error other than an interrupt, and taken as the
        // child's exit. The status is the raw wait status, so exit code 127 from a failed exec
        // shows as 32512.
        int status = 0;
        waitpid(m_pid, &status, 0);
        // Cleared before Stop so that it sends no signals to a pid already reaped and just closes
        // the pipe ends.
        m_pid = -1;
        Stop();
        return Fail("exited before listening (status " + std::to_string(status) + "); see its stderr above");
    }
}

void StandInServer::Stop() {
    if (m_pid > 0) {
        // A stopped process does not act on SIGTERM until it is continued, so a paused server
        // would otherwise use up the whole three seconds.
        if (m_paused) kill(m_pid, SIGCONT);
        m_paused = false;
        kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        bool reaped = false;
        while (Clock::now() < deadline) {
            // Polls every 10 ms without blocking, so a server that exits promptly costs little and
            // one that ignores SIGTERM is noticed.
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                reaped = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped) {
            kill(m_pid, SIGKILL);
            // SIGKILL cannot be ignored, so this wait may block; it also keeps the child from
            // staying behind as a zombie.
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    // Runs even without a child, because Kill and the failure paths of Start come here after
    // clearing m_pid. Setting each descriptor to -1 lets Stop be called again without closing a
    // number reused elsewhere.
    for (int* fd : {&m_stdinFd, &m_stdoutFd}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    m_port = 0;
}

void StandInServer::Kill() {
    if (m_pid > 0) {
        // SIGKILL also ends a stopped process, so no SIGCONT is needed, and the server gets no
        // chance to close its connections in an orderly way.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_paused = false;
    }
    Stop();
}

bool StandInServer::Restart() {
    // The same port is asked for again, so addresses already handed to the code under test stay
    // valid. A running server is killed, not asked to end.
    const int port = m_lastPort;
    if (Running()) Kill();
    Options options = m_options;
    options.port = port;
    return Start(options);
}

void StandInServer::Pause() {
    // The process is frozen, not closed: its sockets stay open but nothing is answered. The flag
    // is set only if the signal was sent, and Control refuses to call while it is set.
    if (m_pid > 0 && kill(m_pid, SIGSTOP) == 0) m_paused = true;
}

void StandInServer::Resume() {
    if (m_pid > 0 && kill(m_pid, SIGCONT) == 0) m_paused = false;
}

// Uses the current port, which is 0 after Stop, so an address should be taken while the server
// runs.
std::string StandInServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::string StandInServer::ApiUrl() const { return BaseUrl() + "/server/public/api/"; }

std::string StandInServer::RealtimeUrl() const { return BaseUrl(); }

// ---- control -----------------------------------------------------------------------------------------

HttpReply StandInServer::Fetch(std::string_view method, std::string_view path, std::string_view body,
                               std::string_view contentType, const NameValues& headers,
                               std::chrono::milliseconds limit) const {
    static std::once_flag curlReady;
    // Global setup has to happen once before any handle is made, and call_once keeps that true
    // when several threads fetch at the same time.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "curl_easy_init failed";
        return reply;
    }
    const std::string url = BaseUrl() + std::string(path);
    const std::string verb(method);
    // curl does not copy what POSTFIELDS points to, so this string has to live until the transfer
    // is done.
    const std::string payload(body);
    curl_slist* list = nullptr;
    // An empty Expect keeps curl from waiting for "100 Continue" on larger bodies.
    list = curl_slist_append(list, "Expect:");
    if (!contentType.empty()) list = curl_slist_append(list, ("Content-Type: " + std::string(contentType)).c_str());
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Without this, curl may use signals for timeouts, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
    if (verb == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // CUSTOMREQUEST sets just the verb, so PUT or DELETE goes out with the body given by
        // POSTFIELDS. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
    }
    using Sink = size_t (*)(char*, size_t, size_t, void*);
    // Handing back any count other than the bytes received would make curl abort the transfer. The
    // sinks capture nothing, which is what lets them convert to the plain function pointers curl
    // calls.
    Sink bodySink = [](char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    };
    Sink headerSink = [](char* data, size_t size, size_t count, void* out) {
        std::string_view line(data, size * count);
        // Splits at the first colon, so "X-A: b:c" gives "X-A" and "b:c". The status line and the
        // blank line at the end have no colon and are left out.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            auto value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
            static_cast<NameValues*>(out)->emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        return size * count;
    };
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, bodySink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerSink);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    const CURLcode code = curl_easy_perform(curl);
    // Answered means a complete HTTP exchange, whatever its status: a 500 counts as answered,
    // while a refused connection or a timeout does not.
    if (code == CURLE_OK) {
        reply.answered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        reply.error = curl_easy_strerror(code);
    }
    // Freed only after the transfer, because curl uses the list without copying it.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return reply;
}

std::optional<Json> StandInServer::Control(std::string_view command, const Json& body) {
    const std::string what = "control call \"" + std::string(command) + "\"";
    // Starts as failed and turns true only on the last lines, so every early return leaves the
    // failure visible to the polling calls.
    m_controlOk = false;
    if (!Running()) {
        Fail(what + " while the server is not running");
        return std::nullopt;
    }
    // A frozen server would not answer, and the call would just run into its time limit.
    if (m_paused) {
        Fail(what + " while the server is paused");
        return std::nullopt;
    }
    const std::string path = "/__control/" + std::string(command);
    // A null body means GET. Commands without arguments therefore pass an empty object when they
    // need a POST.
    const HttpReply reply = body.is_null() ? Fetch("GET", path) : Fetch("POST", path, body.dump(), "application/json");
    if (!reply.answered) {
        int status = 0;
        // Tells a dead server from a slow one without blocking. If it has exited, this call also
        // reaps it, so m_pid is cleared before Stop can signal it.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            Stop();
            Fail(what + ": the server has exited (status " + std::to_string(status) + "); see its stderr above");
        } else {
            Fail(what + " failed: " + reply.error);
        }
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; malformed text yields a discarded value,
    // tested together with the status.
    Json json = Json::parse(reply.body, nullptr, false);
    if (reply.status != 200 || json.is_discarded()) {
        Fail(what + " answered " + std::to_string(reply.status) + ": " + reply.body);
        return std::nullopt;
    }
    m_controlOk = true;
    return json;
}

void StandInServer::Script(std::string_view endpoint, std::initializer_list<StandInReply> replies) {
    Script(endpoint, std::vector<StandInReply>(replies));
}

void StandInServer::Script(std::string_view endpoint, const std::vector<StandInReply>& replies) {
    // The result is dropped because Control has already recorded any failure in the test.
    Control("script", Json{{"endpoint", std::string(endpoint)}, {"replies", StepsJson(replies)}});
}

void StandInServer::ClearScripts() { Control("scripts/clear", Json::object()); }

void StandInServer::SetDemo(bool on) { Control("demo", Json{{"on", on}}); }

// An empty endpoint asks for all requests. A failed call returns an empty list too, so m_controlOk
// is what tells it from a server that has received nothing.
std::vector<StandInRequest> StandInServer::Requests(std::string_view endpoint) {
    std::vector<StandInRequest> out;
    const auto reply =
        endpoint.empty() ? Control("requests") : Control("requests", Json{{"endpoint", std::string(endpoint)}});
    if (!reply) return out;
    for (const auto& r : (*reply)["requests"]) out.push_back(ParseRequest(r));
    return out;
}

void StandInServer::ClearRequests() { Control("requests/clear", Json::object()); }

std::vector<StandInRequest> StandInServer::WaitForRequests(std::string_view endpoint, std::size_t count,
                                                           std::chrono::milliseconds limit) {
    // m_controlOk is passed as the live member, which each Requests call updates through Control.
    auto got = PollForCount([&] { return Requests(endpoint); }, count, limit, m_controlOk);
    // A shortfall after a failed control call is not reported again. The short list is still
    // returned, so callers need to check its size before indexing.
    if (got.size() < count && m_controlOk)
        Fail("expected " + std::to_string(count) + " requests to \"" + std::string(endpoint) + "\", got " +
             std::to_string(got.size()));
    return got;
}

std::vector<RealtimeEvent> StandInServer::RealtimeEvents(std::string_view event) {
    std::vector<RealtimeEvent> out;
    const auto reply =
        event.empty() ? Control("realtime/events") : Control("realtime/events", Json{{"event", std::string(event)}});
    if (!reply) return out;
    for (const auto& e : (*reply)["events"])
        out.push_back({Str(e, "event"), e.value("args", Json::array()), Str(e, "socketId"), Int(e, "time")});
    return out;
}

void StandInServer::ClearRealtimeEvents() { Control("realtime/events/clear", Json::object()); }

std::vector<RealtimeEvent> StandInServer::WaitForRealtimeEvents(std::string_view event, std::size_t count,
                                                                std::chrono::milliseconds limit) {
    // Follows the same pattern as WaitForRequests: more events than asked for are returned as
    // well, and too few add a failure.
    auto got = PollForCount([&] { return RealtimeEvents(event); }, count, limit, m_controlOk);
    if (got.size() < count && m_controlOk)
        Fail("expected " + std::to_string(count) + " realtime events \"" + std::string(event) + "\", got " +
             std::to_string(got.size()));
    return got;
}

std::vector<std::string> StandInServer::RealtimeClients() {
    std::vector<std::string> out;
    // The same control command serves RealtimeConnections; this reads its "clients" member and
    // that one its "connections".
    if (const auto reply = Control("realtime/clients"))
        for (const auto& c : (*reply)["clients"]) out.push_back(Str(c, "id"));
    return out;
}

std::vector<RealtimeConnection> StandInServer::RealtimeConnections() {
    std::vector<RealtimeConnection> out;
    if (const auto reply = Control("realtime/clients"))
        for (const auto& c : (*reply)["connections"])
            out.push_back({Str(c, "kind"), Str(c, "socketId"), Str(c, "reason"), Int(c, "time")});
    return out;
}

bool StandInServer::WaitForRealtimeClients(std::size_t count, std::chrono::milliseconds limit) {
    const auto got = PollForCount([&] { return RealtimeClients(); }, count, limit, m_controlOk).size();
    // Having more clients than asked for is a success, and a count of zero succeeds on the first
    // look.
    if (got >= count) return true;
    if (!m_controlOk) return false;
    return Fail("expected " + std::to_string(count) + " realtime clients, got " + std::to_string(got));
}

int StandInServer::EmitRealtime(std::string_view event, const Json& args, std::string_view socketId) {
    // A value that is not an array becomes the single argument: "x" is sent as ["x"]. An array is
    // taken as the argument list, so one array argument has to be wrapped, as in [[1,2]].
    Json body{{"event", std::string(event)}, {"args", args.is_array() ? args : Json::array({args})}};
    if (!socketId.empty()) body["socketId"] = std::string(socketId);
    const auto reply = Control("realtime/emit", body);
    // Zero stands both for an event that reached nobody and for a failed call, and the latter has
    // also recorded a test failure.
    return reply ? reply->value("delivered", 0) : 0;
}

// Sent over the HTTP control path, so the server process itself must still be running and not
// paused, as it must for RestartRealtime.
void StandInServer::StopRealtime() { Control("realtime/stop", Json::object()); }

void StandInServer::RestartRealtime() { Control("realtime/restart", Json::object()); }

void StandInServer::MuteRealtime(bool muted) { Control("realtime/mute", Json{{"muted", muted}}); }

}  // namespace engine::test

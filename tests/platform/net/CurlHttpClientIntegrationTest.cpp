// The real client against real servers on loopback: cpp-httplib for HTTP and HTTPS, and a raw socket
// server where the exact bytes on the wire matter (header order) or the server must misbehave (stall).
#include <httplib.h>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/media/ImageCodec.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "platform/threads/Workers.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using namespace engine::net;
namespace fs = std::filesystem;

// Drives the client as the frame loop would, without frame waits; fails the test at the limit.
bool RunUntil(CurlHttpClient& client, const std::function<bool()>& done, double seconds = 10) {
    // A steady clock keeps the limit unaffected by changes to the system's wall time.
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the limit, so a result delivered in the last pass still
    // counts as success.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        // Wait, drain and poll run in this order so that a picture decoded during the wait is
        // drained from the dispatcher and handed to its callback by the poll in the same pass.
        client.Wait(20);
        engine::MainThreadDispatcher::Instance().Drain();  // decoded pictures come back through it
        client.Poll();
    }
    return true;
}

// Turns the callback interface into a blocking call: the callback fills the local result while
// RunUntil drives the client. On a timeout the failure is recorded without ending the test, and a
// network error stands in for the answer, so the caller's checks run on a real value instead of an
// empty optional.
HttpResponse Fetch(CurlHttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    client.Start(std::move(request), [&](HttpResponse r) { result = std::move(r); });
    EXPECT_TRUE(RunUntil(client, [&] { return result.has_value(); })) << "no answer in time";
    return result.value_or(HttpResponse::Network("test: no answer"));
}

// One connection: records the request's bytes, then answers "ok" or, stalling, never answers.
class RawServer {
public:
    // Stall still accepts the connection and reads the whole request; it then holds the connection
    // open without a reply until the destructor runs.
    enum class Mode { Answer, Stall };
    // The port in the zeroed address is 0, so the kernel picks a free one and getsockname reads it
    // back. The thread starts last, once the socket listens and the port is known; a client may
    // connect before accept runs, as the backlog holds it.
    explicit RawServer(Mode mode) : m_mode(mode) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listen, 4) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "raw server cannot listen";
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        // The flag ends the stall loop, and the shutdown wakes an accept that no client has
        // answered. Without both, the join could wait forever.
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        // The socket is closed after the join, so the thread cannot be using the descriptor when
        // its number becomes free for reuse.
        m_thread.join();
        ::close(m_listen);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Returns a copy taken under the lock. Serve stores the bytes before it replies, so a test
    // that has its answer sees the complete request here.
    std::string Received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    // Runs on the server's own thread and handles a single connection; a second client would be
    // left waiting in the backlog.
    void Serve() {
        int connection = ::accept(m_listen, nullptr, nullptr);
        if (connection < 0) return;
        std::string data;
        char buffer[4096];
        // The largest size_t means the request's length is not known yet, so the loop keeps
        // reading until the end of the headers has been found.
        std::size_t expected = std::string::npos;
        while (data.size() < expected) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            // The search covers everything received so far, since the blank line may be split
            // between two reads. The second condition makes the length be worked out once.
            if (auto end = data.find("\r\n\r\n"); end != std::string::npos && expected == std::string::npos) {
                std::size_t length = 0;
                // A match past the end of the headers belongs to the body and is ignored. The 16
                // skips the text "Content-Length: " itself; without that header the body counts as
                // empty.
                if (auto at = data.find("Content-Length: "); at != std::string::npos && at < end)
                    length = std::stoul(data.substr(at + 16));
                // The 4 is the blank line's own "\r\n\r\n". With the headers ending at offset 120
                // and a body of 30 bytes, reading stops at 154.
                expected = end + 4 + length;
            }
        }
        {
            // Published before the reply is sent: in the other order a test could receive its
            // answer and read an empty record.
            std::lock_guard lock(m_mutex);
            m_received = data;
        }
        if (m_mode == Mode::Answer) {
            // MSG_NOSIGNAL makes a send to a client that has already gone return an error; the
            // default would be a SIGPIPE that ends the test process.
            std::string_view reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        } else {
            while (!m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(connection);
    }

    Mode m_mode;
    int m_listen{-1};
    int m_port{0};
    // Atomic because the destructor writes it while the server thread reads it in the stall loop.
    std::atomic<bool> m_stop{false};
    // Guards m_received, which the server thread writes and the test thread reads.
    std::mutex m_mutex;
    std::string m_received;
    std::thread m_thread;
};

// Owns a cpp-httplib server and the thread that runs its loop. The type is a parameter so that the
// plain server and the TLS one, whose constructor takes certificate and key paths, share the same
// start and stop.
template <typename Server>
class ServerThread {
public:
    template <typename... Args>
    explicit ServerThread(Args&&... args) : server(std::forward<Args>(args)...) {}
    // Binding comes first and on the caller's thread, so the port is known and connections can be
    // made by the time this returns. A failed ASSERT leaves this function alone, not the calling
    // test, and then no thread has been started.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would hang.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServerThread() {
        // stop() makes listen_after_bind return, which lets the join finish. The thread is not
        // joinable if Start was never called or could not bind.
        server.stop();
        if (thread.joinable()) thread.join();
    }
    Server server;
    int port{0};
    std::thread thread;
};

// Four bytes a pixel: 3 * 2 * 4 = 24 values. The second row holds twelve different numbers with
// partial alpha, so swapped channels, mixed-up rows or colours multiplied by alpha would show in a
// comparison.
engine::media::Image SmallPicture() {
    engine::media::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return image;
}

// Gives each test a fresh server and client. Handlers run on the server's threads, so the recorded
// request is shared with the test thread under m_mutex.
class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& server = m_http.server;
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            // This is the one handler that records its request, so an empty m_last means "/form"
            // was not reached.
            m_last = req;
            res.set_content("{\"response\":\"1\"}", "application/json");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // A redirect that carries a reply of its own, which must not be taken for the answer.
        auto moved = [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            // The target is the recording handler, so a client that followed the redirect would
            // leave a trace in m_last.
            res.set_header("Location", "/form");
            res.set_content("{\"response\":\"1\",\"data\":{\"creditoTotalNuevo\":\"500\"}}", "application/json");
        };
        server.Get("/moved", moved);
        server.Post("/moved", moved);
        // Encoded once, before the server starts, so its threads find the bytes complete and
        // merely read them.
        m_png = *engine::media::EncodePng(SmallPicture());
        server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(m_png.begin(), m_png.end()), "image/png");
        });
        server.Get("/not-a-picture",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
        // A body of the asked size, with its length declared or sent in chunks of 1000 bytes.
        server.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/json");
        });
        server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t size = std::stoul(req.matches[1]);
            // The library calls this repeatedly with the count of bytes already sent. For a size
            // of 2500 it writes 1000, 1000 and 500, then sees offset 2500 and ends the body. No
            // length is announced, so the client has to count as it receives.
            res.set_chunked_content_provider("application/json", [size](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<std::size_t>(1000, size - offset), 'x');
                // A failed write, as when the client drops the connection over its size limit,
                // returns false and ends the transfer early.
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Comes after the routes above, so no request can arrive while they are being added.
        m_http.Start();
    }
    // The settings are shared by the whole process; a stall limit, size limit or CA file left
    // behind would change the tests that follow.
    void TearDown() override { engine::Settings::Get().Reset(); }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_http.port) + path; }
    httplib::Request LastRequest() {
        std::lock_guard lock(m_mutex);
        return m_last;
    }

    ServerThread<httplib::Server> m_http;
    std::mutex m_mutex;
    httplib::Request m_last;
    engine::media::ImageBytes m_png;
    // Declared last and so destroyed first, while the server it may have open transfers with is
    // still running.
    CurlHttpClient m_client;
};

// Splits an urlencoded body into its pairs, in order, decoding percent escapes only.
std::vector<std::pair<std::string, std::string>> FormPairs(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last piece still counts: "a=1&" gives ("a", "1") and
    // ("", ""). An ordinary end puts start one past the size and stops the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        // Without an '=' this is npos, and npos + 1 wraps to 0, so the whole piece becomes both
        // name and value. A malformed pair therefore differs from the expected list instead of
        // throwing.
        std::size_t eq = pair.find('=');
        // The false keeps '+' as it is, so a space sent as '+' rather than %20 would fail the
        // comparison.
        pairs.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), false),
                           httplib::detail::decode_url(pair.substr(eq + 1), false));
        start = end + 1;
    }
    return pairs;
}

TEST_F(CurlHttpClientTest, HeadersArriveInOrderWithoutExpectAndSecretsStayOutOfTheLog) {
    RawServer raw(RawServer::Mode::Answer);
    std::vector<std::string> logged;
    // The sink and level belong to the process, so both are saved here and put back before the
    // checks, whose own output then goes the usual way. At Debug level the client's most detailed
    // lines are searched too.
    auto previousSink = engine::SetLogSink(engine::test::KeepingSink(logged));
    auto previousLevel = engine::MinLogLevel();
    engine::SetMinLogLevel(engine::LogLevel::Debug);

    HttpForm form;
    form.AddField("password", "field-secret");
    form.AddField("padding", std::string(4000, 'x'));  // large enough that libcurl would ask for 100-continue
    auto request = HttpRequest::Post(raw.Url("/api/x"), form)
                       .AddHeader("connection", "close")
                       .AddHeader("token", "Bearer header-secret")
                       .AddHeader("Version", "1.2.3")
                       .AddHeader("Game", "-1")
                       .AddHeader("Platform", "Android");
    HttpResponse response = Fetch(m_client, request);
    engine::SetLogSink(previousSink);
    engine::SetMinLogLevel(previousLevel);

    EXPECT_EQ(response.outcome, HttpOutcome::Done);
    EXPECT_EQ(response.body, "ok");
    std::string wire = raw.Received();
    std::string head = wire.substr(0, wire.find("\r\n\r\n"));
    // One unbroken string checks order, spelling, letter case and that nothing was inserted
    // between the headers. The leading line break ties the first name to the start of a line.
    EXPECT_NE(head.find("\r\nconnection: close\r\ntoken: Bearer header-secret\r\nVersion: 1.2.3\r\nGame: -1\r\n"
                        "Platform: Android\r\n"),
              std::string::npos)
        << head;
    EXPECT_EQ(head.find("Expect"), std::string::npos) << head;
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("header-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("field-secret"), std::string::npos) << line;
    }
}

TEST_F(CurlHttpClientTest, FormFieldsArriveInOrderWithRepeatsUtf8AndReservedCharacters) {
    // Each entry aims at one way encoding can go wrong: a repeated name kept in place, UTF-8,
    // separators inside a value, a blank value, and spaces and line breaks in names and values.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"user", "ñandú@example.com"},
        {"amount", "10000000"},
        {"user", "x&y=z+%20;/?#"},
        {"blank", ""},
        {"key with space", "line\r\nbreak \"quoted\" €"},
    };
    HttpForm form;
    for (const auto& [name, value] : fields) form.AddField(name, value);
    HttpResponse response = Fetch(m_client, HttpRequest::Post(Url("/form"), form));

    ASSERT_EQ(response.outcome, HttpOutcome::Done) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "{\"response\":\"1\"}");
    httplib::Request received = LastRequest();
    EXPECT_EQ(received.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(FormPairs(received.body), fields);
    // And a standard form decoder reads the same values.
    EXPECT_EQ(received.get_param_value("user", 1), "x&y=z+%20;/?#");
    EXPECT_EQ(received.get_param_value("key with space"), "line\r\nbreak \"quoted\" €");
}

TEST_F(CurlHttpClientTest, MultipartCarriesFieldsAndAFile) {
    // Holds a zero byte, a line break followed by "--" (how a multipart boundary begins) and bytes
    // that are not valid UTF-8. Treating the file as text, or ending it at the zero, would change
    // the content.
    std::vector<std::uint8_t> photo = {0xff, 0xd8, 0xff, 0, 1, '\r', '\n', '-', '-', 0xfe};
    HttpForm form;
    form.AddField("idUsuario", std::int64_t{77});
    form.AddFile("imagen", "dni ñ.jpg", "image/jpeg", photo);
    form.AddField("lado", "frente");
    HttpResponse response = Fetch(m_client, HttpRequest::Post(Url("/form"), form));

    ASSERT_EQ(response.outcome, HttpOutcome::Done) << response.error;
    httplib::Request received = LastRequest();
    // rfind from position 0 finding a match at 0 is a prefix test; the boundary after it differs
    // between requests.
    EXPECT_EQ(received.get_header_value("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_TRUE(received.has_file("imagen"));
    auto file = received.get_file_value("imagen");
    EXPECT_EQ(file.filename, "dni ñ.jpg");
    EXPECT_EQ(file.content_type, "image/jpeg");
    EXPECT_EQ(file.content, std::string(photo.begin(), photo.end()));
    // cpp-httplib keeps plain multipart fields in the same collection as files, hence the file
    // lookup for ordinary values.
    EXPECT_EQ(received.get_file_value("idUsuario").content, "77");
    EXPECT_EQ(received.get_file_value("lado").content, "frente");
}

TEST_F(CurlHttpClientTest, ErrorStatusCarriesStatusLineAndBody) {
    HttpResponse response = Fetch(m_client, HttpRequest::Get(Url("/broken")));
    EXPECT_EQ(response.outcome, HttpOutcome::HttpError);
    EXPECT_EQ(response.status, 500);
    // The error is the status line itself, while the body stays available apart from it.
    EXPECT_EQ(response.error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(response.body, "broken");
}

TEST_F(CurlHttpClientTest, ARedirectIsAnErrorStatusAndIsNotFollowed) {
    HttpForm form;
    form.AddField("monto", "1000");
    // The three ways of building a request are tried in turn, as each could treat a redirect
    // differently.
    for (const HttpRequest& request : {HttpRequest::Post(Url("/moved"), form), HttpRequest::Get(Url("/moved")),
                                       HttpRequest::ImageGet(Url("/moved"))}) {
        HttpResponse response = Fetch(m_client, request);
        EXPECT_EQ(response.outcome, HttpOutcome::HttpError);
        EXPECT_EQ(response.status, 302);
        EXPECT_EQ(response.error, "HTTP/1.1 302 Found");
        EXPECT_FALSE(response.image);
    }
    // Looks at m_last under its lock. It is still default-constructed unless some request reached
    // "/form".
    std::lock_guard lock(m_mutex);
    EXPECT_TRUE(m_last.path.empty()) << "the redirect was followed to " << m_last.path;
}

// A bound socket that does not listen refuses connections, and no other test can take its port.
struct RefusingPort {
    RefusingPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(socket); }
    // Initialised before the constructor's body runs, which is what lets that body bind it. The
    // leading :: is needed because the member hides the function of the same name.
    int socket{::socket(AF_INET, SOCK_STREAM, 0)};
    // Stays 0 if binding failed, which the tests check before using the port.
    int port{0};
};

TEST_F(CurlHttpClientTest, RefusedConnectionAndBadAddressesAreNetworkErrors) {
    RefusingPort refusing;
    ASSERT_NE(refusing.port, 0);
    // The three cases fail at different points: connecting, an empty address, and a scheme other
    // than HTTP. Status 0 tells them from any server reply.
    for (std::string url : {"http://127.0.0.1:" + std::to_string(refusing.port) + "/", std::string(""),
                            std::string("file:///etc/passwd")}) {
        HttpResponse response = Fetch(m_client, HttpRequest::Get(url));
        EXPECT_EQ(response.outcome, HttpOutcome::NetworkError) << url;
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_FALSE(response.error.empty()) << url;
    }
}

// A failed or refused request is logged with its address's scheme and host: not its path and query,
// nor the credentials it may carry before its host.
TEST_F(CurlHttpClientTest, AFailureIsLoggedWithoutTheAddressCredentials) {
    RefusingPort refusing;
    ASSERT_NE(refusing.port, 0);
    const std::string host = "127.0.0.1:" + std::to_string(refusing.port);
    std::vector<std::string> logged;
    auto previousSink = engine::SetLogSink(engine::test::KeepingSink(logged));
    auto previousLevel = engine::MinLogLevel();
    engine::SetMinLogLevel(engine::LogLevel::Debug);
    const std::string url = "http://ana:clave-url@" + host + "/api/x?sesion=consulta-url";
    Fetch(m_client, HttpRequest::Get(url));
    // The line break in the header makes the client refuse this request itself, whereas the one
    // before it fails on connecting. Both paths write to the log, and both must shorten the
    // address.
    Fetch(m_client, HttpRequest::Get(url).AddHeader("token", "a\r\nb"));
    engine::SetLogSink(previousSink);
    engine::SetMinLogLevel(previousLevel);

    int named = 0;
    for (const auto& line : logged) {
        // A comparison adds 0 or 1, so this counts the lines that name the shortened address: one
        // for each of the two requests.
        named += line.find("http://" + host + "/...") != std::string::npos;
        for (const char* secret : {"clave-url", "ana:", "consulta-url"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_EQ(named, 2);
}

TEST_F(CurlHttpClientTest, HeaderWithLineBreakIsRefusedNotSent) {
    HttpResponse response =
        Fetch(m_client, HttpRequest::Get(Url("/broken")).AddHeader("token", "Bearer x\r\nInjected: yes"));
    // "/broken" would have answered with status 500 and an HttpError, so a network error here
    // shows that no reply was involved. The message names the header without repeating its value.
    EXPECT_EQ(response.outcome, HttpOutcome::NetworkError);
    EXPECT_EQ(response.error, "invalid header token");
}

TEST_F(CurlHttpClientTest, StalledServerEndsAsNetworkErrorAfterTheStallLimit) {
    // One second is well under the ten that RunUntil allows, so the client's own limit ends the
    // request and not the test's.
    engine::Settings::Get().Set("stall-limit", "1");
    RawServer stalling(RawServer::Mode::Stall);
    HttpResponse response = Fetch(m_client, HttpRequest::Get(stalling.Url("/slow")));
    EXPECT_EQ(response.outcome, HttpOutcome::NetworkError);
    EXPECT_NE(response.error.find("too slow"), std::string::npos) << response.error;
}

TEST_F(CurlHttpClientTest, AReplyOverTheSizeLimitIsANetworkError) {
    engine::Settings::Get().Set("http-max-reply", "2500");
    struct Case {
        const char* path;
        bool fits;
    };
    // The limit is inclusive: 2500 bytes pass and 2501 do not. In the chunked case the excess
    // shows up in the third chunk, as 1000 + 1000 + 501, with no declared length to warn of it.
    for (const Case& c : {Case{"/sized/2500", true}, Case{"/sized/2501", false}, Case{"/chunked/2500", true},
                          Case{"/chunked/2501", false}, Case{"/chunked/50000000", false}}) {
        HttpResponse response = Fetch(m_client, HttpRequest::Get(Url(c.path)));
        if (c.fits) {
            EXPECT_EQ(response.outcome, HttpOutcome::Done) << c.path << ": " << response.error;
            EXPECT_EQ(response.body.size(), 2500u) << c.path;
        } else {
            EXPECT_EQ(response.outcome, HttpOutcome::NetworkError) << c.path;
            EXPECT_EQ(response.error, "reply larger than 2500 bytes") << c.path;
            // What had arrived before the limit was crossed is dropped, so a caller cannot take a
            // cut-off body for a full one.
            EXPECT_TRUE(response.body.empty()) << c.path;
        }
    }
    // The default is a few megabytes: an ordinary reply is far below it, a 50 MB one far above.
    engine::Settings::Get().Reset();
    EXPECT_EQ(Fetch(m_client, HttpRequest::Get(Url("/sized/100000"))).outcome, HttpOutcome::Done);
    EXPECT_EQ(Fetch(m_client, HttpRequest::Get(Url("/chunked/50000000"))).outcome, HttpOutcome::NetworkError);
}

TEST_F(CurlHttpClientTest, SelfSignedCertificateIsRefusedUnlessTrustedByCaFile) {
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("karuvel-tls-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The address is given as a subject alternative name of type IP because the URL uses a bare
    // IP. Without it the host check could fail even with the certificate trusted.
    std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        (folder / "key.pem").string() + "' -out '" + (folder / "cert.pem").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    {
        // The inner block stops the server before its certificate and key files are removed.
        ServerThread<httplib::SSLServer> tls((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
        ASSERT_TRUE(tls.server.is_valid());
        tls.server.Get("/hello",
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        tls.Start();
        std::string url = "https://127.0.0.1:" + std::to_string(tls.port) + "/hello";

        HttpResponse refused = Fetch(m_client, HttpRequest::Get(url));
        EXPECT_EQ(refused.outcome, HttpOutcome::NetworkError);
        EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;

        // Set after the same client has already refused the server, so this also shows that the
        // setting takes effect on an existing client.
        engine::Settings::Get().Set("ca-file", (folder / "cert.pem").string());
        HttpResponse trusted = Fetch(m_client, HttpRequest::Get(url).AddHeader("connection", "close"));
        EXPECT_EQ(trusted.outcome, HttpOutcome::Done) << trusted.error;
        EXPECT_EQ(trusted.body, "hi");
    }
    fs::remove_all(folder);
}

TEST_F(CurlHttpClientTest, CancelledAndOrphanedRequestsRunNoCallback) {
    int stray = 0;
    auto owner = std::make_shared<int>(0);
    HttpRequestId cancelled = m_client.Start(HttpRequest::Get(Url("/broken")), [&](HttpResponse) { ++stray; });
    m_client.StartFor(owner, HttpRequest::Get(Url("/broken")), [&](HttpResponse) { ++stray; });
    // Polled once before the cancel and the owner's end, so that both act on requests the client
    // has already begun to handle.
    m_client.Poll();
    m_client.Cancel(cancelled);
    owner.reset();
    // A later request on the same client still completes, and the two above never call back.
    HttpResponse last = Fetch(m_client, HttpRequest::Get(Url("/broken")));
    EXPECT_EQ(last.status, 500);
    // Extra polls give a late callback the chance to show itself before the count is checked.
    for (int i = 0; i < 5; ++i) m_client.Poll();
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(m_client.ActiveCount(), 0u);
}

TEST_F(CurlHttpClientTest, ImageGetDecodesPicturesAndReportsOtherBodies) {
    HttpResponse picture = Fetch(m_client, HttpRequest::ImageGet(Url("/picture.png")));
    ASSERT_EQ(picture.outcome, HttpOutcome::Done) << picture.error;
    ASSERT_TRUE(picture.image);
    EXPECT_EQ(picture.image->width, 3);
    EXPECT_EQ(picture.image->height, 2);
    // PNG is lossless, so the pixels must match exactly.
    EXPECT_EQ(picture.image->pixels, SmallPicture().pixels);

    HttpResponse notPicture = Fetch(m_client, HttpRequest::ImageGet(Url("/not-a-picture")));
    // The server answered 200, yet the outcome is an error: a picture request succeeds only if its
    // body decodes.
    EXPECT_EQ(notPicture.outcome, HttpOutcome::DecodeError);
    EXPECT_FALSE(notPicture.image);
    EXPECT_FALSE(notPicture.error.empty());
}

// Polls, without draining the dispatcher, until the transfer is over and its picture is with a worker
// (or already back in the dispatcher); false after some seconds.
bool PollUntilDecoding(CurlHttpClient& client) {
    for (int i = 0; i < 500; ++i) {
        // Both places are checked because a fast worker may finish between two looks, leaving the
        // result in the dispatcher and no worker busy.
        if (engine::WorkersBusy() > 0 || engine::MainThreadDispatcher::Instance().Pending() > 0) return true;
        client.Wait(10);
        client.Poll();
    }
    return false;
}

// A picture is decoded on a worker: the polls alone never hand it over, however long the transfer
// has been over; the worker's result comes back through the main-thread dispatcher and the next poll
// delivers it. A request cancelled meanwhile, or a client gone, gets nothing.
TEST_F(CurlHttpClientTest, PicturesAreDecodedOffTheFrameAndHandedBackThroughTheDispatcher) {
    auto& dispatcher = engine::MainThreadDispatcher::Instance();
    // Drops whatever earlier tests left behind, as the count of exactly one pending entry below
    // depends on an empty start.
    dispatcher.Clear();
    std::optional<HttpResponse> result;
    m_client.Start(HttpRequest::ImageGet(Url("/picture.png")), [&](HttpResponse r) { result = std::move(r); });
    for (int i = 0; i < 100; ++i) {
        m_client.Wait(10);
        m_client.Poll();
    }
    EXPECT_FALSE(result) << "delivered by the poll itself";
    // The request still counts as active until its callback has run, although its transfer is
    // over.
    EXPECT_EQ(m_client.ActiveCount(), 1u);
    engine::WaitForWorkers();
    EXPECT_EQ(dispatcher.Pending(), 1u);
    EXPECT_FALSE(result);
    // Draining alone brings the result back to the client; the poll after it makes the callback.
    dispatcher.Drain();
    m_client.Poll();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->image);
    EXPECT_EQ(result->image->pixels, SmallPicture().pixels);
    EXPECT_EQ(m_client.ActiveCount(), 0u);

    // Cancelled while its picture is decoded.
    bool called = false;
    HttpRequestId id = m_client.Start(HttpRequest::ImageGet(Url("/picture.png")), [&](HttpResponse) { called = true; });
    ASSERT_TRUE(PollUntilDecoding(m_client)) << "the picture was never handed to a worker";
    m_client.Cancel(id);
    // The full return path is run after the cancel, so a result that wrongly survived would reach
    // the callback here.
    engine::WaitForWorkers();
    dispatcher.Drain();
    m_client.Poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(m_client.ActiveCount(), 0u);

    // The client dropped while a picture is decoded.
    {
        auto client = std::make_unique<CurlHttpClient>();
        client->Start(HttpRequest::ImageGet(Url("/picture.png")), [&](HttpResponse) { called = true; });
        ASSERT_TRUE(PollUntilDecoding(*client)) << "the picture was never handed to a worker";
        // Destroyed before the worker's result is drained, so the drain below runs with no client
        // left to receive it.
        client.reset();
        engine::WaitForWorkers();
        dispatcher.Drain();
    }
    EXPECT_FALSE(called);
}

// The request's bounds hold for the picture: one larger than the fit is scaled down to it, one whose
// header declares more pixels than allowed is a decode error.
TEST_F(CurlHttpClientTest, APictureIsScaledDownToItsFitOrRefusedPastItsPixelBound) {
    engine::media::Image large{600, 300, std::vector<std::uint8_t>(600 * 300 * 4, 200)};
    const auto bytes = *engine::media::EncodePng(large);
    m_http.server.Get("/large.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
    });
    HttpResponse fitted =
        Fetch(m_client, HttpRequest::ImageGet(Url("/large.png"), {.fitWidth = 256, .fitHeight = 256}));
    ASSERT_EQ(fitted.outcome, HttpOutcome::Done) << fitted.error;
    // The tighter side decides the scale: 256 / 600 is less than 256 / 300, so the height becomes
    // 300 * 256 / 600 = 128 and the proportions hold.
    EXPECT_EQ(fitted.image->width, 256);
    EXPECT_EQ(fitted.image->height, 128);
    // Every byte of the source is 200, so averaging neighbouring pixels must give 200 again.
    EXPECT_EQ(fitted.image->pixels[0], 200);

    // 179,999 is one below the picture's 180,000 pixels. The request after it allows exactly
    // 180,000 and succeeds, so the bound is inclusive.
    HttpResponse refused = Fetch(m_client, HttpRequest::ImageGet(Url("/large.png"), {.maxPixels = 600 * 300 - 1}));
    EXPECT_EQ(refused.outcome, HttpOutcome::DecodeError);
    EXPECT_FALSE(refused.image);
    EXPECT_NE(refused.error.find("too large"), std::string::npos) << refused.error;

    HttpResponse whole = Fetch(m_client, HttpRequest::ImageGet(Url("/large.png"), {.maxPixels = 600 * 300}));
    ASSERT_EQ(whole.outcome, HttpOutcome::Done) << whole.error;
    EXPECT_EQ(whole.image->width, 600);
}

}  // namespace

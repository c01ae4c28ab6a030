// A loopback form POST through the HTTP adapter, beside the same request made with libcurl's easy
// interface directly. Both wait on the socket (no frame waits), so CPU time compares the adapter's own
// cost: form encoding, header list, multi bookkeeping, response building. Goal: adapter <= 1.2x bare.
#include <httplib.h>

#include "platform/net/CurlHttpClient.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <thread>

namespace {

using namespace engine::net;

// The name "linea" appears twice, so the fields are an ordered list of pairs and not a map, which
// would drop one. The "ñ" and "@" in the user name make the form encoding do real escaping.
const std::vector<std::pair<std::string, std::string>> kFields = {
    {"idMaquina", "1024"},
    {"usuario", "jugador.ñ@example.com"},
    {"password", "0123456789abcdef0123456789abcdef"},
    {"apuesta", "25"},
    {"linea", "3"},
    {"linea", "5"},
};
// "connection: close" ends the connection after each reply, so the adapter's client, which lives
// through the whole loop, connects anew per request just as the bare version's fresh handle does.
const std::vector<std::pair<std::string, std::string>> kHeaders = {
    {"connection", "close"}, {"token", "Bearer 0123456789abcdef"}, {"Version", "0.1.0"}, {"Game", "7"},
    {"Platform", "Android"},
};

struct Server {
    Server() {
        server.Post("/api/play", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"response":"1","data":{"saldo":"1250.50","premio":0}})", "application/json");
        });
        // Binding comes before the thread starts, so the free port the system picked is known here
        // and can go into the url.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        url = "http://127.0.0.1:" + std::to_string(port) + "/api/play";
    }
    ~Server() {
        // Stopping makes listen_after_bind return; without it the join would wait forever, and
        // destroying a thread not yet joined would end the process.
        server.stop();
        thread.join();
    }
    httplib::Server server;
    int port{0};
    std::thread thread;
    std::string url;
};

Server& TheServer() {
    // Started on the first call and shared by the four registered benchmarks, so its startup stays
    // outside their timed loops.
    static Server server;
    return server;
}

void AdapterFormPost(benchmark::State& state) {
    const std::string& url = TheServer().url;
    CurlHttpClient client;
    for (auto _ : state) {
        HttpForm form;
        for (const auto& [name, value] : kFields) form.AddField(name, value);
        HttpRequest request = HttpRequest::Post(url, std::move(form));
        for (const auto& [name, value] : kHeaders) request.AddHeader(name, value);
        bool done = false;
        std::size_t bodySize = 0;
        // The callback writes to this iteration's locals by reference, so the loop below must not
        // leave before done is set. A failed response sets it too.
        client.Start(std::move(request), [&](HttpResponse response) {
            if (!response.Ok()) state.SkipWithError(response.error.c_str());
            bodySize = response.body.size();
            done = true;
        });
        while (!done) {
            client.Wait(100);
            client.Poll();
        }
        benchmark::DoNotOptimize(bodySize);
    }
}

// libcurl may deliver a body in several pieces, hence the append; returning any other count than
// it was given would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BareCurlFormPost(benchmark::State& state) {
    const std::string& url = TheServer().url;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        std::string body;
        for (const auto& [name, value] : kFields) {
            char* n = curl_easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
            char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
            if (!body.empty()) body += '&';
            body.append(n).append("=").append(v);
            curl_free(n);
            curl_free(v);
        }
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : kHeaders) headers = curl_slist_append(headers, (name + ": " + value).c_str());
        // A name with nothing after the colon tells libcurl not to send that header by itself.
        headers = curl_slist_append(headers, "Expect:");
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        std::string received;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps only the pointer, so body must stay unchanged until the transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        // With the next option, gives up when the transfer stays under 1 byte a second for 60
        // seconds.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
        CURLcode rc = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (rc != CURLE_OK || status != 200) state.SkipWithError(curl_easy_strerror(rc));
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        benchmark::DoNotOptimize(received.size());
    }
}

}  // namespace

// The two alternate, so a drift in the machine's speed shows as a gap between two runs of the same
// function.
BENCHMARK(BareCurlFormPost);
BENCHMARK(AdapterFormPost);
BENCHMARK(BareCurlFormPost);
BENCHMARK(AdapterFormPost);
BENCHMARK_MAIN();

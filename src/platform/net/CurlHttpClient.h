#pragma once
// The real HTTP client: libcurl's multi interface, advanced without blocking by Poll().
//
// Every request: TLS peer and host verification always on (setting "ca-file" adds a trusted CA file to
// the system's store); only http and https; redirects are not followed (a 3xx is Done with its body);
// "connect-timeout" seconds to connect and "stall-limit" seconds without a byte end as network errors;
// no overall time-out and no retry; no "Expect: 100-continue". A header whose name or value holds a
// line break or NUL is refused (network error "invalid header <name>") rather than sent. An image GET's
// body is decoded on a worker thread: its callback runs in the first Poll() after the main-thread
// dispatcher has handed the picture back.

#include "platform/net/HttpClient.h"

#include <map>
#include <memory>

typedef void CURLM;

namespace engine::net {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Cancel(HttpRequestId id) override;
    void Poll() override;
    std::size_t ActiveCount() const override { return m_transfers.size() + m_decoding.size() + m_ready.size(); }

    // Blocks for at most maxMs until some transfer has network activity. For tests and benchmarks that
    // drive Poll() themselves; the game never waits here.
    void Wait(int maxMs);

private:
    struct Transfer;
    struct Finished {
        HttpCallback onDone;
        HttpResponse response;
        bool hasOwner{false};
        std::weak_ptr<const void> owner;
    };

    HttpRequestId Begin(HttpRequest request, HttpCallback onDone, bool hasOwner,
                        std::weak_ptr<const void> owner) override;
    void CancelOrphans();
    void CollectFinished();
    void Deliver();
    void DecodeOnWorker(HttpRequestId id, Finished finished, media::ImageLimits limits);

    CURLM* m_multi{nullptr};
    std::map<HttpRequestId, std::unique_ptr<Transfer>> m_transfers;  // on the wire
    std::map<HttpRequestId, Finished> m_decoding;                    // picture being decoded on a worker
    std::map<HttpRequestId, Finished> m_ready;                       // ended, callback not yet run
    std::shared_ptr<int> m_alive{std::make_shared<int>(0)};          // a decode ending after the client is dropped
    HttpRequestId m_nextId{1};
    bool m_polling{false};
};

}  // namespace engine::net

#pragma once
// The HTTP service: requests start now and end in a later Poll(), which the frame loop calls once per
// frame. Callbacks run inside Poll(), on the main thread, once per request. Everything here is main
// thread only. A callback may start or cancel requests.

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine::net {

using HttpRequestId = std::uint64_t;  // 0 is never a request
using HttpCallback = std::function<void(HttpResponse)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    HttpRequestId Start(HttpRequest request, HttpCallback onDone) {
        return Begin(std::move(request), std::move(onDone), false, {});
    }
    // Like Start, but the request is cancelled, silently, once `owner` has expired (its component is
    // gone): the callback never runs after that.
    HttpRequestId StartFor(std::weak_ptr<const void> owner, HttpRequest request, HttpCallback onDone) {
        return Begin(std::move(request), std::move(onDone), true, std::move(owner));
    }
    // No callback runs for a cancelled request. Unknown or finished ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
    // Advances the transfers without blocking and runs the callbacks of those that ended.
    virtual void Poll() = 0;
    // Requests started and not yet delivered or cancelled.
    virtual std::size_t ActiveCount() const = 0;

protected:
    virtual HttpRequestId Begin(HttpRequest request, HttpCallback onDone, bool hasOwner,
                                std::weak_ptr<const void> owner) = 0;
};

// The program's client: a CurlHttpClient unless a test has put another in place. From the first call of
// Http() or SetHttp() on, the frame polls the current client in its step 2 (engine::AddFramePollHook);
// a client made and driven by hand is polled only by its owner.
HttpClient& Http();
// Replaces the program's client (a FakeHttpClient in tests); returns the previous one. Passing null
// goes back to a fresh CurlHttpClient on next use.
std::shared_ptr<HttpClient> SetHttp(std::shared_ptr<HttpClient> client);

}  // namespace engine::net

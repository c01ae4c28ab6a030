#include "platform/net/HttpClient.h"

#include "platform/engine/FrameHook.h"
#include "platform/net/CurlHttpClient.h"

namespace engine::net {
namespace {

std::shared_ptr<HttpClient>& Current() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

// Step 2 of every frame polls whichever client is in place, the fake included. Added once, on first
// use of the service, and never removed: the handle is left alive so no static destructor races the
// hook registry at exit.
void EnsureFramePoll() {
    static FrameHookHandle* hook = new FrameHookHandle(AddFramePollHook([] {
        if (auto client = Current()) client->Poll();
    }));
    (void)hook;
}

}  // namespace

HttpClient& Http() {
    EnsureFramePoll();
    auto& client = Current();
    if (!client) client = std::make_shared<CurlHttpClient>();
    return *client;
}

std::shared_ptr<HttpClient> SetHttp(std::shared_ptr<HttpClient> client) {
    EnsureFramePoll();
    auto previous = std::move(Current());
    Current() = std::move(client);
    return previous;
}

}  // namespace engine::net

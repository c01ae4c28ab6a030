#include "platform/net/HttpClient.h"

#include "platform/net/CurlHttpClient.h"

namespace engine::net {
namespace {

std::shared_ptr<HttpClient>& Current() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

}  // namespace

HttpClient& Http() {
    auto& client = Current();
    if (!client) client = std::make_shared<CurlHttpClient>();
    return *client;
}

std::shared_ptr<HttpClient> SetHttp(std::shared_ptr<HttpClient> client) {
    auto previous = std::move(Current());
    Current() = std::move(client);
    return previous;
}

}  // namespace engine::net

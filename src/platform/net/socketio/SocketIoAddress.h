#pragma once
// The realtime address as the Socket.IO client reads it: ws, wss, http or https, a host, an optional
// port and path and query. The path names the Socket.IO namespace ("/" when there is none) and the
// query is passed on to the server with the Engine.IO handshake, as Socket.IO clients do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct SocketIoAddress {
    bool secure{false};  // wss or https: TLS with the certificate and host name verified
    std::string host;    // an IPv6 literal without its brackets
    std::uint16_t port{0};
    std::string nsp{"/"};
    std::string target;  // the WebSocket request target, "/socket.io/?EIO=4&transport=websocket..."

    // nullopt and a reason in *error for a text that is not an absolute ws/wss/http/https address.
    static std::optional<SocketIoAddress> Parse(std::string_view url, std::string* error);

    // The Host header: the host, bracketed when IPv6, with the port when it is not the scheme's own.
    std::string HostHeader() const;
};

}  // namespace engine::net

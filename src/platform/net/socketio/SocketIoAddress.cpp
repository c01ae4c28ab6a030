/*
 * Turns the text of a realtime address into the host, port, namespace and request target that a
 * Socket.IO connection needs, and writes the matching Host header. Parse cuts the text from left
 * to right (scheme, authority, path and query), and each refusal goes through Fail, which stores
 * the reason if the caller wants it and gives nullopt. HostHeader puts back the brackets and port
 * that Parse took apart, with DefaultPort as the shared rule for when a port may be left out.
 */
#include "platform/net/socketio/SocketIoAddress.h"

#include "platform/engine/Ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace engine::net {
namespace {

constexpr std::string_view kEngineTarget = "/socket.io/?EIO=4&transport=websocket";

std::optional<SocketIoAddress> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

std::uint16_t DefaultPort(bool secure) { return secure ? 443 : 80; }

}  // namespace

std::optional<SocketIoAddress> SocketIoAddress::Parse(std::string_view url, std::string* error) {
    // Spaces and control characters would end up in the HTTP request line.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return Fail(error, "the address holds spaces or control characters");

    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return Fail(error, "not an absolute address");
    std::string scheme = ToLowerAscii(url.substr(0, schemeEnd));
    SocketIoAddress address;
    if (scheme == "ws" || scheme == "http") {
        address.secure = false;
    } else if (scheme == "wss" || scheme == "https") {
        address.secure = true;
    } else {
        return Fail(error, "the scheme is not ws, wss, http or https");
    }

    std::string_view rest = url.substr(schemeEnd + 3);
    if (auto fragment = rest.find('#'); fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    std::size_t authorityEnd = std::min(rest.find('/'), rest.find('?'));
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    if (authority.find('@') != std::string_view::npos)
        return Fail(error, "credentials in the address are not supported");

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return Fail(error, "unclosed IPv6 host");
        address.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Fail(error, "junk after the IPv6 host");
            portText = after.substr(1);
        }
    } else {
        // The first colon ends the host here, so an IPv6 literal needs its brackets: a bare "::1"
        // leaves an empty host and is refused below.
        auto colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (address.host.empty()) return Fail(error, "the address has no host");

    address.port = DefaultPort(address.secure);
    // "host:" with nothing after the colon keeps the default port. The parse must also reach the
    // end of the text, or "80a" would pass as 80.
    if (!portText.empty()) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (ec != std::errc() || ptr != portText.data() + portText.size() || value == 0 || value > 65535)
            return Fail(error, "bad port");
        address.port = static_cast<std::uint16_t>(value);
    }

    std::string_view path = pathAndQuery;
    std::string_view query;
    if (auto q = pathAndQuery.find('?'); q != std::string_view::npos) {
        path = pathAndQuery.substr(0, q);
        query = pathAndQuery.substr(q + 1);
    }
    if (!path.empty() && path != "/") address.nsp = std::string(path);
    address.target = std::string(kEngineTarget);
    if (!query.empty()) {
        address.target += '&';
        address.target += query;
    }
    return address;
}

std::string SocketIoAddress::HostHeader() const {
    // Parse leaves a colon only in a host that was bracketed, so a colon is enough to tell an IPv6
    // literal.
    std::string header = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != DefaultPort(secure)) header += fmt::format(":{}", port);
    return header;
}

}  // namespace engine::net

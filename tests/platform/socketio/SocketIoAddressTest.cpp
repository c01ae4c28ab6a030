/*
 * Checks how a server address is split into what a Socket.IO connection needs, and which addresses
 * are refused. The path of the address becomes the namespace, not the path of the HTTP request,
 * which stays /socket.io/.
 */
#include "platform/net/socketio/SocketIoAddress.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

TEST(SocketIoAddress, AbsoluteAddressesGiveHostPortNamespaceAndTarget) {
    struct Case {
        std::string url;
        bool secure;
        std::string host;
        int port;
        std::string nsp;
        std::string target;
        std::string hostHeader;
    };
    // The request target is the same for each address; a query in the address is appended to it
    // with "&", and a fragment is dropped.
    const std::string t = "/socket.io/?EIO=4&transport=websocket";
    const Case cases[] = {
        {"http://127.0.0.1:3000", false, "127.0.0.1", 3000, "/", t, "127.0.0.1:3000"},
        {"http://127.0.0.1:3000/", false, "127.0.0.1", 3000, "/", t, "127.0.0.1:3000"},
        {"ws://rt.example.com", false, "rt.example.com", 80, "/", t, "rt.example.com"},
        {"HTTPS://rt.example.com", true, "rt.example.com", 443, "/", t, "rt.example.com"},
        {"wss://rt.example.com:8443/game", true, "rt.example.com", 8443, "/game", t, "rt.example.com:8443"},
        {"https://h/chat?room=1&x=2#frag", true, "h", 443, "/chat", t + "&room=1&x=2", "h"},
        {"http://h?token=abc", false, "h", 80, "/", t + "&token=abc", "h"},
        {"http://[::1]:4000", false, "::1", 4000, "/", t, "[::1]:4000"},
        {"wss://[::1]", true, "::1", 443, "/", t, "[::1]"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto a = SocketIoAddress::Parse(c.url, &error);
        // The checks below dereference the result, so a refused address must end the test here.
        ASSERT_TRUE(a) << c.url << ": " << error;
        EXPECT_EQ(a->secure, c.secure) << c.url;
        EXPECT_EQ(a->host, c.host) << c.url;
        EXPECT_EQ(a->port, c.port) << c.url;
        EXPECT_EQ(a->nsp, c.nsp) << c.url;
        EXPECT_EQ(a->target, c.target) << c.url;
        // The header leaves out the scheme's default port and puts the brackets back around an
        // IPv6 host: "::1" on 443 gives "[::1]", on 4000 "[::1]:4000".
        EXPECT_EQ(a->HostHeader(), c.hostHeader) << c.url;
    }
}

TEST(SocketIoAddress, BadAddressesAreRefusedWithAReason) {
    const char* cases[] = {
        "",
        "127.0.0.1:3000",  // not absolute
        "/socket.io",
        "ftp://host",
        "file:///etc/passwd",
        "http://",
        "http://:3000",
        "http://host:0",
        "http://host:65536",
        "http://host:12ab",
        "http://host:",  // an empty port is the default, but an empty host is not
        "http://[::1",
        "http://[::1]x",
        "http://user:pw@host",
        "http://host/a b",
        "http://host/\r\nX-Injected: 1",
    };
    for (const char* url : cases) {
        std::string error;
        auto a = SocketIoAddress::Parse(url, &error);
        // The one accepted entry of the list: a colon with no digits falls back to port 80 for
        // http, and the continue skips the checks for a refusal.
        if (std::string(url) == "http://host:") {
            ASSERT_TRUE(a);
            EXPECT_EQ(a->port, 80);
            continue;
        }
        EXPECT_FALSE(a) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

}  // namespace
}  // namespace engine::net

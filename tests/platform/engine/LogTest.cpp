// The debug log's writer and what it shows of the texts handed to it: web addresses as scheme and
// host only.

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Log, AnAddressShowsItsSchemeAndHostOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://pago.test/p?sesion=abc", "https://pago.test/..."},
        {"http://y.test", "http://y.test"},
        {"http://y.test:8080", "http://y.test:8080"},
        {"https://x.test?token=1", "https://x.test/..."},
        {"https://x.test#frag", "https://x.test/..."},
        // Credentials before the host are never shown, with or without a password or a port.
        {"https://ana:clave@x.test/a", "https://x.test/..."},
        {"http://ana@x.test:81", "http://x.test:81"},
        {"https://ana:cl@ve@x.test", "https://x.test"},
        {"https://ana:clave@", "https://"},
        // An "@" after the host belongs to the path or query, which is cut anyway.
        {"https://x.test/u?correo=ana@correo.test", "https://x.test/..."},
        {"https://ana:clave@x.test\\@y.test/", "https://x.test/..."},
        {"wss://ana:clave@rt.test/socket.io", "wss://rt.test/..."},
        // Not an address: only its length.
        {"", "<0 characters>"},
        {"javascript:alert(1)", "<19 characters>"},
        {"://x.test", "<9 characters>"},
        {"token=abc ://x.test", "<19 characters>"},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(AddressForLog(url), shown) << url;
}

TEST(Log, RedactionShowsAddressesWithoutCredentials) {
    EXPECT_EQ(RedactSecrets(R"({"url":"https://ana:clave@pago.test/p","urls":["http://u:p@x.test"]})"),
              R"({"url":"https://pago.test/...","urls":["http://x.test"]})");
}

}  // namespace
}  // namespace engine

// The debug log's writer and what it shows of the texts handed to it: every call one line, with
// control characters and broken UTF-8 as escapes; web addresses as scheme and host only.

#include "platform/engine/Log.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A text from the server must not write a line of its own that looks like the program's.
TEST(Log, EveryLineIsOneLineWithControlCharactersEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Login: ok\n[error] RequestServer: falla", "Login: ok\\n[error] RequestServer: falla"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {"color \x1b[31mrojo\x1b[0m", "color \\x1b[31mrojo\\x1b[0m"},
        {std::string("nul\0fin", 7), "nul\\x00fin"},
        {"del\x7f", "del\\x7f"},
        // Valid UTF-8 stays as it is; C1 controls and the line separators are escaped.
        {"¡Ups! Contraseña, ñandú, €, 😀", "¡Ups! Contraseña, ñandú, €, 😀"},
        {"nel\xc2\x85"
         "csi\xc2\x9b",
         "nel\\u0085csi\\u009b"},
        {"l\xe2\x80\xa8p\xe2\x80\xa9", "l\\u2028p\\u2029"},
        // Bytes that are not UTF-8 are shown as bytes: a lone continuation, a cut sequence, an overlong
        // form, a surrogate and a code point past U+10FFFF.
        {"a\x80"
         "b",
         "a\\x80b"},
        {"corto\xc3", "corto\\xc3"},
        {"\xc0\x8a", "\\xc0\\x8a"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"", ""},
    };
    std::vector<std::string> lines;
    auto previous = SetLogSink(engine::test::KeepingSink(lines));
    const LogLevel level = MinLogLevel();
    SetMinLogLevel(LogLevel::Debug);
    for (const auto& [text, shown] : cases) LogInfo("{}", text);
    SetMinLogLevel(level);
    SetLogSink(previous);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].second) << cases[i].first;
}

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

// The replies echo a player's personal data under these names (login, registration, personal data,
// balance): none of it may reach the log, at any depth and in any case.
TEST(Log, RedactionHidesPersonalData) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id_usu":"31","ruc_cliente":"4567890","nickname":"anita","telefono":"595981123456","email":"ana@correo.test"})",
         R"({"id_usu":"31","ruc_cliente":"***","nickname":"***","telefono":"***","email":"***"})"},
        {R"({"data":{"nombre":"Ana","apellido":"Benítez","razon_cliente":"Ana Benítez","ci_usu":"4567890"}})",
         R"({"data":{"nombre":"***","apellido":"***","razon_cliente":"***","ci_usu":"***"}})"},
        {R"({"u":[{"Email":"a@b.test","telCliente":981,"fec_nac_usu":"1990-01-01","sexo_usu":"F"}]})",
         R"({"u":[{"Email":"***","telCliente":"***","fec_nac_usu":"***","sexo_usu":"***"}]})"},
        {R"({"username":{"nombre_usu":"Ana"},"telefono_usu":"0981","apellido_usu":"B","ci":"1"})",
         R"({"username":"***","telefono_usu":"***","apellido_usu":"***","ci":"***"})"},
        // Names that only look alike are kept: the operators' phone list, a machine code, a count.
        {R"({"teloperadoras":{"tigo":"0981"},"cod_maquina":"ab12","cantidad":"3","estado_usu":"1"})",
         R"({"teloperadoras":{"tigo":"0981"},"cod_maquina":"ab12","cantidad":"3","estado_usu":"1"})"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(RedactSecrets(text), shown) << text;
}

}  // namespace
}  // namespace engine

// The onboarding requests' own texts: the coordinates of the login form and the registration's phone.

#include "platform/text/Culture.h"
#include "server/Servidor_Slim.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

TEST(ServidorSlimSessionTest, CoordinatesAreEmptyForZeroAndUseAPointInEveryCulture) {
    struct Case {
        float valor;
        const char* texto;
    };
    const Case cases[] = {
        {0.0f, ""},
        {-0.0f, ""},
        {-25.2637f, "-25.2637"},
        {-57.5759f, "-57.5759"},
        {12.0f, "12"},
        {0.5f, "0.5"},
        {-25.26372f, "-25.26372"},
        // Seven significant digits at most, as a single-precision reading carries no more.
        {-25.263721f, "-25.26372"},
        {179.99999f, "180"},
    };
    for (const auto* culture : {&engine::text::Culture::Invariant(), &engine::text::Culture::SpanishSpain()}) {
        engine::text::Culture::SetCurrent(*culture);
        for (const Case& c : cases) EXPECT_EQ(Servidor_Slim::TextoCoordenada(c.valor), c.texto) << c.valor;
    }
    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
}

TEST(ServidorSlimSessionTest, PhoneLosesItsDiallingCodePlusAndOneLeadingZero) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"0981123456", "981123456"},
        {"+595981123456", "981123456"},
        {"595981123456", "981123456"},
        {"981123456", "981123456"},
        {"595", ""},
        {"+595", ""},
        {"", ""},
        {"+5950981123456", "981123456"},
        // Only one "0" goes, and a "+" of another code stays without its "+".
        {"00981123456", "0981123456"},
        {"+54911", "54911"},
    };
    for (const Case& c : cases) EXPECT_EQ(Servidor_Slim::NormalizarTelefono(c.typed, "595"), c.sent) << c.typed;
}

}  // namespace
}  // namespace karuvel::test

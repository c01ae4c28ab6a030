// The draws of a play are read whole and refused whole.

#include "machine/SorteosJugada.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using Json = engine::json::Json;

// Checks the reader of a play's draws with one valid object and with a list of objects that each
// carry a single fault. Valid builds a fresh object on each call, so a test can change its copy
// without touching another case. Leer either returns a filled structure or throws
// std::runtime_error, and the second test counts on that one exception type for every fault.
Json Valid() {
    return Json::parse(R"({"sorteos":{"valores_multiplicadores":["1","2"],"duplicado_karuvel":"0",
        "rebote_misterioso":"1","ayuda_doblar":"3","sorteo_final_sr":"23","sorteo_final_cr":["0","9","22"],
        "random_tipo_rebote":"2"}})");
}

TEST(SorteosJugada, ReadsEveryDraw) {
    const auto s = SorteosJugada::Leer(Valid());
    EXPECT_EQ(s.posSorteadaMultiplA, 1);
    EXPECT_EQ(s.posSorteadaMultiplB, 2);
    EXPECT_EQ(s.resDobladoKaruvel, 0);
    EXPECT_EQ(s.resSortRebMisterioso, 1);
    EXPECT_EQ(s.ayuda_doblar, 3);
    EXPECT_EQ(s.sorteo_final_sr, 23);
    EXPECT_EQ(s.sorteo_final_cr, (std::array<std::int32_t, 3>{0, 9, 22}));
    EXPECT_EQ(s.random_tipo_rebote, 2);

    Json numbers = Valid();
    numbers["sorteos"]["sorteo_final_sr"] = 4;
    EXPECT_EQ(SorteosJugada::Leer(numbers).sorteo_final_sr, 4) << "a JSON number is read as well";
    // Leading blanks, a plus sign and a trailing newline are accepted, while trailing letters such
    // as "3a" are refused in the next test.
    numbers["sorteos"]["sorteo_final_sr"] = " +5\n";
    EXPECT_EQ(SorteosJugada::Leer(numbers).sorteo_final_sr, 5) << "as an integer parse reads a text";

    // A multiplier without a factor is kept as drawn: it pays nothing, and the play still settles.
    Json sinFactor = Valid();
    // Unlike the panels, the multipliers have no range check: 3 and -1 pass through, and the pay
    // table then gives 0 for a factor out of range.
    sinFactor["sorteos"]["valores_multiplicadores"] = Json::array({"3", "-1"});
    const auto f = SorteosJugada::Leer(sinFactor);
    EXPECT_EQ(f.posSorteadaMultiplA, 3);
    EXPECT_EQ(f.posSorteadaMultiplB, -1);
}

TEST(SorteosJugada, RefusesAnyFault) {
    struct Case {
        const char* what;
        std::string pointer;  // a key path under "sorteos"
        Json value;           // null: remove the key
    };
    // The range cases sit just past the limits: panels run from 0 to 23, so 24 and -1 fail, and
    // help positions run from 0 to 3, so 4 fails.
    const Case cases[] = {
        {"missing stop panel", "/sorteos/sorteo_final_sr", nullptr},
        {"stop panel 24", "/sorteos/sorteo_final_sr", "24"},
        {"stop panel -1", "/sorteos/sorteo_final_sr", "-1"},
        {"stop panel not a number", "/sorteos/sorteo_final_sr", "x"},
        {"stop panel with trailing text", "/sorteos/sorteo_final_sr", "3a"},
        {"empty stop panel", "/sorteos/sorteo_final_sr", ""},
        {"one multiplier", "/sorteos/valores_multiplicadores", Json::array({"1"})},
        {"two further panels", "/sorteos/sorteo_final_cr", Json::array({"1", "2"})},
        {"further panel 30", "/sorteos/sorteo_final_cr", Json::array({"1", "2", "30"})},
        {"help position 4", "/sorteos/ayuda_doblar", "4"},
        {"run kind not a number", "/sorteos/random_tipo_rebote", "tren"},
        {"missing bounce", "/sorteos/rebote_misterioso", nullptr},
        {"double not a number", "/sorteos/duplicado_karuvel", "si"},
        {"draws not an object", "/sorteos", "0"},
    };
    for (const auto& c : cases) {
        Json j = Valid();
        const Json::json_pointer p(c.pointer);
        // A null value stands for removal, so this table cannot express a key that is present with
        // a JSON null. Removal goes through the parent object, as erase needs the container and
        // the last key of the path.
        if (c.value.is_null()) j[p.parent_pointer()].erase(p.back());
        else j[p] = c.value;
        // The JSON library's own exceptions do not derive from std::runtime_error, so one that
        // escaped from Leer would fail the case.
        EXPECT_THROW(SorteosJugada::Leer(j), std::runtime_error) << c.what;
    }
    EXPECT_THROW(SorteosJugada::Leer(Json::object()), std::runtime_error) << "no inner draws";
}

}  // namespace
}  // namespace karuvel

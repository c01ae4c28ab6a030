/*
 * Feeds Config with JSON replies and a fixed device code and checks what it ends up holding. The
 * draw-settings tests use a bare Config, vary one part of a valid sixteen-entry reply and read the
 * result back through the public fields. The device tests load a scene that creates "dontDestroy",
 * because the device code is read there and the pot settings are written to the Dont_Destroy_datos
 * on the same object. Settings and the current culture outlive a single test, so whatever changes
 * them also puts them back.
 */
#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "platform/engine/Settings.h"
#include "platform/text/Culture.h"
#include "scenes/DontDestroyPrefab.h"
#include "scenes/SceneIndex.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace karuvel {
namespace {

using Json = engine::json::Json;

// Sixteen distinct entries, so every field shows which entry it was taken from.
Json DistinctReply() {
    Json conf = Json::array();
    // Entry i holds the text of 100 + i, so "100" stands at index 0 and "115" at index 15.
    for (int i = 0; i < 16; ++i) conf.push_back(std::to_string(100 + i));
    return Json{{"conf_sorteos", conf}, {"sorteo_7", "77"}, {"sorteo_doblar", "8000"}};
}

// The order is the contract here: conf_sorteos entries 0 to 15 first, then sorteo_7, then
// sorteo_doblar. The expected vectors in the tests are compared position by position, so moving a
// field means moving its number in each of them.
std::vector<std::int32_t> DrawFields(const Config& c) {
    return {c.figChicasPorc,      c.figGrandesPorc, c.cerezaPorc,      c.karuvel50Porc, c.karuvel100Porc,
            c.bonusPorc,          c.cocosPorc,      c.partUltCocoPorc, c.multi40Porc,   c.multi30Porc,
            c.multi20APorc,       c.multi20BPorc,   c.multi15Porc,     c.multi10Porc,   c.reboteMisteriosoPorc,
            c.dobladoKaruvelPorc, c.sorteo7pro,     c.sorteoDoblarPorc};
}

// The text "8000" of sorteo_doblar arrives as 80 because it is divided by 100, while the other
// values are stored as sent.
TEST(ConfigDrawSettings, EachEntryLandsInItsField) {
    Config c;
    c.SetConfigSorteos(DistinctReply());
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(100 + i);
    expected.push_back(77);
    expected.push_back(80);
    EXPECT_EQ(DrawFields(c), expected);
}

// The default depends on the position: 1000000 for entry 0, 0 for entries 1 to 7, 1 for entries 8
// to 13, then 533 and 141. An unreadable entry is no fault of the reply, so nothing is thrown.
TEST(ConfigDrawSettings, EntriesThatDoNotParseTakeTheirDefaults) {
    Json conf = Json::array();
    for (int i = 0; i < 16; ++i) conf.push_back("x");
    Config c;
    c.SetConfigSorteos(Json{{"conf_sorteos", conf}, {"sorteo_7", ""}, {"sorteo_doblar", ""}});
    EXPECT_EQ(DrawFields(c),
              (std::vector<std::int32_t>{1000000, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 533, 141, 141, 80}));
}

// An entry is read as a whole number with optional white space around it and one sign directly
// before the digits. Decimal points and group separators are not accepted, so "1.000" gives the
// default and not 1 or 1000. A null entry also gives the default, and so does 2147483648, one more
// than a 32-bit integer holds, instead of wrapping to a negative value.
TEST(ConfigDrawSettings, EntryTexts) {
    struct Case {
        Json entry;
        std::int32_t expected;  // in figGrandesPorc (default 0) and multi40Porc (default 1)
        std::int32_t expectedMulti;
    };
    const Case cases[] = {
        {"", 0, 1},      {"x", 0, 1},     {"12", 12, 12},  {12, 12, 12},         {"-3", -3, -3},
        {"1.5", 0, 1},   {" 12", 12, 12}, {"+12", 12, 12}, {"12\r\n", 12, 12},   {"+ 12", 0, 1},
        {"1.000", 0, 1}, {"1,000", 0, 1}, {Json(), 0, 1},  {"2147483648", 0, 1}, {"2147483647", 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        Json reply = DistinctReply();
        // Two positions are set because their defaults differ: with 0 at index 1 and 1 at index 8,
        // a default cannot be mistaken for a parsed value.
        reply["conf_sorteos"][1] = c.entry;
        reply["conf_sorteos"][8] = c.entry;
        Config config;
        config.SetConfigSorteos(reply);
        EXPECT_EQ(config.figGrandesPorc, c.expected) << c.entry.dump();
        EXPECT_EQ(config.multi40Porc, c.expectedMulti) << c.entry.dump();
    }
}

// The value is divided by 100 and rounded towards positive infinity: 8001 gives 80.01 and then 81,
// while -150 gives -1.5 and then -1. Unlike the sixteen entries, this text may carry a fraction or
// an exponent, and an empty text means 80 rather than 0.
TEST(ConfigDrawSettings, DoubleUpPercentIsRoundedUp) {
    struct Case {
        Json text;
        std::int32_t expected;
    };
    const Case cases[] = {{"", 80}, {"8000", 80}, {"150", 2},  {"8001", 81}, {8000, 80},
                          {"0", 0}, {"-150", -1}, {"99.5", 1}, {"1e4", 100}};
    for (const auto& c : cases) {
        Json reply = DistinctReply();
        reply["sorteo_doblar"] = c.text;
        Config config;
        config.SetConfigSorteos(reply);
        EXPECT_EQ(config.sorteoDoblarPorc, c.expected) << c.text.dump();
    }
}

// Nothing is stored unless every value could be read.
TEST(ConfigDrawSettings, AFaultyReplyStoresNothing) {
    struct Case {
        const char* what;
        Json reply;
    };
    // Both helpers start from a fresh valid reply, so each case differs from a good one in a
    // single key and the throw can be traced to it.
    auto with = [](const char* key, Json value) {
        Json r = DistinctReply();
        r[key] = std::move(value);
        return r;
    };
    auto without = [](const char* key) {
        Json r = DistinctReply();
        r.erase(key);
        return r;
    };
    Json fifteen = DistinctReply();
    // Index 15 is the last entry, which leaves the array exactly one short.
    fifteen["conf_sorteos"].erase(15);
    // An empty sorteo_doblar takes its default, but a text that is no finite number is a fault of
    // the whole reply. "1e12" is readable, yet a hundredth of it is 10000000000, beyond 32 bits.
    const Case cases[] = {
        {"no conf_sorteos", without("conf_sorteos")},
        {"15 entries", fifteen},
        {"conf_sorteos not an array", with("conf_sorteos", "1,2,3")},
        {"no sorteo_7", without("sorteo_7")},
        {"no sorteo_doblar", without("sorteo_doblar")},
        {"sorteo_doblar abc", with("sorteo_doblar", "abc")},
        {"sorteo_doblar NaN", with("sorteo_doblar", "NaN")},
        {"sorteo_doblar Infinity", with("sorteo_doblar", "Infinity")},
        {"sorteo_doblar -Infinity", with("sorteo_doblar", "-Infinity")},
        {"sorteo_doblar 1e400", with("sorteo_doblar", "1e400")},
        {"sorteo_doblar beyond an integer", with("sorteo_doblar", "1e12")},
        {"sorteo_doblar with a comma", with("sorteo_doblar", "80,5")},
        {"not an object", Json::array()},
    };
    for (const auto& c : cases) {
        Config config;
        Json good = DistinctReply();
        // The stored value must differ from the "77" in the faulty replies. With 77 in both, a
        // reply that was applied in part before the throw would go unnoticed.
        good["sorteo_7"] = "5";
        config.SetConfigSorteos(good);
        const auto before = DrawFields(config);
        EXPECT_THROW(config.SetConfigSorteos(c.reply), std::runtime_error) << c.what;
        EXPECT_EQ(DrawFields(config), before) << c.what;
    }
}

// The movements panel switches the app to "es-ES"; server values must still read the same.
TEST(ConfigDrawSettings, ReadTheSameInEveryCulture) {
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    Json reply = DistinctReply();
    // Spanish writes the decimal sign as a comma and groups digits with a point. Read that way,
    // "9950.5" could become 99505 and end as 996; read invariantly it is 99.505, rounded up to
    // 100.
    reply["sorteo_doblar"] = "9950.5";
    Config c;
    c.SetConfigSorteos(reply);
    // The culture is not tied to the Config, so it is restored before the checks and later tests
    // start from the invariant one.
    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
    EXPECT_EQ(c.sorteoDoblarPorc, 100);
    EXPECT_EQ(c.figChicasPorc, 100);
}

// What the fixed defaults drive is asserted where it shows: the most a symbol takes (30 credits) in
// multiplicador.ASymbolAtTheLimitIgnoresPressesWhileOthersTakeThem, the venue of a virtual machine
// registration (empty) in ServidorSlimSessionIntegrationTest.UnknownDeviceIsRegisteredVirtuallyThenTheLoginScreenWaits. The currency text and
// the two check periods are read by no part of the app (no label shows the text, no timer runs on the
// periods), so their values are all there is to them.
TEST(ConfigDefaults, FixedValues) {
    Config c;
    EXPECT_EQ(c.moneda, "Gs.");
    EXPECT_EQ(c.cronTimeVerifCuenta, 120);
    EXPECT_EQ(c.cronTimeSincr, 10);
    EXPECT_FALSE(c.modeDebug);
    EXPECT_FALSE(Config::modoFree);
    EXPECT_EQ(c.limite_pago, 0);
    EXPECT_EQ(Config::keyUserPassword, "userPassword:");
    EXPECT_EQ(Config::keySesionInicada, "sesionIniciada");
}

// --- device identity ------------------------------------------------------------------------------

class ConfigDevice : public ::testing::Test {
protected:
    void TearDown() override { engine::Settings::Get().Reset(); }

    // The scene is only registered here. A test can therefore still change the settings before it
    // calls Boot, which is when they count.
    ConfigDevice() {
        engine::Settings::Get().Set("device-code", "0123456789abcdef");  // never a code kept in the home folder
        h.RegisterScene(kOnboardingSceneIndex, "onboarding", [](engine::Scene&) { CreateDontDestroy(); });
    }
    // Loads a scene with "dontDestroy", so that Config reads the device code as the app does.
    void Boot() { h.LoadScene(kOnboardingSceneIndex); }

    engine::test::Harness h;
};

// The code is cut at half its length, rounded down: 15 characters split into 7 and 8. The password
// is the MD5 of the second half alone; the pass phrase is the second half, the first half and then
// the constant.
TEST_F(ConfigDevice, MachinePasswordAndPassPhraseFromTheDeviceCode) {
    struct Case {
        const char* code;
        const char* secondHalf;  // from index floor(length / 2)
        const char* firstHalf;
    };
    const Case cases[] = {
        {"0123456789abcdef", "89abcdef", "01234567"},
        {"0123456789abcde", "789abcde", "0123456"},
    };
    for (const auto& c : cases) {
        engine::Settings::Get().Set("device-code", c.code);
        Boot();
        // Fatal on purpose: if this load had not picked up the new code, the checks below would
        // compare against the code of the previous round.
        ASSERT_EQ(Config::CodMaquina(), std::optional<std::string>(c.code));
        EXPECT_EQ(Config::IdAndroid(), Config::CodMaquina());
        EXPECT_EQ(Config::MachinePassword(), Encrypt::MD5Hash(c.secondHalf)) << c.code;
        const std::string phrase = Config::KeyEncrypt();
        EXPECT_EQ(phrase, std::string(c.secondHalf) + c.firstHalf + "7.389056") << c.code;
        EXPECT_EQ(phrase.size(), std::string(c.code).size() + std::string("7.389056").size());
    }
    // The 16-character code's password, spelled out: MD5 of "89abcdef".
    engine::Settings::Get().Set("device-code", "0123456789abcdef");
    Boot();
    EXPECT_EQ(Config::MachinePassword(), "3d369cfc1fe199819e6c58ecf53d5df8");
}

// The phrase ends in a decimal number. If that were formatted with the current culture, the point
// would turn into a comma and text encrypted under one culture could not be decrypted under the
// other.
TEST_F(ConfigDevice, PassPhraseIsTheSameInEveryCulture) {
    Boot();
    const std::string invariant = Config::KeyEncrypt();
    engine::text::Culture::SetCurrent(engine::text::Culture::SpanishSpain());
    const std::string spanish = Config::KeyEncrypt();
    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
    EXPECT_EQ(spanish, invariant);
    EXPECT_EQ(spanish,
              "89abcdef01234567"
              "7.389056");
}

// "abcd" splits into "ab" and "cd", and the setting's text follows unchanged.
TEST_F(ConfigDevice, PassPhraseEndsWithTheConstantSettingAsWritten) {
    engine::Settings::Get().Set("device-code", "abcd");
    engine::Settings::Get().Set("pass-constant", "2.5");
    Boot();
    EXPECT_EQ(Config::KeyEncrypt(), "cdab2.5");
}

// Without a code the password and the phrase throw instead of being built from an empty text.
TEST_F(ConfigDevice, NoDeviceCodeMeansNoPasswordAndNoGuestMatch) {
    engine::Settings::Get().Set("no-device-code", "true");
    Boot();
    EXPECT_FALSE(Config::CodMaquina().has_value());
    EXPECT_THROW(Config::MachinePassword(), std::runtime_error);
    EXPECT_THROW(Config::KeyEncrypt(), std::runtime_error);
    // An optional without a value equals no string, not even an empty one. Replacing the missing
    // code by "" would make this comparison true.
    const std::string emptyUserId;
    EXPECT_FALSE(emptyUserId == Config::CodMaquina());  // nobody is taken for the occasional player
}

// Unlike SetConfigSorteos, these two methods store each value as soon as it is read, in the order
// initial amount, increment, number of times. A fault leaves the earlier values new and the later
// ones old.
TEST_F(ConfigDevice, PotSettingsStopAtTheFirstBadValue) {
    Boot();
    auto* config = h.GetComponent<Config>("dontDestroy");
    auto* store = h.GetComponent<Dont_Destroy_datos>("dontDestroy");
    ASSERT_TRUE(config && store);

    // Numbers are accepted both as text and as JSON numbers.
    config->ConfiguracionBonus(Json{{"bonus_ini_maquina", "5000"}, {"valorIncrBonus", 10}, {"vecesIncrBonus", "3"}});
    EXPECT_EQ(store->bonusInicial, 5000);
    EXPECT_EQ(store->valorIncrBonus, 10);
    EXPECT_EQ(store->vecesIncrBonus, 3);

    EXPECT_THROW(config->ConfiguracionBonus(Json{{"bonus_ini_maquina", "7000"}, {"valorIncrBonus", "x"}}),
                 std::runtime_error);
    EXPECT_EQ(store->bonusInicial, 7000);  // parsed before the fault: stays stored
    EXPECT_EQ(store->valorIncrBonus, 10);
    EXPECT_EQ(store->vecesIncrBonus, 3);

    config->ConfiguracionBonoCoco(
        Json{{"bono_coco_maquina_inicial", "200"}, {"valor_incr_bono_coco", "20"}, {"veces_incr_bono_coco", "4"}});
    EXPECT_EQ(store->bonoCocoInicial, 200);
    EXPECT_EQ(store->valorIncrBonoCoco, 20);
    EXPECT_EQ(store->vecesIncrBonoCoco, 4);
    // A missing key stops the run just as an unreadable value does, after the initial amount has
    // been stored.
    EXPECT_THROW(config->ConfiguracionBonoCoco(Json{{"bono_coco_maquina_inicial", "1"}}), std::runtime_error);
    EXPECT_EQ(store->bonoCocoInicial, 1);
    EXPECT_EQ(store->valorIncrBonoCoco, 20);
}

}  // namespace
}  // namespace karuvel

/*
 * Turns the device code and the server's reply into the values the app runs on. Awake reads the
 * device code, and the machine password and the encryption key are both derived from its two
 * halves, so Awake has to run before either is asked for. The draw settings are parsed from a
 * reply and kept here, while the bonus and coco bonus figures go to the session store, which must
 * already exist. Wrong input is reported by throwing, except for single draw settings, which fall
 * back to a default.
 */
#include "core/Config.h"

#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "platform/device/DeviceCode.h"
#include "platform/engine/Settings.h"
#include "platform/text/Unicode.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace karuvel {
namespace {

using engine::json::Json;

// The highest index read from "conf_sorteos" is 15, so this is the shortest array accepted;
// entries past it are ignored.
constexpr std::size_t kDrawEntries = 16;

// A draw setting that does not read as a whole number takes its default.
std::int32_t IntOr(const Json& value, std::int32_t fallback) {
    // A value with no text form and a text that is no 32-bit integer both end in the fallback, so
    // one bad entry never rejects the whole reply.
    const auto text = engine::json::ValueAsText(value);
    if (!text) return fallback;
    return engine::json::ParseInt32(*text).value_or(fallback);
}

// "sorteo_doblar" is a percentage times 100; empty means 8000. NaN, infinity and values whose
// percentage does not fit an integer are refused like any other non-number.
std::int32_t DoubleUpPercent(const Json& reply) {
    std::string why;
    const auto text = engine::json::ValueAsText(engine::json::RequiredMember(reply, "sorteo_doblar"), &why);
    if (!text) throw std::runtime_error("\"sorteo_doblar\": " + why);
    if (text->empty()) return 80;
    const auto x = engine::json::ParseDouble(*text);
    if (!x) throw std::runtime_error("\"sorteo_doblar\" is not a number");
    // Rounds up: "8000" gives 80, and "8001" gives 80.01, so 81.
    const double percent = std::ceil(*x / 100.0);
    // Written as a negated range test because every comparison with NaN is false, so NaN is
    // refused too. It must come before the cast, which is undefined for a value outside the
    // integer's range.
    if (!(percent >= std::numeric_limits<std::int32_t>::min() && percent <= std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error("\"sorteo_doblar\" is out of range");
    return static_cast<std::int32_t>(percent);
}

// Filled by position in SplitDeviceCode: both fields are strings, so swapping them here would
// compile and silently change the password and the key.
struct Halves {
    std::string second;  // from index length / 2 to the end
    std::string first;   // the first length / 2 characters
};

Halves SplitDeviceCode() {
    const auto code = Config::CodMaquina();
    if (!code) throw std::runtime_error("the device code could not be read");
    // Counted in code points, so a multi-byte character is never cut. With an odd length the
    // second half is the longer: "abcde" gives k = 2, first "ab" and second "cde".
    const std::size_t k = engine::text::CodePointLength(*code) / 2;
    return {engine::text::SubstringByCodePoints(*code, k), engine::text::SubstringByCodePoints(*code, 0, k)};
}

}  // namespace

Config::Config() : modeDebug(engine::Settings::Get().GetBool("debug")) {}

void Config::Awake() { idAndroid = engine::device::DeviceCode::Read(); }

std::optional<std::string> Config::CodMaquina() { return idAndroid; }
std::optional<std::string> Config::IdAndroid() { return idAndroid; }

std::string Config::MachinePassword() { return Encrypt::MD5Hash(SplitDeviceCode().second); }

// The halves are joined in swapped order: "abcde" gives "cdeab" followed by the constant.
std::string Config::KeyEncrypt() {
    Halves halves = SplitDeviceCode();
    // The constant's text must never change: stored passwords were encrypted under it.
    return halves.second + halves.first + engine::Settings::Get().GetString("pass-constant");
}

void Config::SetConfigSorteos(const Json& reply) {
    const Json& conf = engine::json::RequiredMember(reply, "conf_sorteos");
    if (!conf.is_array() || conf.size() < kDrawEntries)
        throw std::runtime_error("\"conf_sorteos\" needs at least 16 entries");

    // Everything is read before anything is stored, so a bad reply leaves the settings as they were.
    const std::int32_t e0 = IntOr(conf[0], 1000000);
    const std::int32_t e1 = IntOr(conf[1], 0);
    const std::int32_t e2 = IntOr(conf[2], 0);
    const std::int32_t e3 = IntOr(conf[3], 0);
    const std::int32_t e4 = IntOr(conf[4], 0);
    const std::int32_t e5 = IntOr(conf[5], 0);
    const std::int32_t e6 = IntOr(conf[6], 0);
    const std::int32_t e7 = IntOr(conf[7], 0);
    const std::int32_t e13 = IntOr(conf[13], 1);
    const std::int32_t e12 = IntOr(conf[12], 1);
    const std::int32_t e11 = IntOr(conf[11], 1);
    const std::int32_t e10 = IntOr(conf[10], 1);
    const std::int32_t e9 = IntOr(conf[9], 1);
    const std::int32_t e8 = IntOr(conf[8], 1);
    const std::int32_t e14 = IntOr(conf[14], 533);
    const std::int32_t e15 = IntOr(conf[15], 141);
    const std::int32_t siete = IntOr(engine::json::RequiredMember(reply, "sorteo_7"), 141);
    // Unlike the settings above, this one can throw, so it has to stay ahead of the first
    // assignment.
    const std::int32_t doblar = DoubleUpPercent(reply);

    figChicasPorc = e0;
    figGrandesPorc = e1;
    cerezaPorc = e2;
    karuvel50Porc = e3;
    karuvel100Porc = e4;
    bonusPorc = e5;
    cocosPorc = e6;
    partUltCocoPorc = e7;
    multi40Porc = e8;
    multi30Porc = e9;
    multi20APorc = e10;
    multi20BPorc = e11;
    multi15Porc = e12;
    multi10Porc = e13;
    reboteMisteriosoPorc = e14;
    dobladoKaruvelPorc = e15;
    sorteo7pro = siete;
    sorteoDoblarPorc = doblar;
}

void Config::ConfiguracionBonus(const Json& reply) {
    // Checked first because the figures are written straight into the store; there is no default
    // for them.
    Dont_Destroy_datos* store = Dont_Destroy_datos::instance;
    if (!store) throw std::runtime_error("no session store");
    store->bonusInicial = engine::json::RequiredInt32(reply, "bonus_ini_maquina");
    store->valorIncrBonus = engine::json::RequiredInt32(reply, "valorIncrBonus");
    store->vecesIncrBonus = engine::json::RequiredInt32(reply, "vecesIncrBonus");
}

void Config::ConfiguracionBonoCoco(const Json& reply) {
    Dont_Destroy_datos* store = Dont_Destroy_datos::instance;
    if (!store) throw std::runtime_error("no session store");
    store->bonoCocoInicial = engine::json::RequiredInt32(reply, "bono_coco_maquina_inicial");
    store->valorIncrBonoCoco = engine::json::RequiredInt32(reply, "valor_incr_bono_coco");
    store->vecesIncrBonoCoco = engine::json::RequiredInt32(reply, "veces_incr_bono_coco");
}

}  // namespace karuvel

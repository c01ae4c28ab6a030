/*
 * Keeps a fixed table of declared options with text defaults, and a separate map of the texts that
 * override them. Loading fills the map, first from environment variables and then from the
 * arguments. The getters look there first, fall back to the table, and convert text to a number or
 * truth value only when asked. A malformed number therefore surfaces at the read, not at load
 * time.
 */
#include "platform/engine/Settings.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

// A variable that is set but empty counts as unset. The last resort is relative, so it depends on
// the working directory.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/karuvel";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/karuvel";
    return "./karuvel-data";
}

// For example, "stall-limit" becomes KARUVEL_STALL_LIMIT. The cast to unsigned char is needed
// because toupper is undefined for negative char values.
std::string EnvName(std::string_view key) {
    std::string name = "KARUVEL_";
    for (char c : key) name += (c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

// Defaults are texts that other code interprets: "true" or "false" makes an option a switch in
// Load, and GetInt and GetDouble parse the default when the given text fails. The optional fourth
// field keeps a default out of HelpText.
Settings::Settings() {
    // Keep this table in groups; each key is documented in README.md too.
    m_entries = {
        // The game server.
        {"server-url", "http://127.0.0.1:8080", "the game server's base address (\"/server/public/api\" follows it)"},
        {"connect-timeout", "30", "seconds to establish an HTTP connection before it is a network error"},
        {"stall-limit", "60", "seconds an HTTP transfer may go without a byte before it is a network error"},
        {"http-max-reply", "4194304",
         "largest HTTP reply accepted, in bytes; a larger one is a network error (0: no limit)"},
        {"ca-file", "", "extra CA certificate file trusted for HTTPS (TLS is always verified)"},
        // Realtime channel.
        {"reconnect-attempts", "0", "realtime reconnection attempts before \"reconnect failed\" (0: unlimited)"},
        {"realtime-max-message", "1048576", "largest realtime message accepted, in bytes"},
        // Device and application identity.
        {"device-code", "", "the device code (\"android_id\"); empty: 16 hex digits kept in the data folder"},
        {"no-device-code", "false", "act as a device whose code cannot be read"},
        {"platform", "Android", "the platform name the app reports"},
        {"app-version", KARUVEL_VERSION, "the app's version text sent to the server"},
        {"data-dir", DefaultDataFolder(), "the persistent data folder"},
        // Built-in keys, kept as settings with their fixed values: stored passwords depend on them.
        {"pass-constant", "7.389056", "decimal text that ends the pass phrase of the kept login", true},
        {"salt", "Koft Zarnuble", "salt of the kept login's key derivation", true},
        // Device stand-ins.
        {"permissions", "granted", "runtime permissions: granted or denied"},
        {"location", "disabled", "location: disabled, or \"LAT,LON\" for a fixed reading"},
        {"camera", "",
         "camera frames: a PNG or JPEG file shown as the picture, \"none\" for no camera, empty for test bars"},
        {"push-token", "", "push-message token handed to the app (empty: one is generated)"},
        {"advert-seconds", "3", "how long an interstitial advert overlay stays up"},
        {"advert-unit-banner", "pub-0000000000000000/banner-test", "advert unit of the banner (a test unit)"},
        {"advert-unit-interstitial", "pub-0000000000000000/interstitial", "advert unit of the interstitials"},
        {"advert-unit-reward", "pub-0000000000000000/reward", "advert unit of the rewarded video"},
        {"browser", "xdg-open", "command that opens web addresses (run without a shell, the address its one argument)"},
        // Running.
        {"headless", "false", "run without a window"},
        {"screenshot", "", "write a PNG of the screen to this file and exit"},
        {"after", "5", "seconds to run before --screenshot is taken"},
        {"debug", "false", "the tester's automatic-play panel of the machine scene (the log of replies stays off)"},
        {"log-level", "info", "debug, info, warning or error"},
        {"run-seconds", "0", "headless: seconds to run before the app quits (0: until it quits itself)"},
    };
}

// Built on the first call, which is also when the data folder default reads the environment; later
// changes to those variables don't alter it.
Settings& Settings::Get() {
    static Settings settings;
    return settings;
}

// The returned pointer stays good because the table isn't changed after construction.
const Settings::Entry* Settings::Find(std::string_view key) const {
    for (const auto& e : m_entries)
        if (e.key == key) return &e;
    return nullptr;
}

bool Settings::IsDeclared(std::string_view key) const { return Find(key) != nullptr; }

// True even when the stored text is empty or equals the default.
bool Settings::IsSet(std::string_view key) const { return m_values.find(key) != m_values.end(); }

// The environment goes first so that arguments overwrite it. Earlier values aren't cleared, and
// those stored before a failing argument remain.
bool Settings::Load(int argc, const char* const* argv, const char* const* envp, std::string* error) {
    if (envp) {
        for (const auto& e : m_entries) {
            // The "=" makes the match cover the whole name, so KARUVEL_DEBUGGER=1 doesn't set
            // "debug". An empty variable still stores an empty text. Unlike unknown options,
            // unknown variables are ignored.
            std::string name = EnvName(e.key) + "=";
            for (const char* const* p = envp; *p; ++p) {
                std::string_view var(*p);
                if (var.substr(0, name.size()) == name) m_values[e.key] = std::string(var.substr(name.size()));
            }
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        // Parsing goes on after a help request, so a later unknown option still makes Load fail.
        if (arg == "--help" || arg == "-h") {
            m_helpRequested = true;
            continue;
        }
        // An argument with a single dash, other than -h, lands here as positional.
        if (arg.substr(0, 2) != "--") {
            m_positional.emplace_back(arg);
            continue;
        }
        arg.remove_prefix(2);
        std::string key(arg);
        // Optional tells "--ca-file=" (an empty value) from "--ca-file" (no value yet).
        std::optional<std::string> value;
        // Splits at the first "=", so later ones stay in the value: "--browser=a=b" gives "a=b".
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            key = std::string(arg.substr(0, eq));
            value = std::string(arg.substr(eq + 1));
        }
        const Entry* entry = Find(key);
        if (!entry) {
            if (error) *error = "unknown option --" + key;
            return false;
        }
        if (!value) {
            // A switch stands alone only at the end or before another "--" argument. "--headless
            // --debug" turns both on, while "--headless false" takes the next word as its value.
            bool isSwitch = entry->defaultValue == "false" || entry->defaultValue == "true";
            if (isSwitch && (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--")) {
                value = "true";
            } else if (i + 1 < argc) {
                // Advancing i keeps the value from being read again as an argument of its own.
                value = argv[++i];
            } else {
                if (error) *error = "option --" + key + " needs a value";
                return false;
            }
        }
        // When an option is repeated, the last one wins.
        m_values[key] = *value;
    }
    return true;
}

std::string Settings::HelpText() const {
    std::string text =
        "Usage: karuvel [options]\n\nEvery option can also be given as an environment variable "
        "KARUVEL_<NAME> (upper case, \"_\" for \"-\").\n\n";
    for (const auto& e : m_entries) {
        text += "  --" + e.key;
        // Pads names to 22 columns: "server-url" (10) gets 12 spaces, "advert-unit-interstitial"
        // (24) gets one. The size test comes first because the unsigned subtraction would wrap.
        text += std::string(e.key.size() < 22 ? 22 - e.key.size() : 1, ' ');
        text += e.help;
        if (!e.secret && !e.defaultValue.empty()) text += " [" + e.defaultValue + "]";
        text += "\n";
    }
    return text;
}

std::string Settings::GetString(std::string_view key) const {
    const Entry* entry = Find(key);
    if (!entry) {
        LogError("settings: undeclared key {}", key);
        return {};
    }
    // A stored empty text counts and hides the default.
    if (auto it = m_values.find(key); it != m_values.end()) return it->second;
    return entry->defaultValue;
}

long long Settings::GetInt(std::string_view key) const {
    std::string text = GetString(key);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "30s" stops at the "s" and is rejected, as are an empty
    // text, a leading space or "+", and overflow.
    if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) return value;
    const Entry* entry = Find(key);
    // GetString has already logged the undeclared key.
    if (!entry) return 0;
    LogWarning("settings: --{} is not an integer, using {}", key, entry->defaultValue);
    std::from_chars(entry->defaultValue.data(), entry->defaultValue.data() + entry->defaultValue.size(), value);
    return value;
}

double Settings::GetDouble(std::string_view key) const {
    std::string text = GetString(key);
    double value = 0;
    // The decimal separator is a point whatever the locale: "2.5" and "1e3" parse, "2,5" falls
    // back to the default.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) return value;
    const Entry* entry = Find(key);
    if (!entry) return 0;
    LogWarning("settings: --{} is not a number, using {}", key, entry->defaultValue);
    std::from_chars(entry->defaultValue.data(), entry->defaultValue.data() + entry->defaultValue.size(), value);
    return value;
}

// Case is ignored. Any other text is false without a warning, and there is no fallback to the
// default as in GetInt.
bool Settings::GetBool(std::string_view key) const {
    std::string text = GetString(key);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "1" || text == "true" || text == "yes" || text == "on";
}

// Writes to the same map as Load, so IsSet becomes true and a later Load can overwrite it. The
// text isn't checked here.
void Settings::Set(std::string_view key, std::string value) {
    if (!Find(key)) {
        LogError("settings: undeclared key {}", key);
        return;
    }
    m_values[std::string(key)] = std::move(value);
}

// The table stays, so pointers from Find remain good.
void Settings::Reset() {
    m_values.clear();
    m_positional.clear();
    m_helpRequested = false;
}

}  // namespace engine

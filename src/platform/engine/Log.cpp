/*
 * Filters, escapes and writes log lines, and strips secrets and personal data from JSON text. A
 * line passes the level check, then EscapeForLog, then goes under one mutex to the installed sink,
 * or to stderr when the sink is empty. Redaction is a separate step that callers run first:
 * LogLine itself hides nothing. RedactSecrets parses the text, RedactValue walks the tree and
 * decides by key name, and web addresses in the remaining strings are cut by AddressForLog. The
 * sink and the minimum level are process-wide; LoggedKinds keeps its own state and takes no lock.
 */
#include "platform/engine/Log.h"

#include "platform/engine/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>

namespace engine {
namespace {

// A function-local static is built on first use, so a static initialiser in another file can
// already log. The same holds for the sink and the level below.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

// Atomic, because the level is read before the mutex is taken.
std::atomic<int>& MinLevel() {
    static std::atomic<int> level{static_cast<int>(LogLevel::Debug)};
    return level;
}

bool StartsWithWebScheme(const std::string& text) {
    auto starts = [&](std::string_view scheme) {
        if (text.size() < scheme.size()) return false;
        // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can
        // be.
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

struct Utf8Char {
    char32_t codePoint{0};
    std::size_t length{0};  // 0: not a valid sequence
};

// The UTF-8 sequence that starts at `at` (a byte of 0x80 or above): no overlong forms, surrogates or
// code points past U+10FFFF.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Sequence length, the lead byte's payload bits and the least code point of that length.
    struct Form {
        unsigned char first, last;
        std::size_t length;
        unsigned char bits;
        char32_t least;
    };
    // A lead byte outside these ranges (a stray continuation byte, 0xC0, 0xC1, or 0xF5 and above)
    // has no form and is refused.
    constexpr Form kForms[] = {
        {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
    const auto form = std::find_if(std::begin(kForms), std::end(kForms),
                                   [lead](const Form& f) { return lead >= f.first && lead <= f.last; });
    if (form == std::end(kForms)) return {};
    const std::size_t length = form->length;
    char32_t codePoint = lead & form->bits;
    const char32_t least = form->least;
    // A character cut off by the end of the text is refused before anything past the end is read.
    if (at + length > text.size()) return {};
    // Each following byte must look like 10xxxxxx and adds six bits. For C3 B1 the lead gives
    // 0x03, then (0x03 << 6) | 0x31 = 0xF1, "ñ".
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 of its form, so it is overlong; F4 90 80 80 gives
    // 0x110000, past the last code point.
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
    return {codePoint, length};
}

// C1 controls, and the separators that some viewers break lines at.
bool IsLineOrControl(char32_t codePoint) {
    return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029;
}

// Recurses once per nesting level, so the depth must be checked before the call. Numbers, booleans
// and nulls stay as they are unless their key is hidden.
void RedactValue(nlohmann::ordered_json& value) {
    if (value.is_string()) {
        // A web address may be a signed-in one (a payment page, a club page): only its scheme and host.
        const std::string& text = value.get_ref<const std::string&>();
        if (StartsWithWebScheme(text)) value = AddressForLog(text);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The key is tested before descending, so a whole object or array under such a key
            // becomes "***".
            if (IsSecretKey(it.key()) || IsPersonalKey(it.key())) {
                it.value() = "***";
            } else {
                RedactValue(it.value());
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) RedactValue(item);
    }
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

// Takes the mutex that LogLine holds while it calls the sink, so once this returns the old sink is
// no longer running.
LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetMinLogLevel(LogLevel level) { MinLevel() = static_cast<int>(level); }

LogLevel MinLogLevel() { return static_cast<LogLevel>(MinLevel().load()); }

// The sink runs with the mutex held, so lines from several threads do not mix. It must therefore
// not log or replace the sink itself: one thread cannot lock a std::mutex twice. Escaping is done
// before the lock to keep the locked part short.
void LogLine(LogLevel level, std::string_view raw) {
    if (level < MinLogLevel()) return;
    const std::string text = EscapeForLog(raw);
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, text);
        return;
    }
    // A string_view need not end in a zero, hence the explicit lengths. A zero byte in the raw
    // text has already become "\x00" and cannot cut the line short.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                 static_cast<int>(text.size()), text.data());
}

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x80) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += fmt::format("\\x{:02x}", c);
            }
            // A byte that starts no valid character also moves the position by one only, so what
            // follows it is kept: C3 41 comes out as "\xc3A".
            ++i;
        } else if (const Utf8Char decoded = DecodeUtf8(text, i); decoded.length == 0) {
            out += fmt::format("\\x{:02x}", c);
            ++i;
        } else {
            if (IsLineOrControl(decoded.codePoint))
                out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(decoded.codePoint));
            else out.append(text.substr(i, decoded.length));
            i += decoded.length;
        }
    }
    return out;
}

// With "u:p@host:80/pay" after the "://", the authority is "u:p@host:80"; the part up to the "@"
// is dropped, and the scheme, "host:80" and "/..." are returned.
std::string AddressForLog(std::string_view url) {
    const std::size_t scheme = url.find("://");
    const auto schemeChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    if (scheme == std::string_view::npos || scheme == 0 || !std::all_of(url.begin(), url.begin() + scheme, schemeChar))
        return fmt::format("<{} characters>", url.size());
    const std::size_t hostStart = scheme + 3;
    // A backslash ends the host too: browsers read it as a slash in web addresses.
    const std::size_t end = std::min(url.find_first_of("/?#\\", hostStart), url.size());
    std::string_view authority = url.substr(hostStart, end - hostStart);
    // The last "@" counts, so a password that contains one is dropped whole.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string shown = fmt::format("{}{}", url.substr(0, hostStart), authority);
    if (end < url.size()) shown += "/...";
    return shown;
}

// With a limit of 2, the kinds a, b, a, c, d, c give First, First, Again, Overflow, OverflowAgain,
// OverflowAgain. Kinds past the limit are not stored, which keeps both the memory and this linear
// search bounded.
LoggedKinds::Verdict LoggedKinds::Note(std::string_view kind) {
    if (std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end()) return Verdict::Again;
    if (m_kinds.size() < m_limit) {
        m_kinds.emplace_back(kind);
        return Verdict::First;
    }
    if (m_overflowed) return Verdict::OverflowAgain;
    m_overflowed = true;
    return Verdict::Overflow;
}

void LoggedKinds::Clear() {
    m_kinds.clear();
    m_overflowed = false;
}

bool IsSecretKey(std::string_view key) {
    const std::string lower = Lower(key);
    if (lower == "token" || lower == "tokenandroid" || lower == "tokenfcm") return true;
    // The club's signed-in address opens the player's session on the club's site.
    if (lower == "urlveralto") return true;
    // These words match anywhere in the key, which errs towards hiding: "oldPassword" is caught,
    // and so is "compass". The names above must match whole.
    for (std::string_view word : {"password", "pass", "contrasena", "contraseña", "clave"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

bool IsPersonalKey(std::string_view key) {
    // Entries must be lower-case, since the key is lowered before the comparison. They match whole
    // names: as a part, "ci" would also hide a key such as "precio".
    constexpr std::string_view kPersonal[] = {
        "nombre", "nombre_usu",  "apellido",     "apellido_usu",    "razon_cliente", "nickname",  "username",
        "email",  "telefono",    "telefono_usu", "telefonocliente", "telcliente",    "telclient", "ci",
        "ci_usu", "ruc_cliente", "fec_nac_usu",  "sexo_usu",        "imagen_ci",
    };
    const std::string lower = Lower(key);
    return std::find(std::begin(kPersonal), std::end(kPersonal), lower) != std::end(kPersonal);
}

std::string RedactSecrets(std::string_view jsonText) {
    // Redacting and writing out recurse once per level.
    if (!JsonDepthWithin(jsonText)) return fmt::format("<JSON nested too deeply, {} bytes>", jsonText.size());
    // With exceptions turned off, invalid text gives a discarded value instead of a throw.
    auto parsed = nlohmann::ordered_json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded()) return fmt::format("<not JSON, {} bytes>", jsonText.size());
    RedactValue(parsed);
    return parsed.dump();
}

}  // namespace engine

#pragma once
// The one debug log of the program. Everything goes through Log(); tests install a sink to read it.
// Secrets (bearer token, passwords, push token) and personal data must never be passed here: use
// RedactSecrets() on any JSON text that may hold them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

// A sink receives every line at or above the minimum level. The default sink writes to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; returns the previous one so a test can restore it. An empty sink restores stderr.
LogSink SetLogSink(LogSink sink);
void SetMinLogLevel(LogLevel level);
LogLevel MinLogLevel();

// Writes one line. Texts from outside (server replies, realtime messages, addresses) reach the log
// through here, so the line is made safe to read: control characters (line breaks, tabs, escape
// sequences, C1 controls), the Unicode line and paragraph separators and bytes that are not UTF-8 are
// written as escapes ("\n", "\x1b", "\u0085"); valid UTF-8 stays as it is. One call, one line.
void LogLine(LogLevel level, std::string_view text);

// The text as LogLine writes it.
std::string EscapeForLog(std::string_view text);

template <typename... Args>
void Log(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    if (level < MinLogLevel()) return;
    LogLine(level, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogLevel::Debug, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogLevel::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogLevel::Warning, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogLevel::Error, format, std::forward<Args>(args)...);
}

// A web address as the log shows it: scheme and host (with its port) and "/..." when more follows.
// Signed-in addresses carry tokens in their path or query, and an address may carry "user:password@"
// before its host: neither is shown. Text that does not start with a scheme and "://" is shown only
// as its length.
std::string AddressForLog(std::string_view url);

// For an event that a peer may repeat at will (a message nobody handles): which kinds were written
// already, so that each kind is written once and a flood writes a few lines, not one a message. The
// kinds kept are bounded: past `limit` of them, every new kind is one overflow.
class LoggedKinds {
public:
    enum class Verdict { First, Again, Overflow, OverflowAgain };
    explicit LoggedKinds(std::size_t limit = 16) : m_limit(limit) {}
    // Notes one event of that kind; only First and Overflow are to be written.
    Verdict Note(std::string_view kind);
    void Clear();

private:
    std::size_t m_limit;
    std::vector<std::string> m_kinds;
    bool m_overflowed{false};
};

// True for keys whose values are secrets: "token", "tokenAndroid", and any key that names a password
// ("password", "pass", "contrasena", "clave", in any case and as part of a longer key), and the club's
// signed-in address "urlVeralto".
bool IsSecretKey(std::string_view key);

// True for the JSON member names under which the server sends or echoes a player's personal data:
// names ("nombre", "apellido", "razon_cliente", "nickname", "username"), e-mail, phone numbers
// ("telefono", "telCliente", ...), the identity number ("ci_usu", "ruc_cliente"), birth date and sex,
// in any case.
bool IsPersonalKey(std::string_view key);

// Returns the JSON text with the value of every secret or personal key (at any depth) replaced by
// "***", and every web address cut to its scheme and host.
// Text that is not JSON is returned as "<not JSON, N bytes>" so nothing unparsed can leak, and text
// nested deeper than kMaxJsonDepth as "<JSON nested too deeply, N bytes>".
std::string RedactSecrets(std::string_view jsonText);

}  // namespace engine

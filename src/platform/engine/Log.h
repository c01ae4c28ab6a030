#pragma once
// The one debug log of the program. Everything goes through Log(); tests install a sink to read it.
// Secrets (bearer token, passwords, push token) must never be passed here: use RedactSecrets() on any
// JSON text that may hold them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

// A sink receives every line at or above the minimum level. The default sink writes to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; returns the previous one so a test can restore it. An empty sink restores stderr.
LogSink SetLogSink(LogSink sink);
void SetMinLogLevel(LogLevel level);
LogLevel MinLogLevel();

void LogLine(LogLevel level, std::string_view text);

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

// True for keys whose values are secrets: "token", "tokenAndroid", and any key that names a password
// ("password", "pass", "contrasena", "clave", in any case and as part of a longer key), and the club's
// signed-in address "urlVeralto".
bool IsSecretKey(std::string_view key);

// Returns the JSON text with the value of every secret key (at any depth) replaced by "***".
// Text that is not JSON is returned as "<not JSON, N bytes>" so nothing unparsed can leak, and text
// nested deeper than kMaxJsonDepth as "<JSON nested too deeply, N bytes>".
std::string RedactSecrets(std::string_view jsonText);

}  // namespace engine

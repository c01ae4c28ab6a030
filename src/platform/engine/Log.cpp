#include "platform/engine/Log.h"

#include "platform/engine/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

std::atomic<int>& MinLevel() {
    static std::atomic<int> level{static_cast<int>(LogLevel::Debug)};
    return level;
}

bool StartsWithWebScheme(const std::string& text) {
    auto starts = [&](std::string_view scheme) {
        if (text.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void RedactValue(nlohmann::ordered_json& value) {
    if (value.is_string()) {
        // A web address may be a signed-in one (a payment page, a club page): only its scheme and host.
        const std::string& text = value.get_ref<const std::string&>();
        if (StartsWithWebScheme(text)) value = AddressForLog(text);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsSecretKey(it.key())) {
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
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetMinLogLevel(LogLevel level) { MinLevel() = static_cast<int>(level); }

LogLevel MinLogLevel() { return static_cast<LogLevel>(MinLevel().load()); }

void LogLine(LogLevel level, std::string_view text) {
    if (level < MinLogLevel()) return;
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, text);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                 static_cast<int>(text.size()), text.data());
}

std::string AddressForLog(std::string_view url) {
    const std::size_t scheme = url.find("://");
    const auto schemeChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; };
    if (scheme == std::string_view::npos || scheme == 0 ||
        !std::all_of(url.begin(), url.begin() + scheme, schemeChar))
        return fmt::format("<{} characters>", url.size());
    const std::size_t hostStart = scheme + 3;
    // A backslash ends the host too: browsers read it as a slash in web addresses.
    const std::size_t end = std::min(url.find_first_of("/?#\\", hostStart), url.size());
    std::string_view authority = url.substr(hostStart, end - hostStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string shown = fmt::format("{}{}", url.substr(0, hostStart), authority);
    if (end < url.size()) shown += "/...";
    return shown;
}

bool IsSecretKey(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "token" || lower == "tokenandroid" || lower == "tokenfcm") return true;
    // The club's signed-in address opens the player's session on the club's site.
    if (lower == "urlveralto") return true;
    for (std::string_view word : {"password", "pass", "contrasena", "contraseña", "clave"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string RedactSecrets(std::string_view jsonText) {
    // Redacting and writing out recurse once per level.
    if (!JsonDepthWithin(jsonText)) return fmt::format("<JSON nested too deeply, {} bytes>", jsonText.size());
    auto parsed = nlohmann::ordered_json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded()) return fmt::format("<not JSON, {} bytes>", jsonText.size());
    RedactValue(parsed);
    return parsed.dump();
}

}  // namespace engine

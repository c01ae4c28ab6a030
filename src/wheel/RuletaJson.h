#pragma once
// Reading the values of a wheel's JSON as the server writes them: integers and decimals as text,
// culture-free, and the deadline in the server's date-time form. Nothing throws; a value that cannot
// be read is empty.

#include "platform/engine/LocalTime.h"
#include "platform/json/JsonText.h"
#include "platform/text/DateFormat.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace karuvel::ruleta {

inline std::optional<std::int32_t> Entero(const engine::json::Json& json, std::string_view clave) {
    auto texto = engine::json::MemberAsText(json, clave);
    return texto ? engine::json::ParseInt32(*texto) : std::nullopt;
}

// The plays a play-count wheel counts are kept as a float, which holds every whole count exactly up to
// 2^24; past that a play added would not change it.
inline constexpr double kCantidadMaxima = 16777216.0;

// A number of plays: a whole number from 0 to kCantidadMaxima, written as the server writes decimals
// ("10", "10.0"). A fraction, a negative count or one the counter cannot hold is empty.
inline std::optional<float> Cantidad(const engine::json::Json& json, std::string_view clave) {
    auto texto = engine::json::MemberAsText(json, clave);
    auto valor = texto ? engine::json::ParseDouble(*texto) : std::nullopt;
    if (!valor || !(*valor >= 0 && *valor <= kCantidadMaxima) ||
        *valor != static_cast<double>(static_cast<std::int64_t>(*valor)))
        return std::nullopt;
    return static_cast<float>(*valor);
}

inline std::optional<engine::DateTime> Fecha(const engine::json::Json& json, std::string_view clave) {
    auto texto = engine::json::MemberAsText(json, clave);
    return texto ? engine::text::ParseDate(*texto) : std::nullopt;
}

}  // namespace karuvel::ruleta

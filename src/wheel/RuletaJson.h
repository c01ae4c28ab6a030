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

inline std::optional<float> Decimal(const engine::json::Json& json, std::string_view clave) {
    auto texto = engine::json::MemberAsText(json, clave);
    auto valor = texto ? engine::json::ParseDouble(*texto) : std::nullopt;
    if (!valor) return std::nullopt;
    return static_cast<float>(*valor);
}

inline std::optional<engine::DateTime> Fecha(const engine::json::Json& json, std::string_view clave) {
    auto texto = engine::json::MemberAsText(json, clave);
    return texto ? engine::text::ParseDate(*texto) : std::nullopt;
}

}  // namespace karuvel::ruleta

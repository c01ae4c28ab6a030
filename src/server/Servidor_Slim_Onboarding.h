#pragma once
// What the onboarding requests of the game-server client share: taking values out of a reply, the win
// limit, the session store and the device code. Included by the Servidor_Slim_*.cpp files only.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonText.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace karuvel::sesion {

using Json = engine::json::Json;

constexpr double kLimitePagoPorDefecto = 10000000;

// A present, non-null JSON value stored as it came.
inline const Json& ValorNoNulo(const Json& data, std::string_view key) {
    const Json& value = engine::json::RequiredMember(data, key);
    if (value.is_null()) throw std::runtime_error(fmt::format("\"{}\" is null", key));
    return value;
}

// Values stored as they came are taken out of the reply, which its handler owns and drops afterwards:
// moved, not copied whole.
inline Json Tomar(Json& data, std::string_view key) {
    engine::json::RequiredMember(data, key);
    return std::move(data[std::string(key)]);
}

inline Json TomarNoNulo(Json& data, std::string_view key) {
    ValorNoNulo(data, key);
    return std::move(data[std::string(key)]);
}

// The win limit: 10000000 when the text is empty.
inline double LimitePago(const Json& data) {
    const std::string texto = engine::json::RequiredText(data, "ganancia_max");
    return texto.empty() ? kLimitePagoPorDefecto : engine::json::NumberOf(texto, "ganancia_max");
}

inline Dont_Destroy_datos& Datos() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (!datos) throw std::runtime_error("no session store");
    return *datos;
}

inline std::string CodigoDispositivo() {
    auto codigo = Config::CodMaquina();
    if (!codigo) throw std::runtime_error("no device code");
    return *codigo;
}

}  // namespace karuvel::sesion

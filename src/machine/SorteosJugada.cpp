/*
 * Turns the server's JSON draws into a SorteosJugada, or throws at the first value that does not
 * fit. Leer takes the keys in a fixed order: Clave fetches a member, Entero or Elemento converts
 * it, and EnRango checks the draws that have fixed limits. The struct is returned only after the
 * last key has passed, so a caller never gets a half-filled play.
 */
#include "machine/SorteosJugada.h"

#include <stdexcept>
#include <string>

namespace karuvel {
namespace {

using Json = engine::json::Json;

// A decimal integer sent as text or as a number.
std::int32_t Entero(const Json& value, const std::string& clave) {
    if (value.is_number_integer()) {
        // Read in 64 bits so that the range test sees the real value: 3000000000 is refused here
        // instead of wrapping to a negative draw.
        const auto v = value.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error("sorteos: " + clave + " fuera de rango");
        return static_cast<std::int32_t>(v);
    }
    if (value.is_string()) {
        // Text that does not parse falls through to the throw below.
        if (auto v = engine::json::ParseInt32(value.get_ref<const std::string&>())) return *v;
    }
    throw std::runtime_error("sorteos: " + clave + " no es un entero");
}

// The reference returned points into `objeto`, which must outlive its use.
const Json& Clave(const Json& objeto, const std::string& clave) {
    if (!objeto.is_object() || !objeto.contains(clave)) throw std::runtime_error("sorteos: falta " + clave);
    return objeto.at(clave);
}

std::int32_t EnRango(std::int32_t v, std::int32_t min, std::int32_t max, const std::string& clave) {
    if (v < min || v > max) throw std::runtime_error("sorteos: " + clave + " fuera de rango");
    return v;
}

std::int32_t Elemento(const Json& arreglo, std::size_t i, const std::string& clave) {
    // A longer array is accepted and its extra elements are not read.
    if (!arreglo.is_array() || arreglo.size() <= i) throw std::runtime_error("sorteos: " + clave + " incompleto");
    return Entero(arreglo.at(i), clave);
}

}  // namespace

SorteosJugada SorteosJugada::Leer(const Json& sorteos) {
    const Json& d = Clave(sorteos, "sorteos");
    SorteosJugada s;
    const Json& multipl = Clave(d, "valores_multiplicadores");
    // A multiplier outside 0 to 2 is not refused: its factor is 0 and its lamps stay dark.
    s.posSorteadaMultiplA = Elemento(multipl, 0, "valores_multiplicadores");
    s.posSorteadaMultiplB = Elemento(multipl, 1, "valores_multiplicadores");
    s.resDobladoKaruvel = Entero(Clave(d, "duplicado_karuvel"), "duplicado_karuvel");
    s.resSortRebMisterioso = Entero(Clave(d, "rebote_misterioso"), "rebote_misterioso");
    s.ayuda_doblar = EnRango(Entero(Clave(d, "ayuda_doblar"), "ayuda_doblar"), 0, 3, "ayuda_doblar");
    s.sorteo_final_sr = EnRango(Entero(Clave(d, "sorteo_final_sr"), "sorteo_final_sr"), 0, 23, "sorteo_final_sr");
    const Json& cr = Clave(d, "sorteo_final_cr");
    for (std::size_t i = 0; i < 3; ++i)
        s.sorteo_final_cr[i] = EnRango(Elemento(cr, i, "sorteo_final_cr"), 0, 23, "sorteo_final_cr");
    // Any integer: the coconut bonus plays a kind it does not know as the normal run.
    s.random_tipo_rebote = Entero(Clave(d, "random_tipo_rebote"), "random_tipo_rebote");
    return s;
}

}  // namespace karuvel

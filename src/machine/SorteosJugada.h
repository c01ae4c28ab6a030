#pragma once
// The draws of one play as the server sends them (reply data."sorteos"."sorteos"), read and checked
// whole before anything of the play is applied.

#include "platform/json/JsonText.h"

#include <array>
#include <cstdint>

namespace karuvel {

struct SorteosJugada {
    std::int32_t posSorteadaMultiplA{0};                   // "valores_multiplicadores"[0]; 0 to 2 have a factor
    std::int32_t posSorteadaMultiplB{0};                   // "valores_multiplicadores"[1]; 0 to 2 have a factor
    std::int32_t resDobladoKaruvel{0};                     // "duplicado_karuvel"
    std::int32_t resSortRebMisterioso{0};                  // "rebote_misterioso"
    std::int32_t ayuda_doblar{0};                          // 0 to 3
    std::int32_t sorteo_final_sr{0};                       // the stop panel, 0 to 23
    std::array<std::int32_t, 3> sorteo_final_cr{0, 0, 0};  // further panels, 0 to 23
    std::int32_t random_tipo_rebote{0};                    // 0 normal, 1 train, 2 random; other kinds play normal

    // `sorteos` is the reply's "sorteos" value (the draws sit under its own "sorteos" key). Every
    // value is text or a number holding a decimal integer. Throws std::runtime_error naming the first
    // fault: a missing key, a value that is not an integer, a short array or a value out of range.
    static SorteosJugada Leer(const engine::json::Json& sorteos);
};

}  // namespace karuvel

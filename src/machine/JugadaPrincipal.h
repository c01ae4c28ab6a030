#pragma once
// The record of the main play: the machine keeps the prize of the last settled play in it for the
// stop-panel outcome.

#include <cstdint>

namespace karuvel {

struct JugadaPrincipal {
    std::int32_t credito_antes{0};
    std::int32_t credito_despues{0};  // the prize of the last settled play
};

}  // namespace karuvel

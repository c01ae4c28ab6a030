#pragma once
// A light bouncing over a row of lamps (the multiplier groups and the help lamps): 0, 1, ..., n-1,
// n-2, ..., 0, 1, ... The position names the lamp after the one to light (position p lights lamp
// p - 1), so a restart at a position and direction decides exactly where the light stands eight
// steps later.

#include "platform/engine/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace karuvel {

class LucesRebote {
public:
    using Lamps = std::vector<engine::Ref<engine::GameObject>>;
    // One step: lights lamp position - 1 (when there is one) with the others off, then moves the
    // position; direction 0 is up, 1 down.
    static void Mover(const Lamps& lamps, std::int32_t& posicion, std::int32_t& direccion);
    // One step of a multiplier group, whose position is the lamp itself: going up it lights lamp
    // `posicion` and advances; the position past the last lamp turns the light back down (lighting
    // the lamp before the last); going down it lights the lamp and turns up again at lamp 0.
    static void MoverGrupo(const Lamps& lamps, std::int32_t& posicion, std::int32_t& direccion);
    static void Apagar(const Lamps& lamps);
    // The lit lamp, or -1.
    static int Encendida(const Lamps& lamps);
};

}  // namespace karuvel

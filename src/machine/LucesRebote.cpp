/*
 * Runs one lit lamp back and forth along a row, one step per call. The caller owns the position
 * and direction and passes them back each time; the two movers count positions differently, so a
 * pair must stay with one of them.
 */
#include "machine/LucesRebote.h"

#include "platform/engine/GameObject.h"

namespace karuvel {

// Positions start at 1: with four lamps, starting from 1 and direction 0, the lit indexes run 0,
// 1, 2, 3, 2, 1, 0, 1.
void LucesRebote::Mover(const Lamps& lamps, std::int32_t& posicion, std::int32_t& direccion) {
    const int n = static_cast<int>(lamps.size());
    const int lamp = posicion - 1;
    if (lamp >= 0 && lamp < n) {
        for (int i = 0; i < n; ++i)
            if (lamps[i]) lamps[i]->SetActive(i == lamp);
    }
    if (direccion == 0) {
        ++posicion;
        if (posicion >= n) direccion = 1;
    } else {
        --posicion;
        if (posicion <= 0) {
            direccion = 0;
            posicion = 2;
        }
    }
}

// Positions start at 0 here, and the turn at the far end happens on the next call, which goes
// straight to lamp n - 2 so the last is not lit twice.
void LucesRebote::MoverGrupo(const Lamps& lamps, std::int32_t& posicion, std::int32_t& direccion) {
    const int n = static_cast<int>(lamps.size());
    auto encender = [&](int lamp) {
        for (int i = 0; i < n; ++i)
            if (lamps[i]) lamps[i]->SetActive(i == lamp);
    };
    if (direccion == 0) {
        if (posicion < n) {
            encender(posicion);
            ++posicion;
            return;
        }
        direccion = 1;
        posicion = n - 2;
    }
    encender(posicion);
    if (posicion <= 0) {
        direccion = 0;
        posicion = 1;
    } else {
        --posicion;
    }
}

void LucesRebote::Apagar(const Lamps& lamps) {
    for (const auto& lamp : lamps)
        if (lamp) lamp->SetActive(false);
}

int LucesRebote::Encendida(const Lamps& lamps) {
    for (int i = 0; i < static_cast<int>(lamps.size()); ++i)
        if (lamps[i] && lamps[i]->activeSelf()) return i;
    return -1;
}

}  // namespace karuvel

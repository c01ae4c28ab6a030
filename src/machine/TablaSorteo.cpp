/*
 * Switches the wired draws panel on; without one, nothing happens.
 */
#include "machine/TablaSorteo.h"

#include "platform/engine/GameObject.h"

namespace karuvel {

void TablaSorteo::Tabla_sorteos() {
    if (panelSorteo) panelSorteo->SetActive(true);
}

}  // namespace karuvel

/*
 * Empty bodies for the fake clicks: the target is never read, so null is fine.
 */
#include "core/ElementoInteractivo.h"

namespace karuvel {

void ElementoInteractivo::FakeClickDown(engine::GameObject* target) {}
void ElementoInteractivo::FakeClickUp(engine::GameObject* target) {}
void ElementoInteractivo::FakeClick(engine::GameObject* target) {}

}  // namespace karuvel

// Responsible gaming: the self-exclusion lock.

#include "platform/engine/Log.h"
#include "wallet/Monedero_class.h"

namespace karuvel {

void Monedero_class::AutoExclusionActivada() { engine::LogInfo("Monedero_class: the self-exclusion lock is not built yet"); }

}  // namespace karuvel

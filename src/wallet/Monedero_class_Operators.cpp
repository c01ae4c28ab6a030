// The load and withdrawal flows through the payment operators: their animated panel stacks.

#include "platform/engine/Log.h"
#include "wallet/Monedero_class.h"

namespace karuvel {

void Monedero_class::ConfiguracionPanelCarga() { engine::LogDebug("Monedero_class: no load panels yet"); }

void Monedero_class::ConfiguracionPanelExtraccion() { engine::LogDebug("Monedero_class: no withdrawal panels yet"); }

}  // namespace karuvel

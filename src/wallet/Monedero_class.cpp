#include "wallet/Monedero_class.h"

namespace karuvel {

void Monedero_class::Panel_actualizar_val_credi(const std::string& evento, const std::string& accion) {}

}  // namespace karuvel

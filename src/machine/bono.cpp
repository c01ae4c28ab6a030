#include "machine/bono.h"

#include "platform/engine/Log.h"

namespace karuvel {

void bono::bonoAzul(std::int32_t) {}
void bono::bonoVerde(std::int32_t) {}

void bono::startCoroutineBonus() {
    ++pagosAzul;
    engine::LogInfo("bono: blue pot payout of {}", subContenedorAzul);
}

void bono::startCoroutineVerde() {
    ++pagosVerde;
    engine::LogInfo("bono: coconut pot payout of {}", subContenedor);
}

}  // namespace karuvel

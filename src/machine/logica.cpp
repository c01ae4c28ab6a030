#include "machine/logica.h"

#include "core/Config.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

#include <algorithm>

namespace karuvel {

logica::logica() {
    for (std::int32_t n = 1; n <= 13; ++n) fig7Sorteo.push_back(n);
}

void logica::Awake() {
    if (auto* persistente = engine::Find("dontDestroy")) ref_config = persistente->GetComponent<Config>();
}

std::int32_t logica::Sorteo7() {
    std::erase(fig7Sorteo, 7);
    // In 64 bits: a setting near the top of the range must not wrap into a negative threshold.
    const std::int64_t porcentaje = ref_config ? ref_config->sorteo7pro : 0;
    const std::int64_t c = porcentaje * 13 / 100;
    const int r = engine::Random::Range(0, 1300);
    if (c >= r) return 7;
    if (fig7Sorteo.empty()) return 7;
    return fig7Sorteo[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fig7Sorteo.size())))];
}

}  // namespace karuvel

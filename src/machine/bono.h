#pragma once
// The two bonus pots: the blue pot paid by the bonus panel and the coconut pot paid when all five
// coconuts are lit. Here: the members the play controller uses; the payouts come with the pots' own
// work.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace karuvel {

class bono : public engine::Component {
public:
    // Pot settings, refreshed from the session store for every play.
    std::int32_t n_incremento_bonus{0}, incr_bonus{0}, valorInicialBonus{0};
    std::int32_t valorInicialBonoCoco{0}, n_incremento_bono_coco{0}, incr_bono_coco{0};
    std::int32_t contenedorBonus{0};     // the blue pot
    std::int32_t contenedorBonoCoco{0};  // the coconut pot
    std::int32_t subContenedor{0}, subContenedorAzul{0};
    bool completoVerde{false}, completoVerde2{false};
    engine::Ref<engine::GameObject> karuvelLuz;  // the Karuvel lamp

    void bonoAzul(std::int32_t valor);
    void bonoVerde(std::int32_t valor);
    void startCoroutineBonus();  // the blue pot payout
    void startCoroutineVerde();  // the coconut pot payout

    // How often each was called (the payouts are not built yet).
    int pagosAzul{0}, pagosVerde{0};
};

}  // namespace karuvel

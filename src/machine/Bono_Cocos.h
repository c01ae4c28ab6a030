#pragma once
// The coconut bonus. Here: the draws it receives, the award of one explosion (which the mystery bounce
// uses) and the members the play controller uses; the coconut runs come with their own work.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace karuvel {

class Management_game;
class creditoPremio;

class Bono_Cocos : public engine::Component {
public:
    engine::Ref<Management_game> managementGame;        // set by the play controller
    engine::Ref<karuvel::creditoPremio> refCreditoPremio;  // set by the play controller

    std::array<std::int32_t, 3> posicionesSorteadasJExpl{0, 0, 0};
    std::int32_t randomTipo{0};
    bool explAleatorio{false}, explTren{false}, explNormal{false};
    bool aleatorio_Vali{false}, trenValidacion{false};
    std::int32_t nArrayT1{0}, ultimoCount3{0};
    std::int32_t nArray{0};

    // Prize counters of the explosions.
    std::int32_t cerezaDn{0}, pinaDn{0}, limonDn{0}, manzanaDn{0}, peraDn{0}, uvaDn{0}, sandiaDn{0};
    std::int32_t pinaSmall{0}, limonSmall{0}, manzanaSmall{0}, peraSmall{0}, uvaSmall{0}, sandiaSmall{0};
    std::int32_t karuvel100{0}, karuvel50{0};
    std::int32_t premioGanado2{0};
    std::vector<std::int32_t> explota_premio;
    int veces_coco_explota{0};

    // The award of one explosion of kind k (4: the play controller's own stop panel, which also starts
    // its bounce run) with amount m; the prize becomes the sum of the counters.
    void explota_switch(int k, std::int32_t m);
    // The sum of explota_premio.
    std::int64_t SumaPremios() const;
    void Coco_Explota();
    void ResetAllValues();
    void pararAnimacionDelay();

private:
    void RehacerPremios();
    std::int32_t* Contador(int panel);
};

}  // namespace karuvel

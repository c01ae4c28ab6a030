#include "machine/Bono_Cocos.h"

#include "machine/Management_game.h"
#include "machine/ValorPaneles.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <limits>

namespace karuvel {

void Bono_Cocos::explota_switch(int k, std::int32_t m) {
    if (k == 4 && managementGame) {
        nArray = managementGame->count - 1;
        managementGame->startCorrutinaExplota();
    }
    RehacerPremios();
    if (std::int32_t* contador = Contador(nArray)) {
        *contador += m;
        premioGanado2 = *contador;
        RehacerPremios();
    }
    if (refCreditoPremio) {
        const auto suma = std::clamp<std::int64_t>(SumaPremios(), 0, std::numeric_limits<std::int32_t>::max());
        refCreditoPremio->premioGanado = static_cast<std::int32_t>(suma);
        refCreditoPremio->Premio();
    }
}

std::int64_t Bono_Cocos::SumaPremios() const {
    std::int64_t suma = 0;
    for (auto v : explota_premio) suma += v;
    return suma;
}

void Bono_Cocos::Coco_Explota() { ++veces_coco_explota; }

void Bono_Cocos::ResetAllValues() {
    for (auto* c : {&cerezaDn, &pinaDn, &limonDn, &manzanaDn, &peraDn, &uvaDn, &sandiaDn, &pinaSmall, &limonSmall,
                    &manzanaSmall, &peraSmall, &uvaSmall, &sandiaSmall, &karuvel100, &karuvel50})
        *c = 0;
    premioGanado2 = 0;
    std::fill(explota_premio.begin(), explota_premio.end(), 0);
    if (managementGame && managementGame->refBono) {
        managementGame->refBono->subContenedor = 0;
        managementGame->refBono->subContenedorAzul = 0;
    }
    if (managementGame) {
        managementGame->startWorm = 1;
        managementGame->desacBool = false;
        managementGame->reiniciarVariablesPerder();
    }
}

void Bono_Cocos::pararAnimacionDelay() {}

void Bono_Cocos::RehacerPremios() {
    std::int32_t sub = 0, subAzul = 0;
    if (managementGame && managementGame->refBono) {
        sub = managementGame->refBono->subContenedor;
        subAzul = managementGame->refBono->subContenedorAzul;
    }
    explota_premio = {cerezaDn, pinaDn, limonDn, manzanaDn, peraDn, uvaDn, sandiaDn, pinaSmall, limonSmall,
                      manzanaSmall, peraSmall, uvaSmall, sandiaSmall, karuvel100, karuvel50, sub, subAzul};
}

std::int32_t* Bono_Cocos::Contador(int panel) {
    if (!managementGame || panel < 0 || panel >= static_cast<int>(managementGame->figuras_frutas.size())) return nullptr;
    auto* lamp = managementGame->figuras_frutas[panel].Get();
    auto* padre = lamp ? lamp->parent() : nullptr;
    auto* valor = padre ? padre->GetComponent<ValorPaneles>() : nullptr;
    if (!valor) return nullptr;
    const auto& e = valor->etiqueta;
    const auto& n = valor->nombre;
    if (e == "GC") return &cerezaDn;
    if (e == "KAR1") return &karuvel50;
    if (e == "KAR2") return &karuvel100;
    if (e != "C" && e != "G") return nullptr;
    const bool chica = e == "C";
    if (n == "pina") return chica ? &pinaSmall : &pinaDn;
    if (n == "limon") return chica ? &limonSmall : &limonDn;
    if (n == "manzana") return chica ? &manzanaSmall : &manzanaDn;
    if (n == "pera") return chica ? &peraSmall : &peraDn;
    if (n == "uva") return chica ? &uvaSmall : &uvaDn;
    if (n == "sandia") return chica ? &sandiaSmall : &sandiaDn;
    return nullptr;
}

}  // namespace karuvel

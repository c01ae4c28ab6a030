#include "machine/MayorMenor.h"

#include "machine/LucesRebote.h"
#include "machine/Management_game.h"
#include "machine/animacionInicial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/ui/EventTrigger.h"

namespace karuvel {

MayorMenor::MayorMenor() { Bind("RecorridoAyuda", &MayorMenor::RecorridoAyuda); }

void MayorMenor::EventBtnMayMen(int state) {
    estadoBoton = state;
    for (auto* trigger : {img_Mayor.Get(), img_Menor.Get()})
        if (trigger && !trigger->triggers.empty()) trigger->SetListenerState(0, 0, state);
}

void MayorMenor::IniciarRecorridoAyuda() {
    auto* lamps = managementGame ? managementGame->animacion.Get() : nullptr;
    if (lamps && lamps->valiPanelAyuda) {
        countAyuda = lamps->latestCount;
        lamps->valiPanelAyuda = false;
    }
    m_enPausa = false;
    if (!corrutinaAyuda.valid()) corrutinaAyuda = RecorridoAyuda();
    StartRoutine(corrutinaAyuda);
}

void MayorMenor::LugarParaAyuda() {
    const int d = engine::Random::Range(0, 2);
    static constexpr std::int32_t kArriba[4] = {2, 1, 2, 3};
    static constexpr std::int32_t kAbajo[4] = {2, 0, 4, 3};
    if (lugarPara2 < 0 || lugarPara2 > 3) return;
    countAyuda = d == 0 ? kArriba[lugarPara2] : kAbajo[lugarPara2];
    contadorAyuda = lugarPara2 == 0 ? 1 : lugarPara2 == 3 ? 0 : d;
}

void MayorMenor::reiniciarVariablesMayorMenor() {
    acelPanelAyuda = 0;
    desacPanelAyuda = 0;
    tiempoAyuda = 0.25f;
    startDesacAyuda = false;
    if (managementGame) managementGame->startDesacAyuda2 = false;
}

void MayorMenor::Parar_animacion_panel() {}

void MayorMenor::CountWinDoblar(std::int32_t, std::int32_t) {}

engine::Routine MayorMenor::RecorridoAyuda() {
    while (true) {
        if (!managementGame) co_return;
        auto& lamps = managementGame->figAyudaDoblar;
        const bool frenando = managementGame->startDesacAyuda2;
        if (frenando && desacPanelAyuda == 0) {
            LucesRebote::Apagar(lamps);
            LugarParaAyuda();
        }
        LucesRebote::Mover(lamps, countAyuda, contadorAyuda);
        if (frenando) {
            ++desacPanelAyuda;
            tiempoAyuda = timeStaticAyuda + 0.07f * static_cast<float>(desacPanelAyuda);
            if (tiempoAyuda > 0.5764f) {
                reiniciarVariablesMayorMenor();
                m_enPausa = true;
                co_await engine::WaitWhile([this] { return m_enPausa; });
                continue;
            }
        } else if (acelPanelAyuda < 7) {
            ++acelPanelAyuda;
            tiempoAyuda = 0.25f - 0.035f * static_cast<float>(acelPanelAyuda);
        } else {
            tiempoAyuda = timeStaticAyuda;
        }
        co_await engine::WaitForSeconds(tiempoAyuda);
    }
}

}  // namespace karuvel

#include "machine/animacionInicial.h"

#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "platform/engine/Log.h"

namespace karuvel {

void animacionInicial::inicio() {
    ++veces_inicio;
    valiPanelAyuda = true;
}

void animacionInicial::pararAnimacion() {
    ++veces_parar;
    active = true;
    i = 0;
    desc = 23;
    if (managementGame) managementGame->postAnimacion();
}

void animacionInicial::stopCorrutinaAll() {}

void animacionInicial::Parar_animacion_panel() { paneles_animacion.clear(); }

void animacionInicial::ledAnimacion(Estado estado) { ledAnimado = estado == Estado::Encendido; }

engine::Routine animacionInicial::Animacion_Numero(int, std::int32_t) {
    while (true) co_await engine::WaitForSeconds(0.3f);
}

engine::Routine animacionInicial::Animaciones_Panel(int) {
    while (true) co_await engine::WaitForSeconds(0.3f);
}

engine::Routine animacionInicial::ParpadeoCocosActivos() { co_return; }

void animacionInicial::animacionCocos2() {
    if (!managementGame) return;
    for (int p = 1; p < static_cast<int>(managementGame->figuras_frutas.size()); p += 2)
        if (auto* panel = managementGame->figuras_frutas[static_cast<std::size_t>(p)].Get()) panel->SetActive(true);
}

engine::Routine animacionInicial::ExplosionParticula(int, engine::Ref<engine::GameObject>) { co_return; }

void animacionInicial::startAnimacionAyuda() { engine::LogInfo("animacionInicial: help animation (not built yet)"); }

}  // namespace karuvel

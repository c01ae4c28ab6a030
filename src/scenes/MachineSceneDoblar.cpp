/*
 * Builds the pass, double and high/low controls of the double-up and hands them to the two machine
 * components that run it. Input flows one way: a press or release on a control fires an entry of
 * its event trigger, which calls a method of BotonPasar or MayorMenor. In return those components
 * receive pointers to the triggers, the indicators, the particle object and the sound sources made
 * here, so they can drive them later. Nothing is shown as chosen or set to play at start.
 */
#include "scenes/MachineSceneDoblar.h"

#include "machine/BotonPasar.h"
#include "machine/MayorMenor.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "scenes/Layout.h"

#include <string>

namespace karuvel {
namespace {

using engine::GameObject;

// Each control is an image whose sprite carries the art name and a label; the colour between them
// is left at its default.
GameObject* Control(const std::string& nombre, GameObject* padre, const char* arte, const char* etiqueta) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::Rect(objeto);
    objeto->AddComponent<engine::ui::Image>()->sprite = {arte, {}, etiqueta};
    return objeto;
}

// Entry 0 answers the press, entry 1 the release.
engine::ui::EventTrigger* Disparador(GameObject* objeto) {
    // The order of these two calls fixes the indexes that ComposeDoubleUpControls uses with
    // EntryAt, so swapping them would run press actions on release.
    auto* trigger = objeto->AddComponent<engine::ui::EventTrigger>();
    trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
    trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);
    return trigger;
}

// The object and its clip share one name, and the source stays silent on activation until
// something plays it.
engine::audio::AudioSource* Sonido(GameObject* padre, const std::string& nombre, double duracion) {
    auto* fuente = GameObject::Create(nombre, padre)->AddComponent<engine::audio::AudioSource>();
    fuente->clip = engine::audio::AudioClip{nombre, duracion};
    fuente->playOnAwake = false;
    return fuente;
}

// The frame that marks the chosen side, over its control.
GameObject* Indicador(GameObject* control, const char* lado) {
    GameObject* marco = GameObject::Create("elegido", control);
    Layout::Stretch(marco, -8, -8, -8, -8);
    marco->AddComponent<engine::ui::Image>()->sprite = {"indicador_doblar", {1, 0.85f, 0.1f, 0.6f}, lado};
    // Hidden from the start, so neither side looks chosen before a choice is made.
    marco->SetActive(false);
    return marco;
}

}  // namespace

// Both components must already exist: their fields are written with no null check, and the
// listeners are bound to these very instances.
void ComposeDoubleUpControls(GameObject* controles, GameObject* sonidos, BotonPasar* pasar, MayorMenor* mayorMenor) {
    GameObject* botonPasar = Control("btn_pasar", controles, "btn_pasar", "PASAR");
    // The pass and double controls share one corner and column. Their offsets, 160 and 20, differ
    // by 140 while each is 120 high, which leaves a gap of 20.
    Layout::Place(botonPasar, {1, 0}, {220, 120}, {-570, 160}, {1, 0});
    auto* triggerPasar = Disparador(botonPasar);
    // Pass is the one control here that uses both entries: the press starts the coroutine and the
    // release stops it, so the action depends on holding.
    triggerPasar->EntryAt(0)->callback.AddPersistentListener("InicioCoroutine", pasar, &BotonPasar::InicioCoroutine);
    triggerPasar->EntryAt(1)->callback.AddPersistentListener("stopCoroutinePasar", pasar,
                                                             &BotonPasar::stopCoroutinePasar);
    pasar->imagenPasar = triggerPasar;

    GameObject* botonDoblar = Control("btn_doblar", controles, "btn_doblar", "DOBLAR");
    Layout::Place(botonDoblar, {1, 0}, {220, 120}, {-570, 20}, {1, 0});
    auto* triggerDoblar = Disparador(botonDoblar);
    // Doubling acts on the press alone; the release entry exists but has no listener.
    triggerDoblar->EntryAt(0)->callback.AddPersistentListener("pasarDoblar", pasar, &BotonPasar::pasarDoblar);
    pasar->imagenDoblar = triggerDoblar;

    GameObject* mayor = Control("img_mayor", controles, "btn_mayor", "MAYOR");
    Layout::Place(mayor, {0, 0}, {200, 120}, {10, 170}, {0, 0});
    auto* triggerMayor = Disparador(mayor);
    triggerMayor->EntryAt(0)->callback.AddPersistentListener("Mayor", mayorMenor, &MayorMenor::Mayor);
    mayorMenor->img_Mayor = triggerMayor;
    // The frame is a child of its control, so it is placed relative to it and disappears with it.
    mayorMenor->mayor = Indicador(mayor, "MAYOR");

    GameObject* menor = Control("img_menor", controles, "btn_menor", "MENOR");
    Layout::Place(menor, {0, 0}, {200, 120}, {10, 30}, {0, 0});
    auto* triggerMenor = Disparador(menor);
    triggerMenor->EntryAt(0)->callback.AddPersistentListener("Menor", mayorMenor, &MayorMenor::Menor);
    mayorMenor->img_Menor = triggerMenor;
    mayorMenor->menor = Indicador(menor, "MENOR");

    GameObject* particula = GameObject::Create("particula_explosion_doblado", controles);
    particula->AddComponent<engine::fx::ParticleSystem>()->duration = 1;
    // Kept inactive so the burst does not show until the object is activated.
    particula->SetActive(false);
    mayorMenor->particula_explosion = particula;

    mayorMenor->sonidoMa1 = Sonido(sonidos, "sonido_luz_doblar", 0.09);
    // A bare clip with no source of its own, unlike the fields filled by Sonido.
    mayorMenor->doblado_clip = engine::audio::AudioClip{"doblado", 0.09};
    mayorMenor->Op1 = Sonido(sonidos, "sonido_oportunidad", 0.1);
    mayorMenor->oportunidad_clip = engine::audio::AudioClip{"oportunidad", 0.1};
    mayorMenor->winDobladoSound = Sonido(sonidos, "sonido_doblado_completo", 6.9);
    mayorMenor->winDobladoSound2 = Sonido(sonidos, "sonido_doblado_cuenta", 1.0);
    mayorMenor->sonido_ayuda = Sonido(sonidos, "sonido_ayuda", 2.0);
    mayorMenor->pasaCreditoSound = Sonido(sonidos, "sonido_pasa_credito", 3.0);
    mayorMenor->recuperaSound = Sonido(sonidos, "sonido_recupera", 1.0);
    mayorMenor->pierdeMaMe = Sonido(sonidos, "sonido_pierde_doblado", 1.0);
    mayorMenor->Sonidogana2 = Sonido(sonidos, "sonido_gana_doblado", 1.0);
}

}  // namespace karuvel

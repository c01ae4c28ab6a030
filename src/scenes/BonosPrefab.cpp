/*
 * Builds the pots' displays, messages, particle objects and sound sources, and stores the finished
 * pieces in the fields of `bonos` and `cocos`. ComposeBonos is the entry point; the small builders
 * above it make one kind of piece apiece and return what the wiring needs. Messages and particle
 * objects are left inactive, so nothing of a payout shows until it is activated. Both components
 * must exist before the call, as their fields are filled directly.
 */
#include "scenes/BonosPrefab.h"

#include "machine/Bono_Cocos.h"
#include "machine/bono.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/SceneParts.h"

#include <string>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::ui::Color;
using parts::Caja;
using parts::Texto;

// Payout clips play once, whatever their length.
engine::audio::AudioSource* Sonido(GameObject* padre, const std::string& nombre, double duracion) {
    auto* fuente = GameObject::Create(nombre, padre)->AddComponent<engine::audio::AudioSource>();
    fuente->clip = engine::audio::AudioClip{nombre, duracion};
    fuente->loop = false;
    return fuente;
}

// One pot display: its caption over its digits.
engine::ui::Text* Display(GameObject* fila, const char* nombre, const char* etiqueta, float x) {
    // The edges of the box are left to the marquee's lamps.
    GameObject* caja = Caja(nombre, fila, Color{0, 0, 0, 1});
    Layout::Place(caja, {0.5f, 0.5f}, {420, Layout::kPotRowHeight}, {x, 0});
    Layout::Place(Texto("etiqueta", caja, etiqueta, 30)->gameObject(), {0.5f, 1}, {400, 40}, {0, -18}, {0.5f, 1});
    engine::ui::Text* digitos = Texto("digitos", caja, "0", 56);
    // The margins leave 400 x 68 of the 420 x 146 box; the top one, 60, clears the caption, which
    // ends 58 down.
    Layout::Stretch(digitos->gameObject(), 10, 18, 10, 60);
    return digitos;
}

// A pot's message over the machine: its title and the amount, shown by the payout.
struct Mensaje {
    GameObject* objeto;
    engine::fx::Animator* animador;
    engine::ui::Text* monto;
};

// Both pots use this builder, so their messages differ in name and title alone.
Mensaje ComponerMensaje(GameObject* canvas, const char* nombre, const char* titulo) {
    // Over the middle of the board, inside its ring of panels.
    constexpr float kAncho = 680, kAlto = 360;
    GameObject* objeto = Caja(nombre, canvas, Color{0.05f, 0.05f, 0.2f, 0.9f});
    // The top edge lands at 80 + (1000 - 360) / 2 = 400 below the canvas top, so the box covers
    // 400 to 760 and shares its centre, 580, with the board.
    Layout::Place(objeto, {0.5f, 1}, {kAncho, kAlto}, {0, -(Layout::kBoardTop + (Layout::kBoardSize - kAlto) / 2)},
                  {0.5f, 1});
    Layout::Place(Texto("titulo", objeto, titulo, 64)->gameObject(), {0.5f, 1}, {kAncho, 120}, {0, -30}, {0.5f, 1});
    engine::ui::Text* monto = Texto("monto", objeto, "0", 110);
    Layout::Place(monto->gameObject(), {0.5f, 0}, {kAncho, 170}, {0, 30}, {0.5f, 0});
    auto* animador = objeto->AddComponent<engine::fx::Animator>();
    objeto->SetActive(false);
    return {objeto, animador, monto};
}

GameObject* Particulas(GameObject* canvas, const char* nombre) {
    GameObject* plantilla = GameObject::Create(nombre, canvas);
    auto* sistema = plantilla->AddComponent<engine::fx::ParticleSystem>();
    sistema->duration = 1.0f;
    sistema->startLifetime = 1.0f;
    plantilla->SetActive(false);
    return plantilla;
}

}  // namespace

// Creation order is sibling order on the canvas: the row of pots, then the messages, then the
// particle objects.
void ComposeBonos(GameObject* canvas, GameObject* sonidos, bono* bonos, Bono_Cocos* cocos) {
    GameObject* fila = GameObject::Create("botes", canvas);
    Layout::Place(fila, {0.5f, 1}, {1040, Layout::kPotRowHeight}, {0, -Layout::kPotRowTop}, {0.5f, 1});
    // Boxes 420 wide centred at -260 and 260 cover -470 to -50 and 50 to 470, which fits the 1040
    // row with 100 between them.
    bonos->textBonus = Display(fila, "bonus", "BONUS", -260);
    bonos->textBonoCoco = Display(fila, "bono_coco", "BONO COCO", 260);

    const Mensaje azul = ComponerMensaje(canvas, "mensaje_bonus", "¡BONUS!");
    bonos->animacionCompletaBonus = azul.objeto;
    bonos->mensajeCompletaBonusAni = azul.animador;
    bonos->mensajeMontoBonus = azul.monto;
    const Mensaje cocosMensaje = ComponerMensaje(canvas, "mensaje_bono_coco", "¡BONO COCO!");
    bonos->animacionCompletaCocos = cocosMensaje.objeto;
    bonos->mensajeCompletaCocoAni = cocosMensaje.animador;
    bonos->mensajeMontoBonoCoco = cocosMensaje.monto;
    bonos->particulaBonus = Particulas(canvas, "particula_bonus");
    bonos->particulaCocosComple = Particulas(canvas, "particula_cocos");

    bonos->campana_bonus = Sonido(sonidos, "campana_bonus", 2.0);
    bonos->musicaBonus = Sonido(sonidos, "musica_bonus", 3.0);
    bonos->campanaBonoCoco = Sonido(sonidos, "campana_bono_coco", 2.0);
    bonos->musicaCompleBonoCoco = Sonido(sonidos, "musica_bono_coco", 4.0);
    bonos->monedaSonidoBonus = Sonido(sonidos, "moneda_bonus", 1.0);

    cocos->sonido_expl1_caida = Sonido(sonidos, "sonido_caida", 0.5);
    cocos->tren_inicia_sonido = Sonido(sonidos, "tren_inicia", 1.5);
    cocos->whistleTrain = Sonido(sonidos, "silbato_tren", 1.0);
    cocos->tren_sonidoP1 = Sonido(sonidos, "audio_tren", 0.1);
    // Adds tren_1, tren_2 and tren_3 as bare clips without sources. They are appended, so the list
    // must be empty beforehand to end up with three.
    for (int i = 1; i <= 3; ++i) cocos->clipsTren.push_back({"tren_" + std::to_string(i), 0.1});
}

}  // namespace karuvel

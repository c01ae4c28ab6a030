#include "scenes/MachineSceneShow.h"

#include "machine/Bono_Cocos.h"
#include "machine/Jackpot.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/WinAnimations.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/coloresGGG.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/Animator.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Layout.h"

#include <string>
#include <vector>

namespace karuvel {
namespace {

using engine::GameObject;

// The ticker strip's own units: a text's half-width there is a quarter of its layout width, and a
// text starts with its left edge at +138 and leaves once its right edge is past -138.
constexpr float kAnchoCinta = 276;
// Layout units covered by one strip unit, so that 276 strip units span exactly the reference
// width.
constexpr float kEscalaCinta = Layout::kReferenceWidth / kAnchoCinta;

// Called without a sprite it gives an empty one, which is how the plain boxes below are made.
GameObject* Imagen(const std::string& nombre, GameObject* padre, engine::ui::Sprite sprite = {}) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::Rect(objeto);
    objeto->AddComponent<engine::ui::Image>()->sprite = std::move(sprite);
    return objeto;
}

// A plain box of one colour (no artwork).
GameObject* Caja(const std::string& nombre, GameObject* padre, engine::ui::Color color) {
    GameObject* objeto = Imagen(nombre, padre);
    objeto->GetComponent<engine::ui::Image>()->color = color;
    return objeto;
}

// Returns the text component rather than its object, so callers go through gameObject() to place
// it.
engine::ui::Text* Texto(const std::string& nombre, GameObject* padre, const std::string& texto, int tamano) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::Rect(objeto);
    auto* text = objeto->AddComponent<engine::ui::Text>();
    text->text = texto;
    text->fontSize = tamano;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    return text;
}

engine::audio::AudioSource* Sonido(GameObject* padre, const std::string& nombre, double duracion) {
    auto* fuente = GameObject::Create(nombre, padre)->AddComponent<engine::audio::AudioSource>();
    fuente->clip = engine::audio::AudioClip{nombre, duracion};
    return fuente;
}

// Callers choose only the duration; the particle lifetime is 1 for each system made here.
engine::fx::ParticleSystem* Particulas(GameObject* padre, const std::string& nombre, float duracion) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::Rect(objeto);
    auto* sistema = objeto->AddComponent<engine::fx::ParticleSystem>();
    sistema->duration = duracion;
    sistema->startLifetime = 1;
    return sistema;
}

// A lamp of the show: a coloured light over its frame, lit while its object is shown.
GameObject* Lampara(const std::string& nombre, GameObject* padre, coloresGGG::coloresPredeterminados color) {
    GameObject* marco = Caja(nombre, padre, engine::ui::Color{0.2f, 0.2f, 0.2f, 1});
    marco->AddComponent<coloresGGG>()->coloresLuces = color;
    // The light must stay the first child of the frame: the lamp lists are filled through
    // GetChild(0).
    GameObject* luz = Caja("luz", marco, engine::ui::kWhite);
    Layout::Stretch(luz, 3, 3, 3, 3);
    return marco;
}

// A burst is placed at a point of the show's grid of world units (x from -3 to 4, y from 3 to 10, in
// whole steps); once shown, it moves to the same point of a grid of eight by eight laid over the
// board, so the bursts go off over the ring and not in a corner of the screen.
class RafagaSobreTablero : public engine::Component {
public:
    engine::Ref<GameObject> tablero;

protected:
    void OnEnable() override {
        if (m_puesta || !tablero) return;
        auto* rt = tablero->GetComponent<engine::ui::RectTransform>();
        if (!rt) return;
        m_puesta = true;
        const engine::ui::Rect r = rt->WorldRect();
        const engine::Vector3 p = transform().position();
        const float paso = r.width / 8;
        transform().SetPosition(
            {r.x + r.width / 2 + (p.x - 0.5f) * paso, r.y + r.height / 2 + (p.y - 6.5f) * paso, p.z});
    }

private:
    bool m_puesta{false};
};

// Makes a number field 56 high, anchored at its parent's top left corner, so `lugar` takes a
// negative y to go down. The box, the text and the field share one object.
engine::ui::InputField* Campo(const std::string& nombre, GameObject* padre, engine::Vector2 lugar, float ancho) {
    GameObject* objeto = Caja(nombre, padre, engine::ui::kWhite);
    Layout::Place(objeto, {0, 1}, {ancho, 56}, lugar, {0, 1});
    auto* texto = objeto->AddComponent<engine::ui::Text>();
    texto->fontSize = 32;
    texto->color = engine::ui::kBlack;
    texto->alignment = engine::ui::TextAnchor::MiddleCenter;
    auto* campo = objeto->AddComponent<engine::ui::InputField>();
    campo->contentType = engine::ui::InputField::ContentType::IntegerNumber;
    return campo;
}

GameObject* BotonDebug(const std::string& nombre, GameObject* padre, const char* etiqueta, Management_game* juego,
                       const char* evento) {
    GameObject* boton = Caja(nombre, padre, engine::ui::Color{0.25f, 0.5f, 0.85f, 1});
    Layout::Stretch(Texto("texto", boton, etiqueta, 30)->gameObject());
    engine::Ref<Management_game> refJuego(juego);
    const std::string palabra = evento;
    boton->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(
        "Eventos_Debug",
        [refJuego, palabra] {
            if (refJuego) refJuego->Eventos_Debug(palabra);
        },
        engine::ui::kListenerRuntimeOnly, juego);
    return boton;
}

// The tester's panel: a bet (from) and the top of its random range (to) per symbol, the number of
// plays, the bet-change interval, the random toggle and the apply and loop buttons. Its entry shows
// only in debug mode.
void ComponerPanelDebug(GameObject* canvas, Management_game* juego) {
    GameObject* entrada = BotonDebug("mode_debug", canvas, "DEBUG", juego, "abrir_panel");
    Layout::PlaceFromTop(entrada, 880, 20, 180, 80);
    entrada->SetActive(false);
    juego->mode_debug_obj = entrada;

    GameObject* panel = Caja("panel_debug", canvas, engine::ui::Color{0.1f, 0.1f, 0.12f, 0.95f});
    Layout::PlaceFromTop(panel, 90, 200, 900, 1200);
    static constexpr const char* kNombres[8] = {"Cereza", "Pina", "Limon",  "Manzana",
                                                "Pera",   "Uva",  "Sandia", "Karuvel"};
    for (int k = 0; k < 8; ++k) {
        const float y = -40 - 70.f * k;
        Layout::Place(Texto(std::string("fig_") + kNombres[k], panel, kNombres[k], 32)->gameObject(), {0, 1}, {220, 56},
                      {30, y}, {0, 1});
        juego->ap_fig_dg_desde[static_cast<std::size_t>(k)] =
            Campo(std::string("desde_") + kNombres[k], panel, {280, y}, 250);
        juego->ap_fig_dg_hasta[static_cast<std::size_t>(k)] =
            Campo(std::string("hasta_") + kNombres[k], panel, {560, y}, 250);
    }
    auto fila = [&](const char* nombre, const char* etiqueta, float y) {
        Layout::Place(Texto(std::string("txt_") + nombre, panel, etiqueta, 30)->gameObject(), {0, 1}, {240, 56},
                      {30, y}, {0, 1});
        return Campo(nombre, panel, {280, y}, 250);
    };
    juego->inp_cant_jugadas = fila("inp_cant_jugadas", "Jugadas", -620);
    juego->inp_rang_jugadas = fila("inp_rang_jugadas", "Cambio cada", -690);
    juego->inp_credit_debug = fila("inp_credit_debug", "Credito", -760);

    GameObject* aleatorio = Caja("random_ap_tg", panel, engine::ui::kWhite);
    Layout::Place(aleatorio, {0, 1}, {56, 56}, {600, -620}, {0, 1});
    auto* toggle = aleatorio->AddComponent<engine::ui::Toggle>();
    engine::Ref<Management_game> refJuego(juego);
    toggle->onValueChanged.AddListener([refJuego](bool activo) {
        if (refJuego) refJuego->Rm_Apuesta(activo);
    });
    juego->random_ap_tg = toggle;
    Layout::Place(Texto("txt_random", panel, "Aleatorio", 30)->gameObject(), {0, 1}, {200, 56}, {670, -620}, {0, 1});

    engine::ui::Text* contador = Texto("cantidad_jugada_txt", panel, "Jugada: 0", 32);
    Layout::Place(contador->gameObject(), {0, 1}, {400, 56}, {30, -850}, {0, 1});
    juego->cantidad_jugada_txt = contador;
    GameObject* aplicar = BotonDebug("btn_aplica_dg", panel, "Aplicar", juego, "aplicar");
    Layout::Place(aplicar, {0, 0}, {260, 100}, {30, 40}, {0, 0});
    GameObject* bucle = BotonDebug("btn_bucle_dg", panel, "Iniciar Bucle", juego, "bucle");
    Layout::Place(bucle, {0, 0}, {260, 100}, {320, 40}, {0, 0});
    GameObject* cerrar = BotonDebug("btn_cerrar_dg", panel, "Cerrar", juego, "cerrar");
    Layout::Place(cerrar, {0, 0}, {260, 100}, {610, 40}, {0, 0});
    juego->btn_aplica_dg = aplicar;
    juego->btn_bucle_dg = bucle;
    juego->panel_debug = panel;
    panel->SetActive(false);
}

}  // namespace

WinAnimations* ComposePromotionOverlay(GameObject* canvas) {
    GameObject* promocion = GameObject::Create("promocion", canvas);
    Layout::Stretch(promocion);
    auto* win = promocion->AddComponent<WinAnimations>();

    GameObject* fondo = Caja("background", promocion, engine::ui::kClear);
    Layout::Stretch(fondo);
    GameObject* bloqueo = Imagen("block_background", promocion);
    Layout::Stretch(bloqueo);
    bloqueo->GetComponent<engine::ui::Image>()->color = engine::ui::kClear;
    GameObject* destello = Caja("destello", promocion, engine::ui::Color{1, 0.85f, 0.2f, 0.35f});
    Layout::Centre(destello, {1000, 1000}, {0, 300});
    destello->AddComponent<engine::fx::Animator>();

    engine::ui::Text* titulo = Texto("text_win", promocion, "¡PROMOCIÓN GANADA!", 80);
    titulo->color = engine::ui::Color::FromBytes(0xFB, 0xB5, 0x10);
    titulo->fontStyle = engine::ui::FontStyle::Bold;
    Layout::Centre(titulo->gameObject(), {1000, 220}, {0, 420});
    titulo->gameObject()->AddComponent<engine::fx::Animator>();

    // The promotion's text is the server's: room for four lines.
    GameObject* subTextWin = Caja("sub_text_win", promocion, engine::ui::Color{1, 1, 1, 0.92f});
    Layout::Centre(subTextWin, {960, 300}, {0, 80});
    subTextWin->AddComponent<engine::fx::Animator>();
    GameObject* campo = GameObject::Create("sub_text", subTextWin);
    Layout::Stretch(campo, 30, 30, 30, 30);
    auto* textoCampo = campo->AddComponent<engine::ui::Text>();
    textoCampo->fontSize = 46;
    textoCampo->color = engine::ui::Color::FromBytes(30, 30, 30);
    textoCampo->alignment = engine::ui::TextAnchor::MiddleCenter;
    auto* subText = campo->AddComponent<engine::ui::InputField>();
    subText->readOnly = true;
    subText->lineType = engine::ui::InputField::LineType::MultiLineNewline;

    GameObject* salir =
        Imagen("salir_panel", promocion, {"btn_salir", engine::ui::Color{0.25f, 0.5f, 0.85f, 1}, "CERRAR"});
    Layout::Centre(salir, {420, 140}, {0, -260});
    salir->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener("SalirPanel", win,
                                                                             &WinAnimations::SalirPanel);
    salir->SetActive(false);

    GameObject* sonidos = GameObject::Create("sonidos", promocion);
    win->textWin = titulo->gameObject();
    win->subTextWin = subTextWin;
    win->destello = destello;
    win->background = fondo;
    win->objectSalirPanel = salir;
    win->blockBackground = bloqueo;
    win->subText = subText;
    win->campanaPromocion = Sonido(sonidos, "campana_promocion", 2.0);
    win->sonidoMonedas = Sonido(sonidos, "sonido_monedas", 4.0);
    win->sonidoExplosion = Sonido(sonidos, "sonido_explosion", 1.0);
    win->musicaPromocion = Sonido(sonidos, "musica_promocion", 10.0);
    win->particleSystem1 = Particulas(promocion, "particulas_explosion", 1.0f);
    win->particleSystem2 = Particulas(promocion, "particulas_monedas", 3.0f);
    promocion->SetActive(false);
    return win;
}

void ComposeMachineShow(GameObject* canvas, GameObject* scripts) {
    auto* animacion = scripts->GetComponent<animacionInicial>();
    auto* jackpot = scripts->GetComponent<Jackpot>();
    auto* juego = scripts->GetComponent<Management_game>();
    auto* mayorMenor = scripts->GetComponent<MayorMenor>();
    if (!animacion || !jackpot || !juego) return;
    animacion->refCreditoPremio = scripts->GetComponent<creditoPremio>();
    animacion->refBono_Cocos = scripts->GetComponent<Bono_Cocos>();
    animacion->refBono = scripts->GetComponent<bono>();
    animacion->refMayorMenor = mayorMenor;
    animacion->refmanagement_game = juego;
    animacion->ref_multiplicador = scripts->GetComponent<multiplicador>();

    // The camera the bursts shake.
    GameObject::Create("Main Camera")->AddComponent<engine::fx::CameraShake>();

    // The marquee along the top and bottom edges of the blue pot's display, inside it, clear of its
    // caption and digits (in the row of the pots when the scene has no pot display).
    using Color = coloresGGG::coloresPredeterminados;
    GameObject* pozo = canvas->FindChild("botes/bonus");
    GameObject* contorno = GameObject::Create("contorno_pozo_bonus", pozo ? pozo : canvas);
    if (pozo) Layout::Stretch(contorno, 16, 2, 16, 2);
    else Layout::PlaceFromTop(contorno, 60, Layout::kPotRowTop, 420, Layout::kPotRowHeight);
    constexpr int kPorLado = 10;
    constexpr float kLado = 14;
    for (int fila = 0; fila < 2; ++fila) {
        for (int n = 0; n < kPorLado; ++n) {
            // Ring order: along the top left to right, then along the bottom right to left.
            const float t = static_cast<float>(fila == 0 ? n : kPorLado - 1 - n) / (kPorLado - 1);
            GameObject* lampara = Lampara("contorno_" + std::to_string(fila * kPorLado + n), contorno,
                                          fila == 0 ? Color::Amarillo : Color::Rojo);
            const float borde = fila == 0 ? 1.0f : 0.0f;
            Layout::Place(lampara, {t, borde}, {kLado, kLado}, {}, {0.5f, borde});
            animacion->contornoPozoBonus.emplace_back(lampara->GetChild(0));
        }
    }

    // The four lower double-up LEDs, over the high and low controls.
    if (GameObject* controles = canvas->FindChild("controles")) {
        for (int n = 0; n < 4; ++n) {
            GameObject* lampara = Lampara("led_doblar_" + std::to_string(n), controles, Color::Celeste);
            Layout::Place(lampara, {0, 1}, {36, 36}, {230, -40 - 46.f * n});
            animacion->ledMayorMenorDown.emplace_back(lampara->GetChild(0));
        }
    }

    // The burst templates: hidden, each copy shows while it plays.
    GameObject* plantillas = GameObject::Create("plantillas_explosion", canvas);
    Layout::Stretch(plantillas);
    // A burst is a round flash the board shows through: it never hides a counter or a lamp.
    GameObject* explosion =
        Imagen("explosion_promocion", plantillas, {"explosion", engine::ui::Color{1, 1, 1, 0.3f}, ""});
    Layout::Rect(explosion)->SetSize({160, 160});
    explosion->GetComponent<engine::ui::Image>()->raycastTarget = false;
    explosion->AddComponent<RafagaSobreTablero>()->tablero = canvas->FindChild("maquina/tablero");
    Particulas(explosion, "particulas", 0.5f);
    explosion->SetActive(false);
    jackpot->particleExplosion = explosion;
    animacion->as_explota = Sonido(scripts, "as_explota", 1.0);
    animacion->explota_particula = engine::audio::AudioClip{"explota_particula", 1.0};
    animacion->cocoParpadea = Sonido(scripts, "coco_parpadea", 1.8);

    // The ticker strip along the band under the pots. Its texts come in at its right end and leave at
    // its left: the strip shows them cut to itself (a view that does not scroll), never past the screen.
    GameObject* cinta = Caja("cinta_promociones", canvas, engine::ui::Color{0.08f, 0.08f, 0.16f, 1});
    Layout::PlaceFromTop(cinta, 0, Layout::kBandTop, Layout::kReferenceWidth, Layout::kBandHeight);
    auto* recorte = cinta->AddComponent<engine::ui::ScrollRect>();
    recorte->horizontal = false;
    recorte->vertical = false;
    GameObject* textos = GameObject::Create("textos", cinta);
    Layout::Centre(textos, {kAnchoCinta, Layout::kBandHeight / kEscalaCinta});
    textos->transform().localScale = {kEscalaCinta, kEscalaCinta, 1};
    engine::ui::Text* plantilla = Texto("texto_promocion", textos, "", 19);
    plantilla->color = engine::ui::Color::FromBytes(0xFB, 0xB5, 0x10);
    Layout::Rect(plantilla->gameObject())->SetSize({100, Layout::kBandHeight / kEscalaCinta * 2});
    plantilla->transform().localScale = {0.5f, 0.5f, 1};
    plantilla->gameObject()->SetActive(false);
    jackpot->textTemplate = plantilla->gameObject();
    jackpot->parentTransform = textos;

    // Over the machine, in this order: the band, the bursts, the notifications (their menu covers the
    // band), the promotion overlay, which covers all of them, and the club's panel; the wallet's panels
    // and popups come over everything of the machine.
    std::vector<GameObject*> capas{cinta, plantillas};
    if (GameObject* notificaciones = canvas->FindChild("notificaciones")) capas.push_back(notificaciones);
    if (GameObject* promocion = canvas->FindChild("promocion")) capas.push_back(promocion);
    if (GameObject* club = canvas->FindChild("panel_club_veralto")) capas.push_back(club);
    if (GameObject* monedero = canvas->FindChild("panel_monedero")) {
        for (GameObject* capa : capas) {
            // Each goes just under the wallet, so the last one placed ends nearest to it.
            const int debajo = monedero->GetSiblingIndex();
            capa->SetSiblingIndex(capa->GetSiblingIndex() < debajo ? debajo - 1 : debajo);
        }
    }

    ComponerPanelDebug(canvas, juego);
}

}  // namespace karuvel

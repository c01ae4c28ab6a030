/*
 * Builds the lucky wheel's part of the machine scene: the cabinet button, the list of pending
 * wheels and the wheel panel, with the components that run them. ComposeLuckyWheel puts the
 * components on `scripts`, builds the three visual groups with the local builders, then connects
 * everything at the end, because the components refer to one another in circles and must exist
 * first. Both panels and the templates start inactive. When the scene starts, CapasRuleta raises
 * the panels over the rest of the canvas and the wallet popup over them.
 */
#include "scenes/LuckyWheelPrefab.h"

#include "machine/Management_game.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/SceneParts.h"
#include "server/Servidor_Slim.h"
#include "wheel/AnimationLuckyWheel.h"
#include "wheel/ArrowItem.h"
#include "wheel/EventosLuckyWheel.h"
#include "wheel/HeaderLuckyWheel.h"
#include "wheel/ItemWheel.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/PanelLuckyWheel.h"
#include "wheel/SpinWheel.h"

#include <cmath>
#include <numbers>
#include <string>

namespace karuvel {
namespace {

using engine::GameObject;
using parts::Imagen;
using parts::Texto;

// The rim, the lamps and the segment templates take their sizes from this.
constexpr float kDiametroRueda = 520;
// The pointer is placed with this radius too; it lies 50 inside the wheel's edge, which is 260
// from the centre.
constexpr float kRadioAdorno = 210;  // where each segment's collider passes under the pointer
constexpr int kLuces = 16;
// Distance from one list row to the next. The row itself is 20 less, which leaves the space
// between rows.
constexpr float kAltoFila = 150;

// Stacks the active rows of the list panel from the top, one under the other.
class ApilarFilas : public engine::Component {
protected:
    // Placing rows after the frame's updates catches those added, shown or hidden during them. A
    // hidden row takes no room: of three with the middle one hidden, the others sit at -20 and
    // -170. Six rows end at -900, the full height of the list's content box.
    void LateUpdate() override {
        float y = -20;
        for (int i = 0; i < gameObject()->childCount(); ++i) {
            GameObject* fila = gameObject()->GetChild(i);
            if (!fila->activeSelf()) continue;
            Layout::Place(fila, {0.5f, 1}, {860, kAltoFila - 20}, {0, y}, {0.5f, 1});
            y -= kAltoFila;
        }
    }
};

// The wheel's panels cover the machine screen and everything composed over it, but stay under the
// wallet popup, which shows the wheel's waits and failures: placed so once the whole scene is there.
class CapasRuleta : public engine::Component {
public:
    engine::Ref<GameObject> lista;
    engine::Ref<GameObject> panel;

protected:
    // Each call puts its object after the siblings before it, so the order of the calls is the
    // result: list, wheel panel, wallet popup. The canvas is reached through the panel's parent,
    // and a missing object just skips its step.
    void Start() override {
        if (lista) lista->SetAsLastSibling();
        if (panel) panel->SetAsLastSibling();
        GameObject* canvas = panel ? panel->parent() : nullptr;
        if (GameObject* popup = canvas ? canvas->FindChild("panel_msg_monedero") : nullptr) popup->SetAsLastSibling();
    }
};

// A button placed as Layout::Place places it, its caption filling it.
engine::ui::Button* Boton(const std::string& nombre, GameObject* padre, const std::string& caption,
                          engine::ui::Color color, engine::Vector2 ancla, engine::Vector2 tamano,
                          engine::Vector2 posicion, engine::Vector2 pivote) {
    // The object gets its size before the caption goes in, in line with the parent-first rule of
    // Layout.
    GameObject* objeto = Imagen(nombre, padre, {}, color);
    Layout::Place(objeto, ancla, tamano, posicion, pivote);
    auto* boton = objeto->AddComponent<engine::ui::Button>();
    Layout::Stretch(Texto("texto", objeto, caption, 44)->gameObject());
    return boton;
}

engine::audio::AudioSource* Sonido(GameObject* padre, const std::string& nombre, double duracion) {
    auto* fuente = GameObject::Create(nombre, padre)->AddComponent<engine::audio::AudioSource>();
    fuente->clip = engine::audio::AudioClip{nombre, duracion};
    // Keeps the source silent until code plays it; otherwise it would sound as soon as its object
    // became active.
    fuente->playOnAwake = false;
    return fuente;
}

// A segment template: its wedge (filled radially from the top, clockwise) with the label or the
// image, the sprite on child 1 and the collider the pointer touches on that same child.
GameObject* PlantillaSegmento(const std::string& nombre, GameObject* padre, bool conImagen) {
    GameObject* plantilla = Imagen(nombre, padre, {}, engine::ui::kWhite);
    // Full wheel size and centred, so a copy rotated about its own centre turns its wedge about
    // the hub.
    Layout::Centre(plantilla, {kDiametroRueda, kDiametroRueda});
    auto* cuna = plantilla->GetComponent<engine::ui::Image>();
    // A radial fill shows a slice of the image by its fill amount: with eight equal segments, 1/8
    // shows 45 degrees.
    cuna->type = engine::ui::Image::Type::Filled;
    cuna->fillMethod = engine::ui::Image::FillMethod::Radial360;
    cuna->fillOrigin = 2;
    cuna->fillClockwise = true;
    cuna->raycastTarget = false;
    plantilla->AddComponent<ItemWheel>();
    // Either branch creates exactly one child, so the label or image is child 0 and "adorno" is
    // child 1 in both kinds of template. Another child would have to come after "adorno".
    if (conImagen) {
        GameObject* imagen = GameObject::Create("imagen", plantilla);
        Layout::Centre(imagen, {90, 90});
        imagen->AddComponent<engine::ui::RawImage>()->raycastTarget = false;
    } else {
        // Read from the rim towards the hub: the label's end sits at its place on the centre line.
        engine::ui::Text* etiqueta = Texto("etiqueta", plantilla, "", 24, engine::ui::TextAnchor::MiddleRight);
        Layout::Place(etiqueta->gameObject(), {0.5f, 0.5f}, {190, 60}, {}, {1, 0.5f});  // room for two lines
        etiqueta->raycastTarget = false;
    }
    GameObject* adorno = Imagen("adorno", plantilla, {"ruleta_adorno", {1, 1, 1, 0.9f}, "·"});
    // Left at the hub in the template; it has to sit at kRadioAdorno from the centre for the
    // pointer to meet it.
    Layout::Centre(adorno, {14, 14});
    adorno->GetComponent<engine::ui::Image>()->raycastTarget = false;
    // Only the pointer is a trigger: the segments need not be checked against each other.
    auto* colisor = adorno->AddComponent<engine::Collider2D>();
    colisor->SetCircle(2);
    colisor->isTrigger = false;
    // A copy of an inactive object starts inactive as well, so it has to be activated once it is
    // filled in.
    plantilla->SetActive(false);
    return plantilla;
}

// A play-count row of the list panel: child 0's child 0 the progress fill, then the progress text,
// the slider and the row's caption.
GameObject* PlantillaFila(GameObject* padre) {
    // The order of creation below produces the child positions stated above; a new child belongs
    // after the caption so that they hold.
    GameObject* fila = Imagen("fila_ruleta", padre, {}, {0.15f, 0.1f, 0.3f, 1});
    Layout::Place(fila, {0.5f, 1}, {860, kAltoFila - 20}, {}, {0.5f, 1});
    GameObject* barra = Imagen("barra", fila, {}, {0.05f, 0.05f, 0.1f, 1});
    Layout::Place(barra, {0, 0}, {560, 40}, {30, 20}, {0, 0});
    GameObject* relleno = Imagen("relleno", barra, {}, {1, 0.75f, 0.1f, 1});
    Layout::Stretch(relleno);
    auto* imagen = relleno->GetComponent<engine::ui::Image>();
    // Progress is shown by the fill amount, not by resizing: 3 plays of 10 would be 0.3, growing
    // from the left. The rectangle keeps covering the bar.
    imagen->type = engine::ui::Image::Type::Filled;
    imagen->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    imagen->fillOrigin = 0;
    imagen->SetFillAmount(0);
    engine::ui::Text* progreso = Texto("progreso", fila, "0/0", 44, engine::ui::TextAnchor::MiddleRight);
    Layout::Place(progreso->gameObject(), {1, 0}, {220, 60}, {-30, 10}, {1, 0});
    GameObject* deslizador = GameObject::Create("deslizador", fila);
    // Takes the same rectangle as the bar. It cannot be dragged, since it shows progress and is no
    // control.
    Layout::Place(deslizador, {0, 0}, {560, 40}, {30, 20}, {0, 0});
    deslizador->AddComponent<engine::ui::Slider>()->interactable = false;
    engine::ui::Text* titulo = Texto("titulo", fila, "Ruleta por jugadas", 40, engine::ui::TextAnchor::MiddleLeft);
    Layout::Place(titulo->gameObject(), {0, 1}, {600, 60}, {30, -5}, {0, 1});
    fila->SetActive(false);
    return fila;
}

}  // namespace

// Meant for one call per scene: apart from ManageLuckyWheel, which is reused when present, a
// second call would add the components and objects again.
void ComposeLuckyWheel(GameObject* canvas, GameObject* scripts) {
    // May be null. The wheel's components then hold no server, and the links back from it are
    // skipped at the end.
    auto* servidor = scripts->GetComponent<Servidor_Slim>();
    auto* manage = scripts->GetComponent<ManageLuckyWheel>();
    if (!manage) manage = scripts->AddComponent<ManageLuckyWheel>();
    auto* registro = scripts->AddComponent<PanelLuckyWheel>();
    auto* spin = scripts->AddComponent<SpinWheel>();
    auto* efectos = scripts->AddComponent<AnimationLuckyWheel>();
    auto* eventos = scripts->AddComponent<EventosLuckyWheel>();
    GameObject* sonidos = GameObject::Create("sonidos_ruleta", scripts);

    // --- the wheel button: its press opens a ready wheel or the list ---------------------------------
    GameObject* botonRuleta = Imagen("btn_ruleta", canvas, {"btn_ruleta", {}, "RULETA"});
    Layout::Place(botonRuleta, {1, 1}, {200, Layout::kButtonRowHeight}, {-30, -Layout::kButtonRowTop}, {1, 1});
    auto* trigger = botonRuleta->AddComponent<engine::ui::EventTrigger>();
    // The press is entry 0 and the release entry 1, by order of adding. The press opens the panel,
    // while the release has a listener that does nothing.
    trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
    trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);
    trigger->EntryAt(0)->callback.AddPersistentListener("AbrirPanel", registro, &PanelLuckyWheel::AbrirPanel);
    trigger->EntryAt(1)->callback.AddPersistentListener("AbrirPanel", [] {});
    manage->btn_ruleta = trigger;
    GameObject* relleno = Imagen("progreso", botonRuleta, {}, {1, 0.8f, 0.1f, 0.55f});
    Layout::Place(relleno, {0.5f, 0}, {200, 14}, {0, 0}, {0.5f, 0});
    auto* imgProgreso = relleno->GetComponent<engine::ui::Image>();
    imgProgreso->type = engine::ui::Image::Type::Filled;
    imgProgreso->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    imgProgreso->fillOrigin = 0;
    // Starts empty, so no progress shows before the first update from PanelLuckyWheel, which
    // receives this image below.
    imgProgreso->SetFillAmount(0);
    // The strip lies over the button and must not take the press meant for the trigger; the same
    // goes for the badge below.
    imgProgreso->raycastTarget = false;
    GameObject* globo = Imagen("globo", botonRuleta, {}, {0.85f, 0.1f, 0.1f, 1});
    // Anchored at the button's upper-right corner with a centred pivot, so the 48-wide badge
    // sticks out 24 to the right and 24 upwards.
    Layout::Place(globo, {1, 1}, {48, 48}, {0, 0}, {0.5f, 0.5f});
    globo->GetComponent<engine::ui::Image>()->raycastTarget = false;
    engine::ui::Text* cantidad = Texto("cantidad", globo, "0", 36);
    Layout::Stretch(cantidad->gameObject());
    eventos->btnLuckyWheelAni = botonRuleta->AddComponent<engine::fx::Animator>();
    eventos->audioBtnSource = Sonido(sonidos, "sonido_boton_ruleta", 1.0);
    // These clips are kept apart from the source, which already has one of its own, so one source
    // can serve both events.
    eventos->nuevaRuletaClip = {"nueva_ruleta", 1.0};
    eventos->completadaRuletaClip = {"ruleta_completada", 1.0};

    // --- the list of pending play-count wheels ---------------------------------------------------------
    GameObject* lista = Imagen("panel_lista_ruletas", canvas, {}, {0, 0, 0, 0.75f});
    Layout::Stretch(lista);
    GameObject* cajaLista = Imagen("caja", lista, {}, {0.08f, 0.05f, 0.2f, 1});
    Layout::Centre(cajaLista, {940, 1200});
    Layout::Place(Texto("titulo", cajaLista, "Ruletas pendientes", 60)->gameObject(), {0.5f, 1}, {900, 100}, {0, -20},
                  {0.5f, 1});
    GameObject* contenido = GameObject::Create("contenido", cajaLista);
    Layout::Place(contenido, {0.5f, 1}, {900, 900}, {0, -140}, {0.5f, 1});
    // ApilarFilas places the active children of this box as rows, so nothing else should be put in
    // it. That is why the template's holder goes under `lista` instead.
    contenido->AddComponent<ApilarFilas>();
    GameObject* plantillasLista = GameObject::Create("plantillas", lista);
    Layout::Stretch(plantillasLista);
    plantillasLista->SetActive(false);
    engine::ui::Button* cerrarLista =
        Boton("btn_cerrar", cajaLista, "Cerrar", {0.6f, 0.1f, 0.1f, 1}, {0.5f, 0}, {360, 120}, {0, 30}, {0.5f, 0});
    cerrarLista->onClick.AddPersistentListener("CerrarPanel", registro, &PanelLuckyWheel::CerrarPanel);
    lista->SetActive(false);

    // --- the wheel panel -----------------------------------------------------------------------------
    GameObject* panel = Imagen("panel_ruleta", canvas, {}, {0.03f, 0.02f, 0.1f, 0.96f});
    Layout::Stretch(panel);
    auto* animacionPanel = panel->AddComponent<engine::fx::Animator>();
    engine::ui::Text* titulo = Texto("titulo", panel, "", 64);
    Layout::Place(titulo->gameObject(), {0.5f, 1}, {1000, 110}, {0, -180}, {0.5f, 1});
    engine::ui::Text* cabecera = Texto("cabecera", panel, "", 56);
    Layout::Place(cabecera->gameObject(), {0.5f, 1}, {1000, 90}, {0, -300}, {0.5f, 1});
    cabecera->color = {1, 0.85f, 0.2f, 1};
    // The header component shares the panel's object and is handed on below to both the pointer
    // and the effects.
    auto* header = panel->AddComponent<HeaderLuckyWheel>();
    header->txtHeader = cabecera;

    GameObject* luces = GameObject::Create("luces", panel);
    // The centre is 100 above the panel's. The wheel, hub, pointer, templates and result box
    // repeat that offset, so they have to move together.
    Layout::Centre(luces, {kDiametroRueda + 80, kDiametroRueda + 80}, {0, 100});
    GameObject* aro = Imagen("aro", luces, {}, {0.5f, 0.35f, 0.05f, 1});
    // The rim's radius is 290 against the wheel's 260, which leaves a visible band of 30.
    Layout::Centre(aro, {kDiametroRueda + 60, kDiametroRueda + 60});
    for (int i = 0; i < kLuces; ++i) {
        // Lamps run counterclockwise from the right, 22.5 degrees apart, on radius 275: lamp 0 is
        // at (275, 0) and lamp 4 at (0, 275). Being 20 wide, they cover 265 to 285, inside the
        // rim's band.
        const float angulo = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kLuces;
        GameObject* luz = Imagen("luz_" + std::to_string(i), luces, {}, {1, 0.95f, 0.6f, 1});
        const float radio = kDiametroRueda / 2 + 15;
        Layout::Centre(luz, {20, 20}, {radio * std::cos(angulo), radio * std::sin(angulo)});
        // Stored in the order of their angles, so neighbours in the list are neighbours on the
        // rim.
        efectos->luces.emplace_back(luz);
    }

    // The segments hang under `rueda`, while rim, hub and pointer belong to the panel: turning
    // `rueda` carries the segments and leaves the others still.
    GameObject* rueda = GameObject::Create("rueda", panel);
    Layout::Centre(rueda, {kDiametroRueda, kDiametroRueda}, {0, 100});
    GameObject* segmentos = GameObject::Create("segmentos", rueda);
    Layout::Centre(segmentos, {kDiametroRueda, kDiametroRueda});
    // Created after the wheel, so it is drawn over the point where the wedges meet.
    GameObject* eje = Imagen("eje", panel, {}, {0.9f, 0.75f, 0.2f, 1});
    Layout::Centre(eje, {70, 70}, {0, 100});

    // The pointer stands over the wheel's top, on the circle the segments' colliders run along.
    GameObject* puntero = Imagen("puntero", panel, {"ruleta_puntero", {0.95f, 0.1f, 0.1f, 1}, "▼"});
    // The centre is at 100 + 210 = 310 above the panel's, straight over the wheel's centre.
    Layout::Centre(puntero, {50, 70}, {0, 100 + kRadioAdorno});
    puntero->AddComponent<engine::Collider2D>()->SetCircle(2);
    auto* flecha = puntero->AddComponent<ArrowItem>();
    flecha->headerLuckyWheel = header;
    flecha->animationLuckyWheel = efectos;

    GameObject* plantillas = GameObject::Create("plantillas", panel);
    // Same size and centre as the wheel, so a template's copy moved under `segmentos` keeps its
    // place relative to the new parent and is centred on the hub.
    Layout::Centre(plantillas, {kDiametroRueda, kDiametroRueda}, {0, 100});
    GameObject* plantillaTexto = PlantillaSegmento("segmento_texto", plantillas, false);
    GameObject* plantillaImagen = PlantillaSegmento("segmento_imagen", plantillas, true);

    engine::ui::Button* girar =
        Boton("btn_girar", panel, "GIRAR", {0.1f, 0.55f, 0.15f, 1}, {0.5f, 0}, {420, 150}, {0, 420}, {0.5f, 0});
    GameObject* brillo = Imagen("brillo", girar->gameObject(), {}, {1, 1, 0.6f, 0.35f});
    // Negative margins make the glow larger than its button, 12 on each side: 444 x 174 around 420
    // x 150. No field is given to it, so code reaches it through the button, after the caption
    // among its children.
    Layout::Stretch(brillo, -12, -12, -12, -12);
    brillo->GetComponent<engine::ui::Image>()->raycastTarget = false;
    girar->onClick.AddPersistentListener("IniciarJugadaRuleta", manage, &ManageLuckyWheel::IniciarJugadaRuleta);
    // The button starts disabled with its glow hidden, so no spin can be asked for until it is
    // enabled. The close button starts disabled too.
    girar->interactable = false;
    brillo->SetActive(false);
    engine::ui::Button* cerrar =
        Boton("btn_cerrar", panel, "X", {0.6f, 0.1f, 0.1f, 1}, {1, 1}, {120, 120}, {-30, -30}, {1, 1});
    cerrar->onClick.AddPersistentListener("ClosePanel", manage, &ManageLuckyWheel::ClosePanel);
    cerrar->interactable = false;

    GameObject* resultado = Imagen("resultado", panel, {}, {0.1f, 0.05f, 0.25f, 0.95f});
    // Centred on the wheel and created after it, so it covers the wheel when shown. It has an
    // animator of its own, apart from the panel's.
    Layout::Centre(resultado, {800, 360}, {0, 100});
    engine::ui::Text* ganaste = Texto("titulo", resultado, "Ganaste", 80);
    Layout::Place(ganaste->gameObject(), {0.5f, 1}, {780, 140}, {0, -30}, {0.5f, 1});
    engine::ui::Text* premio = Texto("premio", resultado, "", 64);
    Layout::Place(premio->gameObject(), {0.5f, 0}, {780, 140}, {0, 40}, {0.5f, 0});
    premio->color = {1, 0.85f, 0.2f, 1};
    auto* animacionResultado = resultado->AddComponent<engine::fx::Animator>();

    GameObject* explosion = GameObject::Create("explosion", panel);
    Layout::Centre(explosion, {10, 10});
    explosion->AddComponent<engine::fx::ParticleSystem>();
    // Kept inactive even when the panel is shown, so opening the wheel sets off no burst.
    explosion->SetActive(false);
    // Hidden after everything inside is built; activating the panel does not activate the
    // templates or the explosion, which are inactive themselves.
    panel->SetActive(false);

    // --- wiring ----------------------------------------------------------------------------------------
    spin->servidor = servidor;
    // Mind the similar names: here and in `manage`, panelLuckyWheel is the wheel panel object; in
    // `registro` it is the list panel, and in the server it is the PanelLuckyWheel component.
    spin->panelLuckyWheel = panel;
    spin->animationLuckyWheel = efectos;
    spin->manageLuckyWheel = manage;
    spin->plantillaTexto = plantillaTexto;
    spin->plantillaImagen = plantillaImagen;
    // New segments go under `segmentos`, which is inside the object given as Circle.
    spin->parentItems = segmentos;
    spin->Circle = rueda;
    spin->txtTitle = titulo;

    efectos->headerLuckyWheel = header;
    efectos->winAnimation = animacionResultado;
    efectos->manageLuckyWheel = manage;
    efectos->itemAudioSource = Sonido(sonidos, "sonido_tic", 0.05);
    // A second clip handed over beside the one its source already has; the explosion below follows
    // the same pattern.
    efectos->itemAudioClip = {"tic", 0.05};
    efectos->winAudio = Sonido(sonidos, "sonido_ruleta_gana", 2.0);
    efectos->loseAudio = Sonido(sonidos, "sonido_ruleta_pierde", 1.5);
    efectos->particleSystem = explosion;
    efectos->explotionParticleAudioSource = Sonido(sonidos, "sonido_explosion", 0.5);
    efectos->explotionClip = {"explosion", 0.5};
    efectos->transitionTitle = Sonido(sonidos, "sonido_transicion", 0.8);
    efectos->panelLuckyWheelAnimation = animacionPanel;
    efectos->spinWheel = spin;

    manage->spinWheel = spin;
    manage->panelLuckyWheel = panel;
    manage->servidor = servidor;
    // With a capital P this is the component that keeps the list, unlike the panel object two
    // lines up.
    manage->PanelLuckyWheel = registro;
    manage->btnSpinWheel = girar;
    manage->btnClose = cerrar;

    registro->manageLuckyWheel = manage;
    registro->servidor = servidor;
    registro->eventosLuckyWheel = eventos;
    registro->contenedorListaLuckyWheel = contenido;
    // The row template goes into the hidden holder, outside the box that ApilarFilas stacks, so it
    // takes no place in the list.
    registro->plantillaRuletaJugada = PlantillaFila(plantillasLista);
    registro->imgProgresoBtn = imgProgreso;
    registro->txtCantidadRuletasCompletadas = cantidad;
    registro->spinWheel = spin;
    registro->panelLuckyWheel = lista;
    registro->btnBubble = Sonido(sonidos, "sonido_burbuja", 0.6);

    // Sits on the canvas because the panels are still inactive when the scene starts, and its work
    // has to be done before either is shown.
    auto* capas = canvas->AddComponent<CapasRuleta>();
    capas->lista = lista;
    capas->panel = panel;

    // Gives the server its way back to the wheel, so that the links between them run in both
    // directions.
    if (servidor) {
        servidor->manageLuckyWheel = manage;
        servidor->panelLuckyWheel = registro;
    }
}

}  // namespace karuvel

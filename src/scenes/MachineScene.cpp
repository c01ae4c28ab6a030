/*
 * Builds the machine scene as a tree of objects in code and then links its controllers to one
 * another. Two constant tables describe the ring of panels and the bet buttons; small helpers turn
 * table rows into images, lamps, press and release triggers and sound sources. ComposeMachineScene
 * first puts the controllers on one scripts object, then creates the visuals under the canvas,
 * storing references in the controllers as it goes. References between controllers are mostly set
 * near the end, when both sides exist. Several lists are matched purely by index, so the order of
 * rows and of creation is part of the contract.
 */
#include "scenes/MachineScene.h"

#include "core/WebsocketSharp.h"
#include "machine/Bono_Cocos.h"
#include "machine/BotonPasar.h"
#include "machine/FrutasBtn.h"
#include "machine/Jackpot.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/ValorLed.h"
#include "machine/ValorPaneles.h"
#include "machine/WinAnimations.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/db.h"
#include "machine/logica.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BonosPrefab.h"
#include "scenes/CameraPrefab.h"
#include "scenes/ClubPrefab.h"
#include "scenes/DontDestroyPrefab.h"
#include "scenes/Layout.h"
#include "scenes/LuckyWheelPrefab.h"
#include "scenes/MachineSceneDoblar.h"
#include "scenes/MachineSceneShow.h"
#include "scenes/MessagePopupPrefab.h"
#include "scenes/NotificationsPrefab.h"
#include "scenes/SceneParts.h"
#include "scenes/WalletPrefab.h"
#include "scenes/WalletAccountPrefab.h"
#include "server/Servidor_Slim.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"
#include "wheel/ManageLuckyWheel.h"

#include <array>
#include <string>
#include <string_view>

namespace karuvel {
namespace {

using engine::GameObject;
using engine::Vector2;
using parts::Imagen;
using parts::Texto;

// The board, panel by panel: the name the pay table reads, the tag and fruit name the stop-panel outcome
// and the coconut bonus read, the group, and the artwork.
struct PanelTablero {
    // Becomes the name of the lamp object, not of the panel, which is called panel_0, panel_1 and
    // so on. It is the one text that tells repeated fruit apart: manzana_G and manzana_G2 share
    // their tag, fruit name and group.
    const char* nombrePanel;
    // Not unique: ordinary fruit carries G or C, while the coconuts have CB1 to CB5 and the two
    // karuvel panels KAR1 and KAR2.
    const char* etiqueta;
    const char* nombre;
    // Stored separately because it does not follow from the tag: the cherry is tagged GC yet
    // belongs to "chica".
    const char* grupo;
    const char* arte;
};

// A row's position is the panel's number and also the index of its lamp in figuras_frutas, so
// moving a row moves both. Too many rows fail to compile, but too few leave null pointers at the
// end, which must not reach the strings built from them.
constexpr std::array<PanelTablero, Management_game::kPaneles> kTablero{{
    {"pina_G", "G", "pina", "grande", "pina"},
    {"manzana_G", "G", "manzana", "grande", "manzana"},
    {"sandia_C", "C", "sandia", "chica", "sandia"},
    {"coco_azul", "CB1", "coco_azul", "coco", "coco_azul"},
    {"sandia_G", "G", "sandia", "grande", "sandia"},
    {"limon_C", "C", "limon", "chica", "limon"},
    {"limon_G", "G", "limon", "grande", "limon"},
    {"uva_G", "G", "uva", "grande", "uva"},
    {"uva_C", "C", "uva", "chica", "uva"},
    {"coco_amarillo", "CB2", "coco_amarillo", "coco", "coco_amarillo"},
    {"manzana_G2", "G", "manzana", "grande", "manzana"},
    {"manzana_C", "C", "manzana", "chica", "manzana"},
    {"pina_G2", "G", "pina", "grande", "pina"},
    {"coco_verde", "CB3", "coco_verde", "coco", "coco_verde"},
    {"karuvel_50", "KAR1", "karuvel", "karuvel", "karuvel"},
    {"bonus", "CBG", "bonus", "bono", "bonus"},
    {"karuvel_100", "KAR2", "karuvel", "karuvel", "karuvel"},
    {"coco_rojo", "CB4", "coco_rojo", "coco", "coco_rojo"},
    {"limon_G2", "G", "limon", "grande", "limon"},
    {"pera_G", "G", "pera", "grande", "pera"},
    {"pera_C", "C", "pera", "chica", "pera"},
    {"coco_naranja", "CB5", "coco_naranja", "coco", "coco_naranja"},
    {"cereza", "GC", "cereza", "chica", "cereza"},
    {"pina_C", "C", "pina", "chica", "pina"},
}};

// The bet panel, in its own order: button name, artwork, clip, and the press and release operations.
struct BotonApuesta {
    const char* objeto;
    // Also the stem of generated names: "cereza" gives the stake text and clip "apuesta_cereza"
    // and the source "sonido_cereza".
    const char* fruta;
    // Pointers to members, called on the single multiplicador component that the composition
    // creates.
    void (multiplicador::*presionar)();
    void (multiplicador::*soltar)();
    // The name registered next to the function pointer. Nothing ties the two together, so renaming
    // an operation means changing both.
    const char* nombrePresionar;
    const char* nombreSoltar;
};

// Row i must describe the same fruit as entry i of the button, source and clip arrays in
// ComposeMachineScene. The screen runs the other way, with row 0 at the far right.
constexpr std::array<BotonApuesta, multiplicador::kSimbolos> kApuestas{{
    {"btn_cereza", "cereza", &multiplicador::StartCerezaApuesta, &multiplicador::StopCerezaApuesta,
     "StartCerezaApuesta", "StopCerezaApuesta"},
    {"btn_pina", "pina", &multiplicador::StartPinaApuesta, &multiplicador::StopPinaApuesta, "StartPinaApuesta",
     "StopPinaApuesta"},
    {"btn_limon", "limon", &multiplicador::StartLimonApuesta, &multiplicador::StopLimonApuesta, "StartLimonApuesta",
     "StopLimonApuesta"},
    {"btn_manzana", "manzana", &multiplicador::StartManzanaApuesta, &multiplicador::StopManzanaApuesta,
     "StartManzanaApuesta", "StopManzanaApuesta"},
    {"btn_pera", "pera", &multiplicador::StartPeraApuesta, &multiplicador::StopPeraApuesta, "StartPeraApuesta",
     "StopPeraApuesta"},
    {"btn_uva", "uva", &multiplicador::StartUvaApuesta, &multiplicador::StopUvaApuesta, "StartUvaApuesta",
     "StopUvaApuesta"},
    {"btn_sandia", "sandia", &multiplicador::StartSandiaApuesta, &multiplicador::StopSandiaApuesta,
     "StartSandiaApuesta", "StopSandiaApuesta"},
    {"btn_karuvel", "karuvel", &multiplicador::StartKaruvelApuesta, &multiplicador::StopKaruvelApuesta,
     "StartKaruvelApuesta", "StopKaruvelApuesta"},
}};

// A lamp: an image whose object is shown while it is lit.
// A lamp lit over its frame; `etiqueta` is the text the lit lamp shows (its factor), when it has one.
GameObject* Lampara(const std::string& nombre, GameObject* padre, std::string_view arte, bool encendida = false,
                    std::string etiqueta = {}) {
    // The sprite is a local value, so replacing its label affects this lamp alone. An empty label
    // argument keeps whatever label the artwork came with.
    engine::ui::Sprite sprite = Layout::PanelSprite(arte, true);
    if (!etiqueta.empty()) sprite.label = std::move(etiqueta);
    GameObject* lampara = Imagen(nombre, padre, sprite);
    // Off means the whole object is inactive, and that is the default, so the frame underneath is
    // what shows until a controller activates the lamp.
    lampara->SetActive(encendida);
    return lampara;
}

// A control switched through its trigger's listeners: entry 0 the press, entry 1 the release.
engine::ui::EventTrigger* Disparador(GameObject* objeto) {
    // Callers reach the entries by number, so the press has to be added before the release;
    // swapping these lines would make every control act on the wrong gesture.
    auto* trigger = objeto->AddComponent<engine::ui::EventTrigger>();
    trigger->AddEntry(engine::ui::EventTriggerType::PointerDown);
    trigger->AddEntry(engine::ui::EventTriggerType::PointerUp);
    return trigger;
}

// Creates a child object per sound, so clips can overlap and each keeps its own loop setting.
// Starting on awake is switched off, leaving playback to the controllers.
engine::audio::AudioSource* Sonido(GameObject* padre, const std::string& nombre, double duracion,
                                   bool enBucle = false) {
    auto* fuente = GameObject::Create(nombre, padre)->AddComponent<engine::audio::AudioSource>();
    fuente->clip = engine::audio::AudioClip{nombre, duracion};
    fuente->loop = enBucle;
    fuente->playOnAwake = false;
    return fuente;
}

// Carries the lamps from the ring's construction to the play controller, which receives them at
// the end of the composition.
struct Tablero {
    std::vector<engine::Ref<GameObject>> lamparas;
};

// The cabinet: the ring of 24 panels with the counters, the multiplier, help and coconut lamps inside.
Tablero ComponerTablero(GameObject* maquina) {
    GameObject* anillo = GameObject::Create("tablero", maquina);
    Layout::Place(anillo, {0.5f, 1}, {Layout::kBoardSize, Layout::kBoardSize}, {0, -Layout::kBoardTop}, {0.5f, 1});
    std::vector<GameObject*> paneles;
    Tablero tablero;
    // The panel, its lamp and the table row share the index i. The outcome data goes on the panel
    // as a component, while the lamp is a child object, and being the first child is what the
    // stretch below relies on.
    for (int i = 0; i < Management_game::kPaneles; ++i) {
        const PanelTablero& p = kTablero[i];
        GameObject* panel = Imagen("panel_" + std::to_string(i), anillo, Layout::PanelSprite(p.arte, false));
        auto* valor = panel->AddComponent<ValorPaneles>();
        valor->etiqueta = p.etiqueta;
        valor->grupo = p.grupo;
        valor->nombre = p.nombre;
        GameObject* lampara = Lampara(p.nombrePanel, panel, p.arte);
        paneles.push_back(panel);
        tablero.lamparas.emplace_back(lampara);
    }
    // Seven panels a side with shared corners make 4 * 7 - 4 = 24 places. In the loop below the
    // variable is the panel itself; GetChild(0) is its lamp, inset by 6 so that a rim of the panel
    // stays visible around it.
    Layout::PlaceRing(paneles, {0, 0, Layout::kBoardSize, Layout::kBoardSize}, 8);
    // A child keeps its place relative to its parent's pivot, so the lamps fill their panels only once
    // the ring has placed the panels.
    for (GameObject* lampara : paneles) Layout::Stretch(lampara->GetChild(0), 6, 6, 6, 6);
    return tablero;
}

}  // namespace

// The order matters: controllers first, because the visuals store references in them; then the
// visuals; then the links between controllers; and last the show, which works from the finished
// canvas and scripts.
void ComposeMachineScene(engine::Scene& scene) {
    CreateDontDestroy();
    engine::GameObject::Create("WebsocketSharp")->AddComponent<WebsocketSharp>();

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();

    // The controllers share this object because the wheel, camera and show composers receive it
    // instead of single components. A component they need must be added before they run. The
    // pointers kept here are used for wiring down to the end of the function.
    auto* scripts = engine::GameObject::Create("scripts_y_otros");
    auto* servidor = scripts->AddComponent<Servidor_Slim>();
    auto* monedero = scripts->AddComponent<Monedero_class>();
    auto* club = scripts->AddComponent<Club_veralto>();
    auto* credito = scripts->AddComponent<creditoPremio>();
    auto* contador = scripts->AddComponent<db>();
    auto* apuestas = scripts->AddComponent<multiplicador>();
    auto* mayorMenor = scripts->AddComponent<MayorMenor>();
    auto* animacion = scripts->AddComponent<animacionInicial>();
    auto* bonos = scripts->AddComponent<bono>();
    auto* pasar = scripts->AddComponent<BotonPasar>();
    auto* cocos = scripts->AddComponent<Bono_Cocos>();
    scripts->AddComponent<logica>();
    auto* jackpot = scripts->AddComponent<Jackpot>();
    auto* ruleta = scripts->AddComponent<ManageLuckyWheel>();
    auto* juego = scripts->AddComponent<Management_game>();

    // --- the cabinet -------------------------------------------------------------------------------
    auto* maquina = GameObject::Create("maquina", canvas);
    // The height is the ring's offset plus its size, so the ring, hung kBoardTop below the top
    // edge, ends exactly at the bottom edge.
    Layout::Place(maquina, {0.5f, 1}, {1080, Layout::kBoardTop + Layout::kBoardSize}, {0, 0}, {0.5f, 1});
    Tablero tablero = ComponerTablero(maquina);
    // The ring is found by name, so this text must match the one used in ComponerTablero.
    GameObject* centro = GameObject::Create("centro", maquina->FindChild("tablero"));
    // The ring's hole: five panels of the seven a side.
    Layout::Centre(centro, {700, 700});

    auto* contadores = GameObject::Create("contadores", centro);
    // The rows in the hole are stacked by hand from its top: counters 10 to 180, group A 200 to
    // 280, group B 290 to 370, help 380 to 450, coconuts 465 to 545. The bottom row begins at 700
    // - 130 = 570, so making a row taller means moving those below it.
    Layout::Place(contadores, {0.5f, 1}, {700, 170}, {0, -10}, {0.5f, 1});
    // Builds a captioned box and returns only its digits, the part the credit controller writes
    // to. Boxes are 220 wide at x 10, 240 and 470, so the last ends at 690 of 700.
    auto contadorDigital = [&](const char* nombre, const char* etiqueta, float x) {
        GameObject* caja = Imagen(nombre, contadores, {"contador", {0, 0, 0, 1}, ""});
        Layout::Place(caja, {0, 0.5f}, {220, 150}, {x, 0}, {0, 0.5f});
        Layout::Place(Texto("etiqueta", caja, etiqueta, 30)->gameObject(), {0.5f, 1}, {220, 40}, {0, 0}, {0.5f, 1});
        engine::ui::Text* digitos = Texto("digitos", caja, "0", 64);
        // The inset of 44 keeps the digits clear of the caption, which is 40 high.
        Layout::Stretch(digitos->gameObject(), 8, 8, 8, 44);
        return digitos;
    };
    credito->txtCredito = contadorDigital("credito", "CREDITO", 10);
    credito->txtPremio = contadorDigital("premio", "PREMIO", 240);
    credito->txtBono = contadorDigital("bono", "BONO", 470);

    // Multiplier lamps: group A (big fruit, x20 x30 x40) and group B (small fruit, x10 x15 x20).
    auto grupoLeds = [&](const char* nombre, const std::array<const char*, 3>& factores, float y) {
        // Returns the lit lamps, not their frames, in the order of the factors, so index 0 is the
        // lowest. The frame and the lamp carry the same text, which keeps the factor readable
        // whether the lamp is on or off.
        GameObject* grupo = GameObject::Create(nombre, centro);
        Layout::Place(grupo, {0.5f, 1}, {660, 80}, {0, y}, {0.5f, 1});
        std::vector<engine::Ref<GameObject>> leds;
        for (int i = 0; i < 3; ++i) {
            GameObject* marco =
                Imagen(std::string(nombre) + "_" + std::to_string(i), grupo, {"led_off", {}, factores[i]});
            // Steps of 220 put the frames at 10, 230 and 450; the last ends at 650, inside the
            // group's 660.
            Layout::Place(marco, {0, 0.5f}, {200, 70}, {10 + 220.f * i, 0}, {0, 0.5f});
            GameObject* luz = Lampara("luz", marco, "led", false, factores[i]);
            Layout::Stretch(luz);
            leds.emplace_back(luz);
        }
        return leds;
    };
    juego->ledsGrupoA = grupoLeds("leds_grupo_a", {"x20", "x30", "x40"}, -200);
    juego->ledsGrupoB = grupoLeds("leds_grupo_b", {"x10", "x15", "x20"}, -290);

    // Double-up help lamps, each under its factor.
    GameObject* ayuda = GameObject::Create("ayuda_doblar", centro);
    Layout::Place(ayuda, {0.5f, 1}, {660, 70}, {0, -380}, {0.5f, 1});
    const std::array<const char*, 4> factoresAyuda{"2", "3", "4", "5"};
    for (int i = 0; i < 4; ++i) {
        GameObject* marco = Imagen(std::string("ayuda_") + factoresAyuda[i], ayuda, {"led_off", {}, factoresAyuda[i]});
        Layout::Place(marco, {0, 0.5f}, {150, 60}, {10 + 162.f * i, 0}, {0, 0.5f});
        // The frame holds the factor as text, while the lamp list is indexed from zero: factor "2"
        // is lamp 0 and factor "5" is lamp 3.
        marco->AddComponent<ValorLed>()->LatestNumber = factoresAyuda[i];
        GameObject* luz = Lampara("luz", marco, "led", false, factoresAyuda[i]);
        Layout::Stretch(luz);
        juego->figAyudaDoblar.emplace_back(luz);
    }

    // Coconut lamps (yellow, green, red, orange, blue), the Karuvel lamp and the game-type artwork.
    GameObject* cocosLuces = GameObject::Create("cocos", centro);
    Layout::Place(cocosLuces, {0.5f, 1}, {660, 80}, {0, -465}, {0.5f, 1});
    // Addresses of the controller's fields, paired by index with the names below so that one loop
    // can fill five separate members. Both arrays must keep the same order, which is not that of
    // the tags CB1 to CB5: blue is CB1 on the ring but last here.
    std::array<engine::Ref<GameObject>*, 5> refsCocos{&juego->cocoAmarillo, &juego->cocoVerde, &juego->cocoRojo,
                                                      &juego->cocoNaranja, &juego->cocoAzul};
    const std::array<const char*, 5> nombresCocos{"coco_amarillo", "coco_verde", "coco_rojo", "coco_naranja",
                                                  "coco_azul"};
    for (int i = 0; i < 5; ++i) {
        GameObject* marco =
            Imagen(std::string("luz_") + nombresCocos[i], cocosLuces, Layout::PanelSprite(nombresCocos[i], false));
        Layout::Place(marco, {0, 0.5f}, {120, 70}, {10 + 130.f * i, 0}, {0, 0.5f});
        GameObject* luz = Lampara("luz", marco, nombresCocos[i]);
        Layout::Stretch(luz);
        *refsCocos[i] = luz;
    }
    // Unlike the coconut lamps, this one goes to the bonus controller.
    GameObject* karuvelLuz = Lampara("karuvel_luz", centro, "karuvel");
    Layout::Place(karuvelLuz, {0.5f, 0}, {160, 110}, {-260, 20}, {0.5f, 0});
    bonos->karuvelLuz = karuvelLuz;
    GameObject* acrilico = Imagen("acrilico_karuvel", centro, {"acrilico", {}, ""});
    Layout::Place(acrilico, {0.5f, 0}, {300, 110}, {0, 20}, {0.5f, 0});
    juego->acrilicoKaruvel = acrilico->GetComponent<engine::ui::Image>();
    GameObject* tipoJuego = GameObject::Create("tipo_juego", centro);
    Layout::Place(tipoJuego, {0.5f, 0}, {160, 110}, {260, 20}, {0.5f, 0});
    Layout::Stretch(Imagen("imagen", tipoJuego, {"tipo_juego", {}, ""}));
    // The reference is to the holder, with the artwork in its child "imagen", so switching the
    // holder switches the artwork with it.
    juego->tipoJuegoKaruvel = tipoJuego;
    // A child of the acrylic, so it covers it while active. The opening animation gets this
    // object; the play controller gets the acrylic's image underneath.
    GameObject* arteKaruvel = Imagen("karuvel", acrilico, Layout::PanelSprite("karuvel", true));
    Layout::Stretch(arteKaruvel);
    animacion->karuvel = arteKaruvel;
    // Types count from 1 but the list from 0, so "acrilico_1" is entry 0 and "acrilico_8" entry 7.
    // The game-type list is shifted in the same way.
    for (int tipo = 1; tipo <= 8; ++tipo)
        juego->spritesAcrilico.push_back({"acrilico_" + std::to_string(tipo), {}, ""});
    for (int tipo = 1; tipo <= 5; ++tipo)
        juego->spritesTipoJuego.push_back({"tipo_juego_" + std::to_string(tipo), {}, ""});

    // The double-up: four lamps, a quarter of the centre each, lit over it by the double-up and its
    // chases; a light the counters and lamps under it show through.
    GameObject* doblar = GameObject::Create("doblar", centro);
    Layout::Stretch(doblar);
    for (int i = 0; i < 4; ++i) {
        GameObject* panel =
            Imagen("panel_doblar_" + std::to_string(i), doblar, {"luz_doblar", {}, ""}, {1, 1, 1, 0.3f});
        // The lamps lie over the counters, so they are kept from catching presses while lit.
        panel->GetComponent<engine::ui::Image>()->raycastTarget = false;
        // Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right. With centres at 175
        // and a side of 340, there are 10 units between neighbours and 5 to the edge of the hole.
        Layout::Place(panel, {0.5f, 0.5f}, {340, 340}, {i % 2 ? 175.f : -175.f, i < 2 ? 175.f : -175.f});
        panel->SetActive(false);
        mayorMenor->panelDoblar.emplace_back(panel);
    }

    // --- the bet panel --------------------------------------------------------------------------------
    GameObject* panelApuestas = GameObject::Create("apuestas", canvas);
    Layout::Place(panelApuestas, {0.5f, 0}, {1060, Layout::kBetPanelHeight}, {0, Layout::kBetPanelBottom}, {0.5f, 0});
    // Pointers to members let the loop fill individually named fields by index. These three arrays
    // follow the order of kApuestas; a swapped entry would still compile but store one fruit's
    // button, source or clip under another.
    const std::array<engine::Ref<GameObject> multiplicador::*, multiplicador::kSimbolos> botones{
        &multiplicador::cerezaBtn, &multiplicador::pinaBtn, &multiplicador::limonBtn,  &multiplicador::manzanaBtn,
        &multiplicador::peraBtn,   &multiplicador::uvaBtn,  &multiplicador::sandiaBtn, &multiplicador::karuvelBtn};
    const std::array<engine::Ref<engine::audio::AudioSource> multiplicador::*, multiplicador::kSimbolos> fuentes{
        &multiplicador::cerezaSound,  &multiplicador::pinaSound,   &multiplicador::limonSound,
        &multiplicador::manzanaSound, &multiplicador::peraSound,   &multiplicador::uvaSound,
        &multiplicador::sandiaSound,  &multiplicador::karuvelSound};
    const std::array<engine::audio::AudioClip multiplicador::*, multiplicador::kSimbolos> clips{
        &multiplicador::cereza_clip,  &multiplicador::pina_clip,   &multiplicador::limon_clip,
        &multiplicador::manzana_clip, &multiplicador::pera_clip,   &multiplicador::uva_clip,
        &multiplicador::sandia_clip,  &multiplicador::karuvel_clip};
    GameObject* sonidos = GameObject::Create("sonidos", scripts);
    for (int i = 0; i < multiplicador::kSimbolos; ++i) {
        const BotonApuesta& b = kApuestas[i];
        // Karuvel at the left, cherry at the right, as the stakes go to the server.
        const int columna = multiplicador::kSimbolos - 1 - i;
        GameObject* boton = Imagen(b.objeto, panelApuestas, Layout::PanelSprite(b.fruta, false));
        // Cherry, row 0, is in column 7 at x = 6 + 132 * 7 = 930 and ends at 1054 of 1060;
        // Karuvel, row 7, is in column 0 at x = 6.
        Layout::Place(boton, {0, 0}, {124, 124}, {6 + 132.f * columna, 0}, {0, 0});
        boton->AddComponent<FrutasBtn>();
        auto* trigger = Disparador(boton);
        trigger->EntryAt(0)->callback.AddPersistentListener(b.nombrePresionar, apuestas, b.presionar);
        trigger->EntryAt(1)->callback.AddPersistentListener(b.nombreSoltar, apuestas, b.soltar);
        engine::ui::Text* digitos = Texto("apuesta_" + std::string(b.fruta), panelApuestas, "0", 52);
        Layout::Place(digitos->gameObject(), {0, 0}, {124, 70}, {6 + 132.f * columna, 128}, {0, 0});
        // The index binds tighter than the member access, so this picks the i-th member pointer
        // and then applies it to the component. The stake texts are indexed by table row too, not
        // by column: entry 0 is the cherry although it stands at the right.
        apuestas->*botones[i] = boton;
        apuestas->textsApuestas[i] = digitos;
        // A separate clip from the one inside the source: the field gets "apuesta_cereza", while
        // the source below is created with "sonido_cereza".
        apuestas->*clips[i] = engine::audio::AudioClip{std::string("apuesta_") + b.fruta, 0.2};
        apuestas->*fuentes[i] = Sonido(sonidos, std::string("sonido_") + b.fruta, 0.2);
    }

    // --- play, prize, pass and the screens' buttons ---------------------------------------------------
    GameObject* controles = GameObject::Create("controles", canvas);
    Layout::Place(controles, {0.5f, 0}, {1060, 300}, {0, 20}, {0.5f, 0});
    GameObject* jugar = Imagen("btn_jugar", controles, {"btn_jugar", {}, "JUGAR"});
    Layout::Place(jugar, {1, 0}, {300, 200}, {-10, 50}, {1, 0});
    auto* triggerJugar = Disparador(jugar);
    triggerJugar->EntryAt(0)->callback.AddPersistentListener("ComenzarJuego", juego, &Management_game::ComenzarJuego);
    // The release does nothing, but its entry still gets a listener under the same name as the
    // press, so both entries are filled.
    triggerJugar->EntryAt(1)->callback.AddPersistentListener("ComenzarJuego", [] {});
    // The controller gets the trigger and the object separately: the first to reach the listeners,
    // the second for the button as a whole.
    juego->boton_Jugar = triggerJugar;
    juego->btn_jugar_obj = jugar;

    GameObject* premiar = Imagen("img_premiar", controles, {"btn_premiar", {}, "COBRAR"});
    Layout::Place(premiar, {1, 0}, {220, 140}, {-330, 80}, {1, 0});
    auto* triggerPremiar = Disparador(premiar);
    triggerPremiar->EntryAt(0)->callback.AddPersistentListener("Premiar", credito, &creditoPremio::Premiar);
    triggerPremiar->EntryAt(1)->callback.AddPersistentListener("Premiar", [] {});
    credito->img_premiar = premiar;

    ComposeDoubleUpControls(controles, sonidos, pasar, mayorMenor);

    GameObject* botonMonedero = Imagen("Monedero", canvas, {"btn_monedero", {}, "BILLETERA"});
    Layout::Place(botonMonedero, {0, 1}, {200, Layout::kButtonRowHeight}, {30, -Layout::kButtonRowTop}, {0, 1});
    auto* triggerMonedero = Disparador(botonMonedero);
    // A lambda is needed because the operation takes an argument. It captures a Ref rather than
    // the raw pointer, so it can test the wallet component at the moment of the press and do
    // nothing if it is gone.
    engine::Ref<Monedero_class> refMonedero(monedero);
    triggerMonedero->EntryAt(0)->callback.AddPersistentListener(
        "Panel_monedero",
        [refMonedero] {
            if (refMonedero) refMonedero->Panel_monedero("abrir");
        },
        engine::ui::kListenerRuntimeOnly, monedero);
    triggerMonedero->EntryAt(1)->callback.AddPersistentListener("Panel_monedero", [] {});
    monedero->btn_monedero = triggerMonedero;

    // No listener is attached here; the button is handed to ComposeClub further down, and its
    // place among the canvas children also positions the club's coin.
    GameObject* botonClub = Imagen("btn_club", canvas, {"btn_club", {}, "CLUB"});
    Layout::Place(botonClub, {0.5f, 1}, {200, Layout::kButtonRowHeight}, {0, -Layout::kButtonRowTop}, {0.5f, 1});

    // --- sounds of the play controller -----------------------------------------------------------------
    juego->sonidoInicial1 = Sonido(sonidos, "sonido_inicial", 3.0);
    juego->sonidoGana = Sonido(sonidos, "sonido_gana", 2.0);
    juego->sonidoGana2 = Sonido(sonidos, "sonido_gana2", 1.0);
    juego->pierdeSound = Sonido(sonidos, "sonido_pierde", 1.0);
    // The only source here that loops, so once started it goes on until something stops it; the
    // others end with their clip.
    juego->sonidoRM = Sonido(sonidos, "sonido_rebote", 0.5, true);
    juego->sonidoRM_explota = Sonido(sonidos, "sonido_rebote_explota", 0.8);
    juego->doblado_karuvel = Sonido(sonidos, "sonido_doblado_karuvel", 2.0);
    juego->sonidoP1 = Sonido(sonidos, "audio_panel", 0.02);

    // --- overlays, popups and panels of the client ------------------------------------------------------
    auto* win = ComposePromotionOverlay(canvas);

    // The club's coin, beside the club button (it shows once the first balance is in).
    GameObject* monedaClub = Imagen("moneda_club_veralto", canvas, {"moneda_club", {}, ""});
    // A new object is the canvas's last child. Taking the club button's index moves the coin back
    // next to it, instead of leaving it after the promotion overlay composed just above.
    monedaClub->SetSiblingIndex(botonClub->GetSiblingIndex());
    // Half the height left over by the coin is added to the row's top to centre it: a row of 100
    // would put it (100 - 56) / 2 = 22 lower. Sideways it spans -178 to -122, clear of the
    // button's edge at -100.
    Layout::Place(monedaClub, {0.5f, 1}, {56, 56}, {-150, -Layout::kButtonRowTop - (Layout::kButtonRowHeight - 56) / 2},
                  {0.5f, 1});
    monedaClub->GetComponent<engine::ui::Image>()->raycastTarget = false;

    // The error panel: its retry button sits under the second child.
    CreateNotifications(canvas);

    auto* panelTest = engine::GameObject::Create("panel_test_internet", canvas);
    auto* textoError =
        engine::GameObject::Create("texto_error_juego_principal", panelTest)->AddComponent<engine::ui::Text>();
    // Created after the text so that it is the second child; another object added to the panel
    // before it would shift that position.
    auto* reintentar = engine::GameObject::Create("reintentar", panelTest);
    engine::GameObject::Create("boton", reintentar)->AddComponent<engine::ui::Button>();
    panelTest->SetActive(false);

    // The composers rely on what is already there: the wheel needs its components on the scripts
    // object, and the club and wallet need the buttons made above. The camera panel comes after
    // the wallet because its parent, panel_monedero, is looked up by name on the canvas and must
    // exist by then.
    ComposeBonos(canvas, sonidos, bonos, cocos);
    ComposeLuckyWheel(canvas, scripts);
    ComposeClub(canvas, club, monedero, botonClub);
    ComposeWallet(canvas, monedero, botonMonedero);
    ComposeCameraPanel(canvas->FindChild("panel_monedero"), scripts);
    monedero->servidor = servidor;
    monedero->creditoPremio = credito;
    monedero->management = juego;

    // --- wiring -------------------------------------------------------------------------------------------
    club->moneda_club_veralto = monedaClub;
    // The server client and the wallet refer to each other, as do the credit, stake and play
    // controllers, so no order of creation could supply these references up front. A controller
    // added to the scene needs its links set here as well.
    servidor->monedero = monedero;
    servidor->clubVeralto = club;
    servidor->managementGame = juego;
    servidor->multiplicador = apuestas;
    servidor->creditoPremio = credito;
    servidor->db = contador;
    servidor->mayorMenor = mayorMenor;
    servidor->bonoCoco = cocos;
    servidor->jackPot = jackpot;
    servidor->manageLuckyWheel = ruleta;
    servidor->panel_test_internet = panelTest;
    servidor->texto_error_juego_principal = textoError;
    servidor->list_gift = LoadingFrames();
    WireWalletAccount(servidor, monedero);

    credito->refMultiplicador = apuestas;
    credito->refManagement_game = juego;
    credito->refAnimacion = animacion;
    credito->servidorSlim = servidor;
    apuestas->refPremioCredito = credito;
    apuestas->refmanagement_game = juego;
    jackpot->win = win;

    juego->scriptsObject = scripts;
    juego->servidorSlim = servidor;
    juego->refCreditoPremio = credito;
    juego->refDb = contador;
    // Entry i is the lit lamp of panel_i, and the lamp object's own name is the row's nombrePanel,
    // so a stop position leads to its pay table name.
    juego->figuras_frutas = tablero.lamparas;

    // Given only the canvas and the scripts object, so it has to come after the visuals and
    // references it may look up there.
    ComposeMachineShow(canvas, scripts);
}

}  // namespace karuvel

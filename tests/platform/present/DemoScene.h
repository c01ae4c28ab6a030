/*
 * Builds the scene as a tree of objects in code: MakeCanvas makes the root, ComposeCabinet hangs
 * the machine-like part under it, and ComposeControls adds the rest as later siblings. Each step
 * creates an object under its parent, gives it a rectangle through Layout and adds the graphic or
 * control. Creation order matters: later siblings are drawn over earlier ones, and GetChild(0)
 * finds a label because it was the first child created. AddImage, AddText and AddButton are shared
 * with other tests that build their own small screens.
 */
#pragma once
// A composed scene for the presenter's tests and benchmark, laid out with the scene layout helpers:
// a canvas at the 1080 x 1920 reference with a cabinet, the ring of 24 fruit panels, counters, eight
// bet buttons and a play button (like the machine), and one of each other control, plus an inactive
// panel that must not show. Names are object paths under "Canvas".

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Layout.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace demo {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;
using karuvel::Layout;

// Shared by the ring and the bet row. The ring cycles through the eight names three times, while
// the bet row takes each once and uses it in the object name, so "uva" gives Bet_uva.
inline constexpr std::array<const char*, 8> kFruits{"karuvel", "sandia", "uva",  "pera",
                                                    "manzana", "limon",  "pina", "cereza"};
inline constexpr Color kCabinet = Color::FromBytes(40, 40, 120);
inline constexpr Color kPlay = Color::FromBytes(0, 200, 0);
// No other colour set in this scene is this magenta, so a pixel of it in the frame means the
// inactive panel was drawn.
inline constexpr Color kHidden = Color::FromBytes(255, 0, 255);
// The texture of Raw writes this same value byte by byte; change both together.
inline constexpr Color kRaw = Color::FromBytes(0, 0, 255);
inline constexpr Color kScrollItem = Color::FromBytes(255, 128, 0);

// With a sprite name the colour goes into the sprite and the image itself stays white; without one
// the image carries the colour.
inline engine::ui::Image* AddImage(GameObject* go, Color c, std::string sprite = "") {
    auto* image = go->AddComponent<engine::ui::Image>();
    image->color = sprite.empty() ? c : engine::ui::kWhite;
    if (!sprite.empty()) image->sprite = engine::ui::Sprite{sprite, c, ""};
    return image;
}

inline engine::ui::Text* AddText(GameObject* go, std::string text, int size, Color c = engine::ui::kWhite,
                                 engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<engine::ui::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    return t;
}

// Places neither the button nor its label: the caller must place the button, then stretch child 0,
// the label. The label is left out of raycasts, so a press on the caption reaches the button's own
// image. With the default sprite the image shows the flat colour; the bet buttons pass white and a
// sprite instead.
inline engine::ui::Button* AddButton(GameObject* parent, const std::string& name, Color c, const std::string& caption,
                                     engine::ui::Sprite sprite = {}) {
    auto* go = GameObject::Create(name, parent);
    Layout::Rect(go);
    auto* image = AddImage(go, c);
    image->sprite = sprite;
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* label = GameObject::Create("Text", go);
    AddText(label, caption, 34, engine::ui::kWhite)->raycastTarget = false;  // stretched once the button is placed
    return button;
}

// The machine-like part: what the benchmark draws.
inline void ComposeCabinet(GameObject* canvas) {
    auto* background = GameObject::Create("Fondo", canvas);
    Layout::Stretch(background);
    AddImage(background, Color::FromBytes(20, 24, 40), "fondo");

    auto* cabinet = GameObject::Create("Cabinet", canvas);
    // 60 on either side of 960 fills the 1080 width, which centres the cabinet.
    Layout::PlaceFromTop(cabinet, 60, 120, 960, 960);
    AddImage(cabinet, kCabinet);
    std::vector<GameObject*> panels;
    for (int i = 0; i < Layout::kRingPanels; ++i) {
        auto* p = GameObject::Create("Panel" + std::to_string(i), cabinet);
        auto* image = p->AddComponent<engine::ui::Image>();
        // The flag is set on every third panel. As the names repeat every 8 and 8 is not a
        // multiple of 3, each fruit gets it on exactly one of its three panels: karuvel sits at 0,
        // 8 and 16, and only 0 has it.
        image->sprite = Layout::PanelSprite(kFruits[static_cast<size_t>(i) % kFruits.size()], i % 3 == 0);
        panels.push_back(p);
    }
    // The area is the cabinet's own 960 x 960, so a change of the cabinet's size must be made here
    // too. The panels go in ring order, Panel0 first.
    Layout::PlaceRing(panels, {0, 0, 960, 960}, 8);
    auto* credit = GameObject::Create("Credito", cabinet);
    // The two counters are 110 high with centres at 120 and -40, 160 apart, which leaves 50
    // between them.
    Layout::Centre(credit, {560, 110}, {0, 120});
    AddImage(credit, Color::FromBytes(10, 10, 10));
    AddText(GameObject::Create("Valor", credit), "CRÉDITO 12.345", 56, Color::FromBytes(255, 60, 60));
    Layout::Stretch(credit->GetChild(0));
    auto* prize = GameObject::Create("Premio", cabinet);
    Layout::Centre(prize, {560, 110}, {0, -40});
    AddImage(prize, Color::FromBytes(10, 10, 10));
    AddText(GameObject::Create("Valor", prize), "PREMIO <b>0</b>", 56, Color::FromBytes(255, 220, 0));
    Layout::Stretch(prize->GetChild(0));

    auto* bets = GameObject::Create("Apuestas", canvas);
    Layout::PlaceFromTop(bets, 40, 1110, 1000, 240);
    for (size_t i = 0; i < kFruits.size(); ++i) {
        auto* b = AddButton(bets, std::string("Bet_") + kFruits[i], engine::ui::kWhite, "0",
                            Layout::PanelSprite(kFruits[i], true));
        // A step of 126 with a width of 115 leaves 11 between neighbours: the first button spans 4
        // to 119 and the second starts at 130.
        Layout::Place(b->gameObject(), {0, 0}, {115, 200}, {static_cast<float>(i) * 126 + 4, 20}, {0, 0});
        Layout::Stretch(b->gameObject()->GetChild(0));                  // children are placed after their parent
        b->Caption()->alignment = engine::ui::TextAnchor::LowerCenter;  // the bet count, under the fruit's label
    }
    auto* play = AddButton(canvas, "Play", kPlay, "JUGAR");
    Layout::PlaceFromTop(play->gameObject(), 700, 1380, 320, 150);
    Layout::Stretch(play->gameObject()->GetChild(0));
}

// The other controls, below the cabinet.
inline void ComposeControls(GameObject* canvas) {
    auto* toggle = GameObject::Create("Toggle", canvas);
    // The left column runs from 60 to at most 620 and the right one starts at 700, so the controls
    // do not touch each other.
    Layout::PlaceFromTop(toggle, 60, 1400, 300, 80);
    toggle->AddComponent<engine::ui::Toggle>()->SetIsOnWithoutNotify(true);
    AddImage(toggle, Color::FromBytes(60, 60, 60));

    auto* slider = GameObject::Create("Slider", canvas);
    Layout::PlaceFromTop(slider, 60, 1500, 560, 60);
    AddImage(slider, engine::ui::kClear);
    slider->AddComponent<engine::ui::Slider>()->SetValueWithoutNotify(0.5f);

    auto* field = GameObject::Create("Field", canvas);
    Layout::PlaceFromTop(field, 60, 1580, 560, 90);
    AddImage(field, engine::ui::kWhite);
    field->AddComponent<engine::ui::InputField>()->SetTextWithoutNotify("usuario");

    auto* dropdown = GameObject::Create("Dropdown", canvas);
    Layout::PlaceFromTop(dropdown, 60, 1690, 560, 90);
    AddImage(dropdown, Color::FromBytes(230, 230, 230));
    dropdown->AddComponent<engine::ui::Dropdown>()->AddOptions(
        std::vector<std::string>{"Guaraníes", "Dólares", "Otra"});

    auto* scroll = GameObject::Create("Scroll", canvas);
    Layout::PlaceFromTop(scroll, 700, 1560, 320, 200);
    AddImage(scroll, Color::FromBytes(50, 50, 50));
    auto* sr = scroll->AddComponent<engine::ui::ScrollRect>();
    sr->horizontal = false;
    auto* content = GameObject::Create("Content", scroll);
    // Anchored and pivoted at the top left, so the content starts at the top of the view and
    // extends 600 down, past the view's 200. Items 0 and 1 fit in view; items 2 to 5 start at 210
    // or lower, outside it.
    auto* crt = Layout::Place(content, {0, 1}, {320, 600}, {0, 0}, {0, 1});
    sr->content = crt;
    for (int i = 0; i < 6; ++i) {
        auto* item = GameObject::Create("Item" + std::to_string(i), content);
        Layout::PlaceFromTop(item, 10, static_cast<float>(i) * 100 + 10, 300, 80);
        AddImage(item, kScrollItem);
    }

    auto* raw = GameObject::Create("Raw", canvas);
    Layout::PlaceFromTop(raw, 700, 1780, 120, 120);
    auto* ri = raw->AddComponent<engine::ui::RawImage>();
    auto tex = std::make_shared<engine::ui::Texture>();
    tex->width = tex->height = 4;
    // Four bytes for each of the 16 pixels, all zero. The loop then sets only blue and alpha to
    // 255; without the alpha the pixels would stay transparent.
    tex->rgba.assign(4 * 4 * 4, 0);
    for (size_t i = 0; i < 16; ++i) tex->rgba[i * 4 + 2] = tex->rgba[i * 4 + 3] = 255;  // blue
    ri->texture = tex;

    auto* rich = GameObject::Create("Rich", canvas);
    // Ends at 110, just above the cabinet's top at 120. The line mixes colour by hex and by name,
    // bold and size tags.
    Layout::PlaceFromTop(rich, 60, 30, 960, 80);
    AddText(rich, "<color=#FF0000>ROJO</color> <b>negrita</b> <size=30>chico</size> <color=lime>VERDE</color>", 48);

    auto* hidden = GameObject::Create("Hidden", canvas);
    // Lies right of Raw, which ends at 820, and below Scroll, which ends at 1760, so nothing
    // created here would cover it if it were wrongly drawn.
    Layout::PlaceFromTop(hidden, 850, 1780, 180, 120);
    AddImage(hidden, kHidden);
    hidden->SetActive(false);
}

// Makes a new EventSystem as well as the canvas on each call, so a scene calls it once and hangs
// everything else under the returned object.
inline GameObject* MakeCanvas() {
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    canvas->AddComponent<engine::ui::Canvas>();
    return canvas;
}

// The cabinet part must come first: it begins with Fondo, stretched over the whole canvas, which
// would cover anything created before it. The scene argument is unused, but lets the function
// serve as a scene builder.
inline void Compose(engine::Scene&) {
    GameObject* canvas = MakeCanvas();
    ComposeCabinet(canvas);
    ComposeControls(canvas);
}

inline void ComposeMachineLike(engine::Scene&) { ComposeCabinet(MakeCanvas()); }

}  // namespace demo

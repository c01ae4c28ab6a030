/*
 * Builds the message popup in two steps, then supplies the pictures for its loading view.
 * CreateMessagePopup makes the object tree and returns pointers to its parts, and
 * LayOutMessagePopup gives those parts size, colour and text style. The second step finds the
 * views by child index, so it depends on the creation order of the first. LoadingFrames stands
 * apart and draws its textures in memory, without any image file.
 */
#include "scenes/MessagePopupPrefab.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"

namespace karuvel {
namespace {

engine::GameObject* UiObject(std::string name, engine::GameObject* parent) {
    auto* object = engine::GameObject::Create(std::move(name), parent);
    object->AddComponent<engine::ui::RectTransform>();
    return object;
}

engine::ui::Text* TextObject(std::string name, engine::GameObject* parent) {
    return UiObject(std::move(name), parent)->AddComponent<engine::ui::Text>();
}

// The caption is a child text; LayOutMessagePopup later reaches it through the button's Caption().
engine::GameObject* ButtonObject(std::string name, engine::GameObject* parent) {
    auto* object = UiObject(std::move(name), parent);
    object->AddComponent<engine::ui::Image>();
    object->AddComponent<engine::ui::Button>();
    TextObject("Text", object);
    return object;
}

}  // namespace

MessagePopup CreateMessagePopup(engine::GameObject* parent, std::string name, bool withProgress) {
    MessagePopup popup;
    popup.panel = UiObject(std::move(name), parent);
    popup.panel->AddComponent<engine::ui::Image>();

    // Must be created before the loading view, since the layout takes child 0 as the message view
    // and child 1 as the loading view.
    auto* vista = UiObject("mensaje", popup.panel);
    popup.mensaje = TextObject("texto_msg", vista);
    popup.btnLeft = ButtonObject("btn_left_msg", vista);
    popup.btnRight = ButtonObject("btn_right_msg", vista);

    auto* carga = UiObject("cargando", popup.panel);
    popup.txtGif = TextObject("txt_gif", carga);
    popup.imgGif = UiObject("img_gif", carga)->AddComponent<engine::ui::RawImage>();
    // With this view off and the message view left on, activating the panel alone shows a message.
    carga->SetActive(false);

    // Without progress, popup.progreso keeps its null default, which LayOutMessagePopup tests
    // before touching the bar. The bar must come before the text, as they are read back as
    // children 0 and 1.
    if (withProgress) {
        popup.progreso = UiObject("progreso", popup.panel);
        UiObject("progresoBarra", popup.progreso)->AddComponent<engine::ui::Slider>();
        TextObject("txtProgresoActual", popup.progreso);
        popup.progreso->SetActive(false);
    }
    // Hidden last, once the whole tree is in place; the message view keeps its own active state
    // under the hidden panel.
    popup.panel->SetActive(false);
    return popup;
}

// Meant to run once per popup, because it adds image components to the message view and the bar
// rather than reusing existing ones.
void LayOutMessagePopup(const MessagePopup& popup, bool plainText, engine::ui::Color box, engine::ui::Color button) {
    engine::GameObject* vistaMensaje = popup.panel->GetChild(0);
    Layout::Popup(popup.panel, vistaMensaje, {920, 760}, {popup.btnLeft, popup.btnRight});
    Layout::Centre(popup.mensaje->gameObject(), {840, 420});
    popup.mensaje->fontSize = 48;
    popup.mensaje->alignment = engine::ui::TextAnchor::MiddleCenter;
    // Black at about half opacity (130 of 255), so what lies behind the popup is dimmed but still
    // visible.
    popup.panel->GetComponent<engine::ui::Image>()->color = engine::ui::Color{0, 0, 0, 130.0f / 255.0f};
    vistaMensaje->AddComponent<engine::ui::Image>()->color = box;
    for (engine::GameObject* boton : {popup.btnLeft, popup.btnRight}) {
        boton->GetComponent<engine::ui::Image>()->color = button;
        auto* caption = boton->GetComponent<engine::ui::Button>()->Caption();
        Layout::Stretch(caption->gameObject());
        caption->fontSize = 44;
        caption->alignment = engine::ui::TextAnchor::MiddleCenter;
        caption->richText = !plainText;
    }

    engine::GameObject* vistaCarga = popup.panel->GetChild(1);
    Layout::Centre(vistaCarga, {900, 600});
    Layout::Centre(popup.txtGif->gameObject(), {860, 120}, {0, -200});
    popup.txtGif->fontSize = 52;
    popup.txtGif->alignment = engine::ui::TextAnchor::MiddleCenter;
    // The 240 high picture centred at 80 spans -40 to 200, and the 120 high text centred at -200
    // spans -260 to -140, so they stay apart inside the 600 high view.
    Layout::Centre(popup.imgGif->gameObject(), {240, 240}, {0, 80});

    if (popup.progreso) {
        Layout::Centre(popup.progreso, {900, 300});
        engine::GameObject* barra = popup.progreso->GetChild(0);
        Layout::Centre(barra, {840, 60}, {0, 40});
        barra->AddComponent<engine::ui::Image>()->color = button;
        auto* texto = popup.progreso->GetChild(1)->GetComponent<engine::ui::Text>();
        // The bar spans 10 to 70 and this text -110 to -10, which leaves 20 between them.
        Layout::Centre(texto->gameObject(), {840, 100}, {0, -60});
        texto->fontSize = 52;
        texto->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
}

}  // namespace karuvel

namespace karuvel {

std::vector<engine::ui::TextureHandle> LoadingFrames() {
    std::vector<engine::ui::TextureHandle> frames;
    // The frame index is also the bright row, so the count may not exceed the height of 8: a ninth
    // frame would write at byte 256, just past the buffer.
    for (int i = 0; i < 8; ++i) {
        auto frame = std::make_shared<engine::ui::Texture>();
        frame->width = 8;
        frame->height = 8;
        frame->name = "cargando_" + std::to_string(i);
        // A bright band that moves down one row per frame.
        frame->rgba.assign(8 * 8 * 4, 40);
        for (int x = 0; x < 8; ++x) {
            // Four bytes per pixel, row by row: frame 2, column 3 is pixel 19, which starts at
            // byte 76.
            auto* px = &frame->rgba[static_cast<size_t>((i * 8 + x) * 4)];
            px[0] = px[1] = px[2] = 230;
        }
        // The fill above also set alpha to 40, so every fourth byte is raised to 255 to make the
        // whole picture opaque.
        for (size_t a = 3; a < frame->rgba.size(); a += 4) frame->rgba[a] = 255;
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace karuvel

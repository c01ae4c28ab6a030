#pragma once
// The message popup of the onboarding screens: a panel whose child 0 is the message view (text and
// up to two buttons) and child 1 the loading view (a text over the loading animation). The three
// screens share the structure and differ only in where the message text sits and when it moves up.

#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

struct PopupOnboarding {
    using Accion = std::function<void()>;

    // When the message text moves up to `alturaTexto`: with either button shown, or only with both.
    enum class Regla { AlgunBoton, AmbosBotones };

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> texto;
    engine::Ref<engine::ui::Text> txt_gif;
    engine::Ref<engine::ui::Button> btn_left;
    engine::Ref<engine::ui::Button> btn_right;
    float alturaTexto{0};
    Regla regla{Regla::AlgunBoton};

    // The popup call shape. The loading animation is the routine "Gif_cargando" of `dueno`: a loading
    // popup starts one more, a hidden popup or one with a message stops every one of them.
    void Mostrar(engine::Component& dueno, bool show_panel, const std::string& msg,
                 const std::vector<std::string>& t_btn, const std::vector<Accion>& btn_event,
                 const std::vector<bool>& show_button, bool gif) const;

    static constexpr const char* kRutinaCarga = "Gif_cargando";
};

}  // namespace karuvel

#pragma once
// The wallet screen of the machine scene. So far only its message popup, which the machine scene's
// requests and the play controller report through, and the members that other screens call.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class EventTrigger;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Servidor_Slim;

class Monedero_class : public engine::Component {
public:
    using Accion = std::function<void()>;

    // The message popup: child 0 the message view, child 1 the loading view (set in the scene).
    engine::Ref<engine::GameObject> panel_msg_monedero;
    engine::Ref<engine::ui::Text> txtMensajePopupMonedero;
    engine::Ref<engine::GameObject> btn_left_msg;
    engine::Ref<engine::GameObject> btn_right_msg;
    engine::Ref<engine::ui::Text> txt_gif;
    engine::Ref<engine::ui::RawImage> img_gif;
    engine::Ref<Servidor_Slim> servidor;  // its loading frames
    engine::Routine gif_ie;               // the held loading animation
    engine::Ref<engine::ui::EventTrigger> btn_monedero;  // the wallet button
    int estadoBoton{-1};                                 // the last state the wallet button was switched to

    void Panel_actualizar_val_credi(const std::string& evento, const std::string& accion);
    // The popup call shape of every message popup: hidden, a message with up to two buttons (each
    // action replaces the button's run-time listeners), or the loading view.
    void PanelMsjMonedero(bool showPanel, const std::string& msg, const std::vector<std::string>& tBtn,
                          const std::vector<Accion>& btnEvent, const std::vector<bool>& showButton, bool gif);
    // "abrir" / "cerrar" the wallet panel; not built yet (logged).
    void Panel_monedero(const std::string& evento);
    // State of the first scene-bound listener of the wallet button's press entry: 0 off, 2 on.
    void Evento_btn_monedero(int state);
    // Prunes old screenshots at a play start; not built yet.
    void Delete();
};

}  // namespace karuvel

#pragma once
// The first screen: play at once as the occasional player (the device itself signs in), or go on to
// the login screen. Its popup's last child shows the scene-load progress.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace ui {
class Button;
class RawImage;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Servidor_Slim;
class db;

class Pre_registro : public engine::Component {
public:
    using Accion = std::function<void()>;

    Pre_registro();

    // --- fields ---------------------------------------------------------------------------------------
    engine::Ref<Servidor_Slim> servidor;  // siblings on the screen's own object
    engine::Ref<karuvel::db> db;
    engine::Ref<engine::audio::AudioSource> sonido_boton;
    engine::Ref<engine::GameObject> canvas_login;
    engine::Ref<engine::GameObject> canvas_pre_registrado;
    // The popup: child 0 message view, child 1 loading view, last child the progress view.
    engine::Ref<engine::GameObject> panel_msg_pr_regis;
    engine::Ref<engine::ui::Text> texto_msg_pre_regist;
    engine::Ref<engine::ui::Text> txt_gif;
    engine::Ref<engine::ui::RawImage> img_gif;
    engine::Ref<engine::ui::Button> btn_left_msg;
    engine::Ref<engine::ui::Button> btn_right_msg;
    engine::Ref<engine::ui::Slider> progresoBarra;
    engine::Ref<engine::ui::Text> txtProgresoActual;

    // --- operations -----------------------------------------------------------------------------------
    void Panel_msg_pre_regist(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                              const std::vector<Accion>& btn_event, const std::vector<bool>& show_button, bool gif);
    engine::Routine Gif_cargando();
    void Jugador_ocasional();
    void Registrarse();
    void Ocultar_panel_error();

    // The popup's message text sits this high when both buttons show.
    static constexpr float kAlturaTextoConBotones = 60;

protected:
    void Awake() override;

private:
    void SonidoBoton();
};

}  // namespace karuvel

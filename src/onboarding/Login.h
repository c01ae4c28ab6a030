#pragma once
// The login screen: sign-in with the remember and keep-signed-in toggles, the registration of a new
// player in two steps (data, then consents), the game sound switch and the way back to the boot scene.
// Its popup is shared with the machine-registration screen; its last child shows the scene-load
// progress.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioMixer;
class AudioSource;
}  // namespace audio
namespace ui {
class Button;
class Dropdown;
class Image;
class InputField;
class RawImage;
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Alta_maquina;
class Camera_Device;
class Config;
class Servidor_Slim;
class db;

class Login : public engine::Component {
public:
    using Accion = std::function<void()>;

    Login();

    // --- fields ---------------------------------------------------------------------------------------
    engine::Ref<Config> config;           // on "dontDestroy"
    engine::Ref<Servidor_Slim> servidor;  // siblings on the screen's own object
    engine::Ref<Alta_maquina> altaMaquina;
    engine::Ref<Camera_Device> camaraDispositivo;
    engine::Ref<karuvel::db> db;
    engine::Ref<engine::GameObject> canvas_login;

    engine::Ref<engine::GameObject> panel_login;
    engine::Ref<engine::ui::InputField> input_usuario;
    engine::Ref<engine::ui::InputField> input_password_login;
    engine::Ref<engine::ui::Toggle> recordar_usu;
    engine::Ref<engine::ui::Toggle> tglMantenerSesionInicada;

    engine::Ref<engine::GameObject> panel_registrar;
    engine::Ref<engine::ui::InputField> inputNickname;
    engine::Ref<engine::ui::Dropdown> phoneNumberCountry;  // the countries' first dialling codes
    engine::Ref<engine::ui::InputField> inputTelefono;
    engine::Ref<engine::ui::InputField> inputPass;
    engine::Ref<engine::ui::InputField> inputPassRepeat;
    engine::Ref<engine::ui::InputField> inputCorreoElectronico;

    engine::Ref<engine::GameObject> panel_camera;
    engine::Ref<engine::ui::Toggle> confir_mayor_edad;
    engine::Ref<engine::ui::Toggle> confir_terminos;
    engine::Ref<engine::ui::Toggle> confir_privacidad;
    engine::Ref<engine::ui::Button> btn_Registrarse;
    engine::Ref<engine::ui::Text> txt_registrarse_btn;
    engine::Ref<engine::GameObject> btn_obj_atras_camera;

    engine::Ref<engine::GameObject> panelVerifTelefono;
    engine::Ref<engine::ui::Text> textDescripcionVerifTelefono;
    engine::Ref<engine::GameObject> panel_verificacion;

    // The popup: child 0 message view, child 1 loading view, last child the progress view.
    engine::Ref<engine::GameObject> panel_msg_login;
    engine::Ref<engine::ui::Text> texto_msg_login;
    engine::Ref<engine::ui::Text> txt_gif;
    engine::Ref<engine::ui::RawImage> img_gif;
    engine::Ref<engine::ui::Button> btn_left_msg;
    engine::Ref<engine::ui::Button> btn_right_msg;
    engine::Ref<engine::ui::Slider> progresoBarra;
    engine::Ref<engine::ui::Text> txtProgresoActual;

    engine::Ref<engine::audio::AudioSource> sonido_boton;
    engine::Ref<engine::audio::AudioSource> sonido_error;
    engine::audio::AudioMixer* audioMixerMaster{nullptr};  // "master" is the overall volume in dB
    engine::Ref<engine::ui::Image> soundImage;
    std::array<engine::ui::Sprite, 2> soundState;  // 0: sound just switched off, 1: just switched on

    // The onboarding sound is on; kept for the whole run of the app.
    static inline bool isPlaySoundGame{true};

    // --- operations -----------------------------------------------------------------------------------
    void Panel_msg_login(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                         const std::vector<Accion>& btn_event, const std::vector<bool>& show_button, bool gif);
    engine::Routine Gif_cargando();
    void Ingresar();
    // "abrir", "validarDatos", "enviarFormulario", "cancelarRegistro".
    void PanelRegistrarse(const std::string& evento);
    void Resetear_datos();
    void RegistroCompletado();
    void Exit_p_msg();
    void Exit_p_advertencia();
    void Atras_registro();
    void BtnAtrasLogin();
    void ConfSonido();
    void CambiarSonidoMaster(float decibelios);
    void Start_value_ci(const std::string& texto);
    void End_value_usuario(const std::string& texto);
    void Start_value_password(const std::string& texto);
    void End_value_password(const std::string& texto);

    // Kept for the scene's controls; they do nothing.
    void Fecha_nacimiento_dia() {}
    void Fecha_nacimiento_mes() {}
    void Omitir_camara() {}
    void Volver_Validar_foto() {}
    void Reintentar_validar() {}
    void EnviarCodigoVerifTelefono() {}
    void CancelarVerifTelefono() {}
    void ReenviarCodigo() {}

    static constexpr float kAlturaTextoConBoton = 60;
    static constexpr float kAlturaPanelEscribiendo = 430;  // the login panel rises over the keyboard
    static constexpr const char* kCodigoPaisInicial = "595";

protected:
    void Awake() override;
    void Start() override;

private:
    // Checks the registration data; `siguiente` runs when they pass.
    void ValidarDatosRegistro(const Accion& siguiente);
    void PasoConsentimiento();
    void AvisoAceptar(const std::string& msg);
    void OcultarPopup();
    void PosicionPanelLogin(float y);
    void Sonar(const engine::Ref<engine::audio::AudioSource>& sonido);
};

}  // namespace karuvel

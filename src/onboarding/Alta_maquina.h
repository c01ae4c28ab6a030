#pragma once
// The machine-registration screen, first of the onboarding scene: it starts the app login on its
// first frame, offers the currency and the game type (which signs the device in as a machine of that
// type), and registers the device as a machine of a venue when the server does not know it. Its
// popup draws on the login screen's popup objects.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace karuvel {

class Codigo_qr;
class Config;
class Login;
class Servidor_Slim;
class db;

class Alta_maquina : public engine::Component {
public:
    using Accion = std::function<void()>;

    Alta_maquina();

    // --- fields ---------------------------------------------------------------------------------------
    engine::Ref<Config> config;           // on "dontDestroy"
    engine::Ref<Servidor_Slim> servidor;  // siblings on the screen's own object
    engine::Ref<karuvel::db> db;
    engine::Ref<Codigo_qr> codigoQr;
    engine::Ref<Login> login;
    engine::Ref<engine::GameObject> canvas_alta_maquina;
    engine::Ref<engine::GameObject> canvas_login;
    engine::Ref<engine::GameObject> canvas_pre_registrado;
    engine::Ref<engine::GameObject> panelElegirMoneda;
    engine::Ref<engine::GameObject> panelTiposJuegosGuaranies;
    engine::Ref<engine::GameObject> panelTiposJuegosDolares;
    std::vector<engine::Ref<engine::ui::Button>> btnTiposJuegos;  // game type n at index n - 1
    std::map<int, bool> juegosDisponibles;                        // game-type id -> available, filled by the app login
    engine::Ref<engine::GameObject> panelAltaMaquina;
    engine::Ref<engine::GameObject> panel_confir_maquina;
    // The popup's background: the same object as Login.panel_msg_login (it needs an Image).
    engine::Ref<engine::GameObject> panel_msg_alt_maq;
    engine::Ref<engine::audio::AudioSource> sonido_boton;

    // --- operations -----------------------------------------------------------------------------------
    void Panel_msg_alt_maq(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                           const std::vector<Accion>& btn_event, const std::vector<bool>& show_button, bool gif);
    void LoginApp();
    void Login_maquina(int idJuego);
    void EstadoBotonesTipoJuegos(int idJuego);
    // "guaranies", "dolares", "atrasGuaranies", "atrasDolares".
    void ElegirMoneda(const std::string& evento);
    void Maquina_generador(const std::string& local);
    void Maquina_virtual();
    // "abrir" or "cerrar".
    void Panel_confirmacion(const std::string& evento);
    void Alta_completada();
    // "actualizar" opens the update page, "denegar" quits.
    void Panel_Actualizar(const std::string& evento);
    void Cancelar();
    void desactivar_panel();
    engine::Routine Gif_cargando();

    // The popup's message text sits this high when a button shows.
    static constexpr float kAlturaTextoConBoton = 109;

protected:
    void Awake() override;
    void Start() override;

private:
    void SonidoBoton();
};

}  // namespace karuvel

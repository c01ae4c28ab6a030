#include "core/UnknownEvent.h"
#include "onboarding/Login.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/ISO3166.h"
#include "core/PreFabs.h"
#include "machine/db.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/PopupOnboarding.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "wallet/Camera_Device.h"

#include <algorithm>

namespace karuvel {
namespace {

void Activar(const engine::Ref<engine::GameObject>& objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

std::string TextoDe(const engine::Ref<engine::ui::InputField>& campo) { return campo ? campo->text() : std::string(); }

void Vaciar(const engine::Ref<engine::ui::InputField>& campo) {
    if (campo) campo->SetText("");
}

// A toggle that is not assigned counts as off, so a missing consent box blocks the registration
// instead of passing for consent.
bool Encendido(const engine::Ref<engine::ui::Toggle>& toggle) { return toggle && toggle->isOn(); }

void Apagar(const engine::Ref<engine::ui::Toggle>& toggle) {
    if (toggle) toggle->SetIsOn(false);
}

// An empty text counts as blank, because all_of is true for an empty range. The bytes are taken as
// unsigned char since isspace is undefined for negative values, which the bytes of accented
// letters can be.
bool EnBlanco(const std::string& texto) {
    return std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

Login::Login() {
    Bind(PopupOnboarding::kRutinaCarga, &Login::Gif_cargando);
    Bind("Ingresar", &Login::Ingresar);
    Bind("Resetear_datos", &Login::Resetear_datos);
    Bind("RegistroCompletado", &Login::RegistroCompletado);
    Bind("Exit_p_msg", &Login::Exit_p_msg);
    Bind("Exit_p_advertencia", &Login::Exit_p_advertencia);
    Bind("Atras_registro", &Login::Atras_registro);
    Bind("BtnAtrasLogin", &Login::BtnAtrasLogin);
    Bind("ConfSonido", &Login::ConfSonido);
}

void Login::Awake() {
    if (engine::GameObject* persistente = engine::Find("dontDestroy")) config = persistente->GetComponent<Config>();
    if (!config) engine::LogWarning("Login: no Config on \"dontDestroy\"");
    camaraDispositivo = GetComponent<Camera_Device>();
    altaMaquina = GetComponent<Alta_maquina>();
    servidor = GetComponent<Servidor_Slim>();
    db = GetComponent<karuvel::db>();
}

void Login::Start() {
    const std::string recordado = engine::PlayerPrefs::GetString(Config::keyRecordarCiUsuario, "");
    // A remembered user name fills the field and ticks the box again; without one the box is
    // cleared, whatever state the scene gave it.
    if (!recordado.empty()) {
        if (input_usuario) input_usuario->SetText(recordado);
        if (recordar_usu) recordar_usu->SetIsOn(true);
    } else if (recordar_usu) {
        recordar_usu->SetIsOn(false);
    }
    // The keep starts as the kept login stands: on a venue's shared phone the next person must not be
    // kept signed in as the last player without choosing it, while the kept login's own sign-in (which
    // reads this toggle) keeps itself.
    if (tglMantenerSesionInicada)
        tglMantenerSesionInicada->SetIsOn(!engine::PlayerPrefs::GetString(Config::keySesionInicada, "").empty());

    if (phoneNumberCountry) {
        phoneNumberCountry->ClearOptions();
        std::vector<std::string> codigos;
        int inicial = -1;
        for (const ISO3166Country& pais : ISO3166::GetCollection()) {
            // A country without dial codes still adds an empty entry, which keeps the dropdown's
            // positions equal to those of the collection. Where a country has several codes, the
            // first one is offered.
            const std::string codigo = pais.DialCodes.empty() ? std::string() : pais.DialCodes[0];
            // The size before the push is the position this entry will get: with two entries
            // already in the list, a match is at 2. The first match wins, since inicial is then no
            // longer negative.
            if (inicial < 0 && codigo == kCodigoPaisInicial) inicial = static_cast<int>(codigos.size());
            codigos.push_back(codigo);
        }
        phoneNumberCountry->AddOptions(codigos);
        // When no country has the initial code, the dropdown's selection is not touched.
        if (inicial >= 0) phoneNumberCountry->SetValue(inicial);
    }
}

void Login::Sonar(const engine::Ref<engine::audio::AudioSource>& sonido) {
    if (sonido) sonido->Play();
}

// --- popup ---------------------------------------------------------------------------------------------

void Login::Panel_msg_login(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                            const std::vector<Accion>& btn_event, const std::vector<bool>& show_button, bool gif) {
    // Both onboarding screens fill a PopupOnboarding with these same objects, so a message from
    // either one appears in the same place.
    PopupOnboarding popup;
    popup.panel = panel_msg_login;
    popup.texto = texto_msg_login;
    popup.txt_gif = txt_gif;
    popup.btn_left = btn_left_msg;
    popup.btn_right = btn_right_msg;
    popup.alturaTexto = kAlturaTextoConBoton;
    popup.regla = PopupOnboarding::Regla::AlgunBoton;
    popup.Mostrar(*this, show_panel, msg, t_btn, btn_event, show_button, gif);
}

engine::Routine Login::Gif_cargando() { return Servidor_Slim::AnimacionCarga(servidor, img_gif); }

void Login::OcultarPopup() { Panel_msg_login(false, "", {}, {}, {}, false); }

// A refusal of the screen's own checks: the text with only "Aceptar", which closes it.
void Login::AvisoAceptar(const std::string& msg) {
    engine::Ref<Login> self(this);
    Panel_msg_login(true, msg, {"", "Aceptar"},
                    {Accion(),
                     [self] {
                         if (self) self->Exit_p_msg();
                     }},
                    {false, true}, false);
}

// --- sign-in -------------------------------------------------------------------------------------------

void Login::Ingresar() {
    Sonar(sonido_boton);
    const std::string usuario = TextoDe(input_usuario);
    const std::string password = TextoDe(input_password_login);
    // The check is for empty text, not for blank text as in the registration form. A field that is
    // not assigned also reads as empty and is refused.
    if (usuario.empty() || password.empty()) {
        Sonar(sonido_error);
        AvisoAceptar("Complete todos los campos!");
        return;
    }
    // The loading popup goes up before the position is requested, so the player sees it during the
    // whole wait.
    Panel_msg_login(true, "Ingresando...", {}, {}, {}, true);
    if (!servidor) {
        engine::LogWarning("Login: no game-server client to sign in");
        return;
    }
    engine::Ref<Servidor_Slim> cliente = servidor;
    // The texts are copied into the callback, so edits made while the position is awaited do not
    // change what is sent. The password is passed before the user name; as both are strings,
    // swapping them would compile without a warning.
    servidor->Geolocalization([cliente, usuario, password](float lat, float lon) {
        if (cliente) cliente->StartPost_Login_usu(password, usuario, "loguin", lat, lon);
    });
}

// --- registration --------------------------------------------------------------------------------------

void Login::PanelRegistrarse(const std::string& evento) {
    if (evento == "abrir") {
        Resetear_datos();
        Activar(panel_login, false);
        Activar(panel_registrar, true);
        Sonar(sonido_boton);
    } else if (evento == "validarDatos") {
        ValidarDatosRegistro([this] { PasoConsentimiento(); });
    } else if (evento == "enviarFormulario") {
        Sonar(sonido_boton);
        if (Encendido(confir_mayor_edad) && Encendido(confir_terminos) && Encendido(confir_privacidad)) {
            Panel_msg_login(true, "Registrando...", {}, {}, {}, true);
            if (servidor) servidor->StartPost_Registro_usu();
            else engine::LogWarning("Login: no game-server client to register");
        } else {
            AvisoAceptar("Debe marcar todas las casillas de verificación");
        }
    } else if (evento == "cancelarRegistro") {
        Resetear_datos();
        OcultarPopup();
        Activar(panel_registrar, false);
        Activar(panel_login, true);
        Sonar(sonido_boton);
    } else {
        LogUnknownEvent(*this, "PanelRegistrarse", evento);
    }
}

void Login::ValidarDatosRegistro(const Accion& siguiente) {
    Sonar(sonido_boton);
    // The fields are checked in this order and the first blank one ends the check with a notice.
    // Taking pointers avoids copying the references into the list.
    for (const auto* campo : {&inputNickname, &inputTelefono, &inputPass, &inputPassRepeat, &inputCorreoElectronico}) {
        if (EnBlanco(TextoDe(*campo))) {
            AvisoAceptar("Complete todos los campos!");
            Sonar(sonido_error);
            return;
        }
    }
    // The comparison is exact, including case and spaces. It comes after the blank check, so two
    // empty passwords never reach it as a match.
    if (TextoDe(inputPass) != TextoDe(inputPassRepeat)) {
        AvisoAceptar("Contraseñas no coinciden");
        return;
    }
    if (!PreFabs::CheckFormatEmail(TextoDe(inputCorreoElectronico))) {
        AvisoAceptar("Correo electronico invalido");
        return;
    }
    // Closes a notice left by an earlier refusal before the next step opens.
    OcultarPopup();
    if (siguiente) siguiente();
}

void Login::PasoConsentimiento() {
    if (btn_Registrarse) {
        // This step can be entered repeatedly by going back and validating again. Without the
        // removal, a third visit would leave three listeners, and one press would send three
        // registrations.
        btn_Registrarse->onClick.RemoveAllListeners();
        engine::Ref<Login> self(this);
        btn_Registrarse->onClick.AddListener([self] {
            if (self) self->PanelRegistrarse("enviarFormulario");
        });
    }
    if (txt_registrarse_btn) txt_registrarse_btn->text = "Registrarse";
    Activar(btn_obj_atras_camera, true);
    Activar(panel_camera, true);
    Activar(panel_registrar, false);
}

void Login::Atras_registro() {
    // Returns to the form without clearing it, so the player can correct what was typed.
    Activar(panel_camera, false);
    Activar(panel_registrar, true);
}

void Login::Resetear_datos() {
    Vaciar(inputTelefono);
    Vaciar(inputPass);
    Vaciar(inputNickname);
    Vaciar(inputCorreoElectronico);
    Vaciar(input_password_login);
    // With the user name remembered, the field keeps its text and the login panel goes back to its
    // resting height; otherwise the name is cleared like the other fields.
    if (Encendido(recordar_usu)) PosicionPanelLogin(0);
    else Vaciar(input_usuario);
    Vaciar(inputPassRepeat);
}

void Login::RegistroCompletado() {
    OcultarPopup();
    Activar(panel_registrar, false);
    Activar(panel_camera, false);
    Activar(panel_login, true);
    // The consent boxes are cleared so that the next person to register on this device has to tick
    // them again. The text fields are left for Resetear_datos, which runs when the form is next
    // opened.
    Apagar(confir_mayor_edad);
    Apagar(confir_terminos);
    Apagar(confir_privacidad);
}

// --- popups, panels and sound --------------------------------------------------------------------------

void Login::Exit_p_msg() {
    OcultarPopup();
    // The same exit serves the notices and the verification panel, so both are closed whichever of
    // them was showing.
    Activar(panel_verificacion, false);
    Sonar(sonido_boton);
}

void Login::Exit_p_advertencia() { Sonar(sonido_boton); }

void Login::BtnAtrasLogin() { engine::SceneManager::LoadScene(kBootSceneIndex); }

void Login::ConfSonido() {
    // The branch tests the state before the switch. With sound on, the mixer goes to -80 dB,
    // picture 0 is shown and the flag becomes false; the next press restores 0 dB and picture 1.
    if (isPlaySoundGame) {
        CambiarSonidoMaster(-80);
        if (soundImage) soundImage->sprite = soundState[0];
    } else {
        CambiarSonidoMaster(0);
        if (soundImage) soundImage->sprite = soundState[1];
    }
    isPlaySoundGame = !isPlaySoundGame;
    // Copied after the flip, so the shared data object receives the new state and not the one just
    // left.
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) datos->estadoSonido = isPlaySoundGame;
    engine::LogInfo("isPlaySoundGame: {}", isPlaySoundGame);
}

void Login::CambiarSonidoMaster(float decibelios) {
    // Uses the mixer assigned to this screen, or the main one when there is none. The value is in
    // decibels: 0 leaves the level unchanged, and -80 is one ten-thousandth of the amplitude.
    engine::audio::AudioMixer& mezclador = audioMixerMaster ? *audioMixerMaster : engine::audio::AudioMixer::Main();
    mezclador.SetFloat("master", decibelios);
}

void Login::PosicionPanelLogin(float y) {
    // Replaces the whole local position, so x and z return to 0 along with the new height.
    if (panel_login) panel_login->transform().localPosition = {0, y, 0};
}

void Login::Start_value_ci(const std::string&) {
    // The panel rises when the password already has text or the user name is not remembered. With
    // the name remembered and the password empty it stays where it is, whereas the password
    // field's handler lifts it unconditionally.
    if (!TextoDe(input_password_login).empty() || !Encendido(recordar_usu)) PosicionPanelLogin(kAlturaPanelEscribiendo);
}

void Login::Start_value_password(const std::string&) { PosicionPanelLogin(kAlturaPanelEscribiendo); }

void Login::End_value_usuario(const std::string&) { PosicionPanelLogin(0); }

void Login::End_value_password(const std::string&) { PosicionPanelLogin(0); }

}  // namespace karuvel

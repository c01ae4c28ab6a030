// The wallet's shell: what it fetches when created, its first frame, opening and closing the wallet
// panel, the balance refresh, the wallet button switch, the message popup with its loading animation,
// the panel slides and the sound toggle.

#include "core/UnknownEvent.h"
#include "wallet/Monedero_class.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/ISO3166.h"
#include "machine/Bono_Cocos.h"
#include "machine/Jackpot.h"
#include "machine/Management_game.h"
#include "machine/WinAnimations.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fx/Animator.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Camera_Device.h"
#include "wallet/Club_veralto.h"

namespace karuvel {
namespace {

constexpr const char* kCargando = "Cargando...";
// The wallet stays shut this long after a debited bet press, so a bet and a wallet tap cannot cross.
constexpr std::int64_t kEsperaTrasApuestaUs = 1'000'000;

// Rewrites one popup button for the message about to show. A hidden button is rewritten as well,
// so it does not keep the action of an earlier message.
void AsignarBoton(engine::GameObject* boton, bool visible, const std::string& caption,
                  const Monedero_class::Accion& accion) {
    if (!boton) return;
    boton->SetActive(visible);
    auto* button = boton->GetComponent<engine::ui::Button>();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // The listener keeps its own copy of the action, because the caller's vector may be gone by
    // the time of the press. The test inside is needed since calling an empty std::function throws
    // std::bad_function_call.
    button->onClick.AddListener([accion] {
        if (accion) accion();
    });
    button->SetCaption(caption);
}

}  // namespace

Monedero_class::Monedero_class() = default;

void Monedero_class::Awake() {
    if (Monedero) btn_monedero = Monedero->GetComponent<engine::ui::EventTrigger>();
    if (engine::GameObject* persistente = engine::Find("dontDestroy")) ref_config = persistente->GetComponent<Config>();
    // Only a warning: the later uses of ref_config in this code test it and go on without it.
    if (!ref_config) engine::LogWarning("Monedero_class: no Config on \"dontDestroy\"");
    cameraDevice = GetComponent<Camera_Device>();
    bonoCocos = GetComponent<Bono_Cocos>();
    multiplicador = GetComponent<karuvel::multiplicador>();
    jackpot = GetComponent<Jackpot>();
    clubVeralto = GetComponent<karuvel::Club_veralto>();

    if (btnCobrarCredito) {
        // The listener holds a Ref and tests it at the press, so it does nothing once this wallet
        // is gone.
        engine::Ref<Monedero_class> self(this);
        btnCobrarCredito->onClick.RemoveAllListeners();
        btnCobrarCredito->onClick.AddListener([self] {
            if (self) self->Panel_Transferencia("abrirMontoRetirar");
        });
    }
    LlenarEstadosUsuario();
}

void Monedero_class::Start() {
    if (temaMensaje) {
        // Cleared first so that the four topics replace whatever options the scene had and their
        // indexes start at 0.
        temaMensaje->ClearOptions();
        temaMensaje->AddOptions(std::vector<std::string>{"Seleccionar", "Sugerencia", "Queja", "Mal funcionamiento"});
    }
    // The first balance may have started the loading view already this frame: a running animation is
    // kept, or nothing could stop it any more.
    if (!gif_ie.IsRunning()) gif_ie = Gif_cargando();
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // The promotional credit is set to the value it already holds. The virtual credit is treated
    // the same way unless the login handed over a nonzero amount, which is added to it instead.
    if (creditoPremio) {
        creditoPremio->SetDigitalCreditPromo(creditoPremio->creditoPromocional);
        // The machine login may hand over credits the server still holds for this machine.
        if (datos && datos->creditoMaquina != 0)
            creditoPremio->AgregarCredito(datos->creditoMaquina, TipoMoneda::Virtual);
        else creditoPremio->SetDigitalCreditVirtual(creditoPremio->creditoVirtual);
    }
    if (!gif_ie.IsRunning()) gif_ie = Gif_cargando();
    ConfiguracionPanelCarga();
    ConfiguracionPanelExtraccion();
    if (ref_config && ref_config->stateAutoExlusion) AutoExclusionActivada();
    RevisarTerminos();
    if (phoneNumberCountry) {
        phoneNumberCountry->ClearOptions();
        std::vector<std::string> nombres;
        int paraguay = 0;
        for (const ISO3166Country& pais : ISO3166::GetCollection()) {
            // The list's size before the push is the index this country is about to get: with
            // three names already in, it is 3. If no entry has the code "PY", the first country
            // stays selected.
            if (pais.Alpha2 == "PY") paraguay = static_cast<int>(nombres.size());
            nombres.push_back(pais.Name);
        }
        phoneNumberCountry->AddOptions(nombres);
        // Set after the options are in, because the value is an index into them.
        phoneNumberCountry->SetValue(paraguay);
    }
    if (datos && !datos->estadoSonido) ConfSonido();
    // An idJuego of 6 or more gives "Dólares", and so does missing session data.
    if (txtTipoMoneda) txtTipoMoneda->text = (datos && datos->idJuego < 6) ? "Guaraníes" : "Dólares";
}

void Monedero_class::LlenarEstadosUsuario() {
    // Both maps use the state codes 0 to 4 as keys, so a new state needs a name here and a colour
    // below.
    keyEstadoUsuario = {{0, "No validado"}, {1, "Verificando"}, {2, "Rechazado"}, {3, "Verificado"}, {4, "Bloqueado"}};
    keyEstadoUsuarioColor = {{0, {0.5f, 0.5f, 0.5f, 1}},
                             {1, {0.6981132f, 0.6116213f, 0, 1}},
                             {2, {1, 0, 0, 1}},
                             {3, {0, 0.5377358f, 0.002936435f, 1}},
                             {4, {0, 0, 0, 1}}};
}

// A new version of the terms or the privacy policy opens the wallet on the terms panel until the
// player accepts both.
void Monedero_class::RevisarTerminos() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // The user's id is part of both preference keys, so players sharing a machine accept the terms
    // separately.
    const std::string ci = datos ? datos->User.ciUsu : std::string();
    // "Vacio" stands in when this user has no stored version. It differs from a real version text,
    // so a first visit opens the terms panel.
    const std::string terminos = engine::PlayerPrefs::GetString(Config::keyPlayerPrefsVersionTerCond + ci, "Vacio");
    const std::string politica = engine::PlayerPrefs::GetString(Config::keyPlayerPrefsVersionPolPri + ci, "Vacio");
    const std::string actualTerminos = ref_config ? ref_config->versionTerminosCondiciones : std::string();
    const std::string actualPolitica = ref_config ? ref_config->versionPoliticaPrivacidad : std::string();
    engine::LogDebug("Monedero_class: terms {} / {}, privacy {} / {}", terminos, actualTerminos, politica,
                     actualPolitica);
    // Both versions must match; a change in either document is enough to show the panel again.
    if (terminos == actualTerminos && politica == actualPolitica) return;
    // The terms panel sits on the wallet screen in place of the options. Unlike
    // Panel_monedero("abrir"), this path leaves the button's object active, asks no balance and
    // does not look at the last bet.
    if (panel_monedero) panel_monedero->SetActive(true);
    if (Monedero) Monedero->SetActive(true);
    if (panel_opciones) panel_opciones->SetActive(false);
    if (panelTerminosCondiciones) panelTerminosCondiciones->SetActive(true);
}

void Monedero_class::Panel_monedero(const std::string& cerrar_abrir) {
    if (cerrar_abrir == "abrir") {
        // Measured on the monotonic clock: a change of the wall clock cannot open or lock the wallet.
        const std::int64_t desde = multiplicador ? multiplicador->ultimaApuestaUs : 0;
        // The tap is dropped without a message. After a bet at 5,000,000 us, a tap at 5,600,000 is
        // 600,000 later and ignored, while one at 6,000,000 opens the wallet. Without a
        // multiplicador the wait counts from the clock's zero.
        if (engine::Time::unscaledTimeUs() - desde < kEsperaTrasApuestaUs) return;
        if (panel_monedero) panel_monedero->SetActive(true);
        Panel_actualizar_val_credi("actualizar_valores", "");
        if (Monedero) Monedero->SetActive(false);
    } else if (cerrar_abrir == "cerrar") {
        if (Monedero) Monedero->SetActive(true);
        if (panel_monedero) panel_monedero->SetActive(false);
    } else {
        LogUnknownEvent(*this, "Panel_monedero", cerrar_abrir);
    }
}

// Both known events end in a balance request that carries `accion` along. They differ in the
// popup: "actualizar_valores" raises the loading view, while "cerrar" just replaces the message
// text and does not change what is visible.
void Monedero_class::Panel_actualizar_val_credi(const std::string& evento, const std::string& accion) {
    if (evento == "actualizar_valores") {
        MostrarCargando(kCargando);
    } else if (evento == "cerrar") {
        if (txtMensajePopupMonedero) txtMensajePopupMonedero->text = kCargando;
    } else {
        // An unknown event is dropped here without a log entry and without a request.
        return;
    }
    if (servidor) servidor->StartPost_Saldo(accion);
    else engine::LogWarning("Monedero_class: no game-server client to ask the balance");
}

void Monedero_class::Evento_btn_monedero(int state) {
    // Recorded even when the button's control was not found, so it holds the last state asked for.
    estadoBoton = state;
    if (btn_monedero) btn_monedero->SetListenerState(0, 0, state);
}

// Takes one of three paths after resetting the animation: hide the popup, show the loading view,
// or show a message. The lists are read by position, 0 for the left button and 1 for the right,
// and may be short or empty: a missing flag hides the button, a missing caption is blank and a
// missing action makes the press do nothing.
void Monedero_class::PanelMsjMonedero(bool showPanel, const std::string& msg, const std::vector<std::string>& tBtn,
                                      const std::vector<Accion>& btnEvent, const std::vector<bool>& showButton,
                                      bool gif) {
    engine::GameObject* panel = panel_msg_monedero.Get();
    if (!panel) {
        engine::LogWarning("Monedero_class: no message popup for \"{}\"", msg);
        return;
    }
    engine::GameObject* vistaMensaje = panel->GetChild(0);
    engine::GameObject* vistaCarga = panel->GetChild(1);
    // Exactly one loading animation is held, and it runs only while the loading view shows.
    if (gif_ie.valid()) StopRoutine(gif_ie);
    // The new routine is held but not started; the loading branch below is what starts it.
    gif_ie = Gif_cargando();
    if (!showPanel) {
        if (vistaCarga) vistaCarga->SetActive(false);
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    if (gif) {
        if (txt_gif) txt_gif->text = msg;
        if (vistaCarga) vistaCarga->SetActive(true);
        if (vistaMensaje) vistaMensaje->SetActive(false);
        // The returned handle has to be kept, as the next call uses it to stop this animation.
        gif_ie = StartRoutine(gif_ie);
        return;
    }
    if (vistaCarga) vistaCarga->SetActive(false);
    if (vistaMensaje) vistaMensaje->SetActive(true);
    const bool izquierda = showButton.size() > 0 && showButton[0];
    const bool derecha = showButton.size() > 1 && showButton[1];
    if (txtMensajePopupMonedero) {
        txtMensajePopupMonedero->text = msg;
        // The text moves up 100 units to leave room when at least one button shows, and returns to
        // the centre otherwise. It is set at each message because the previous one may have moved
        // it.
        txtMensajePopupMonedero->gameObject()->transform().localPosition = {0, (izquierda || derecha) ? 100.f : 0.f, 0};
    }
    AsignarBoton(btn_left_msg.Get(), izquierda, tBtn.size() > 0 ? tBtn[0] : "",
                 btnEvent.size() > 0 ? btnEvent[0] : Accion());
    AsignarBoton(btn_right_msg.Get(), derecha, tBtn.size() > 1 ? tBtn[1] : "",
                 btnEvent.size() > 1 ? btnEvent[1] : Accion());
}

engine::Routine Monedero_class::Gif_cargando() { return Servidor_Slim::AnimacionCarga(servidor, img_gif); }

// `index` names the entering panel first and the leaving one second. With Derecha and {11, 0},
// animator 11 gets "apareceDer" and animator 0 gets "ocultarIzq". A list with one entry only
// brings a panel in, and an empty one does nothing.
void Monedero_class::CambiarPanelAnimacion(const std::vector<engine::Ref<engine::fx::Animator>>& animator,
                                           DireccionAnimacionPanel direccion, const std::vector<int>& index) {
    const bool derecha = direccion == DireccionAnimacionPanel::Derecha;
    auto disparar = [&](std::size_t cual, const char* trigger) {
        if (cual >= index.size()) return;
        const int i = index[cual];
        // A bad index costs just its own trigger: the lambda logs and returns, and the other panel
        // is still handled.
        if (i < 0 || static_cast<std::size_t>(i) >= animator.size() || !animator[i]) {
            engine::LogWarning("Monedero_class: no panel animator {}", i);
            return;
        }
        animator[i]->SetTrigger(trigger);
    };
    disparar(0, derecha ? "apareceDer" : "apareceIzq");
    disparar(1, derecha ? "ocultarIzq" : "ocultarDer");
}

void Monedero_class::ConfSonido() {
    // The flag still holds the state before the toggle: with sound on, the level becomes -80 dB
    // and the image sprite 0.
    const float db = isPlaySoundGame ? -80.f : 0.f;
    if (management) management->CambiarSonidoMaster(db);
    if (jackpot && jackpot->win) jackpot->win->CambiarSonidoMaster(db);
    if (soundImage) soundImage->sprite = soundState[isPlaySoundGame ? 0 : 1];
    // Flipped last, because the lines above read the old value. A call reverses the current state
    // rather than setting a given one.
    isPlaySoundGame = !isPlaySoundGame;
}

void Monedero_class::MostrarCargando(const std::string& msg) { PanelMsjMonedero(true, msg, {}, {}, {}, true); }

void Monedero_class::OcultarMensaje() { PanelMsjMonedero(false, "", {}, {}, {}, false); }

void Monedero_class::Aviso(const std::string& msg) {
    engine::Ref<Monedero_class> self(this);
    // The blank caption and empty action hold position 0, so that "Aceptar" falls on the right
    // button.
    PanelMsjMonedero(true, msg, {"", "Aceptar"},
                     {Accion(),
                      [self] {
                          if (self) self->OcultarMensaje();
                      }},
                     {false, true}, false);
}

// The left button just closes the popup. The right one runs `accion` and nothing else, so `accion`
// itself must hide the popup or replace its content.
void Monedero_class::Confirmar(const std::string& msg, const std::string& izquierda, const std::string& derecha,
                               Accion accion) {
    engine::Ref<Monedero_class> self(this);
    PanelMsjMonedero(true, msg, {izquierda, derecha},
                     {[self] {
                          if (self) self->OcultarMensaje();
                      },
                      std::move(accion)},
                     {true, true}, false);
}

bool Monedero_class::EsJugadorOcasional() const {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const auto codigo = Config::CodMaquina();
    // The occasional player is recognised by a user id equal to the machine's code. If the session
    // data or the code is missing, the answer is false.
    return datos && codigo && datos->User.ciUsu == *codigo;
}

// Returns 0 when there is no session data, so a caller must rule out 0 before dividing by the
// result.
double Monedero_class::MonedaMaquina() const {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    return datos ? datos->monedaMaquina : 0;
}

}  // namespace karuvel

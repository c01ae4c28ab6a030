/*
 * Drives the shared popup by switching between its message and loading views, and ties the loading
 * animation's routine to the view that is up. Mostrar takes one of three paths, hide, loading or
 * message; the first two return early and leave the message text and buttons as they were. The
 * helpers tolerate absent objects and short lists, so a partly wired popup still updates the
 * pieces it has.
 */
#include "onboarding/PopupOnboarding.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace karuvel {
namespace {

// An empty panel or one with too few children gives null, which Activar ignores; this lets Mostrar
// look up both views before it checks the panel.
engine::GameObject* Hijo(const engine::Ref<engine::GameObject>& panel, int indice) {
    if (!panel || panel->childCount() <= indice) return nullptr;
    return panel->GetChild(indice);
}

void Activar(engine::GameObject* objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

template <typename T>
T Elemento(const std::vector<T>& lista, std::size_t i) {
    return i < lista.size() ? lista[i] : T{};
}

void PrepararBoton(const engine::Ref<engine::ui::Button>& boton, bool mostrar, const PopupOnboarding::Accion& accion,
                   const std::string& caption) {
    if (!boton) return;
    boton->gameObject()->SetActive(mostrar);
    // Old listeners go first: the buttons are reused from popup to popup, and a press would
    // otherwise also run earlier actions.
    boton->onClick.RemoveAllListeners();
    if (accion) boton->onClick.AddListener(accion);
    boton->SetCaption(caption);
}

}  // namespace

void PopupOnboarding::Mostrar(engine::Component& dueno, bool show_panel, const std::string& msg,
                              const std::vector<std::string>& t_btn, const std::vector<Accion>& btn_event,
                              const std::vector<bool>& show_button, bool gif) const {
    engine::GameObject* vistaMensaje = Hijo(panel, 0);
    engine::GameObject* vistaCarga = Hijo(panel, 1);
    if (!panel) {
        engine::LogWarning("onboarding popup without a panel: \"{}\"", msg);
        return;
    }
    if (!show_panel) {
        Activar(vistaCarga, false);
        dueno.StopRoutine(kRutinaCarga);
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);

    if (gif) {
        if (txt_gif) txt_gif->text = msg;
        Activar(vistaCarga, true);
        Activar(vistaMensaje, false);
        dueno.StartRoutine(kRutinaCarga);
        return;
    }

    Activar(vistaCarga, false);
    Activar(vistaMensaje, true);
    dueno.StopRoutine(kRutinaCarga);
    if (texto) texto->text = msg;

    // The callers always pass two of each; a shorter list counts as hidden, no action, no caption.
    const bool izquierdo = Elemento(show_button, 0);
    const bool derecho = Elemento(show_button, 1);
    // With show_button {true, false}, AlgunBoton puts the text at alturaTexto while AmbosBotones
    // leaves it at 0.
    const bool sube = regla == Regla::AlgunBoton ? (izquierdo || derecho) : (izquierdo && derecho);
    if (texto) texto->gameObject()->transform().localPosition = {0, sube ? alturaTexto : 0, 0};

    PrepararBoton(btn_left, izquierdo, Elemento(btn_event, 0), Elemento(t_btn, 0));
    PrepararBoton(btn_right, derecho, Elemento(btn_event, 1), Elemento(t_btn, 1));
}

}  // namespace karuvel

#include "wallet/Monedero_class.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"

namespace karuvel {
namespace {

void AsignarBoton(engine::GameObject* boton, bool visible, const std::string& caption,
                  const Monedero_class::Accion& accion) {
    if (!boton) return;
    boton->SetActive(visible);
    auto* button = boton->GetComponent<engine::ui::Button>();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([accion] {
        if (accion) accion();
    });
    button->SetCaption(caption);
}

}  // namespace

void Monedero_class::Panel_actualizar_val_credi(const std::string& evento, const std::string& accion) {
    engine::LogInfo("Monedero_class: balance asked (\"{}\", \"{}\"); the balance request is not built yet", evento,
                    accion);
}

void Monedero_class::Panel_monedero(const std::string& evento) {
    engine::LogInfo("Monedero_class: the wallet panel is not built yet (\"{}\")", evento);
}

void Monedero_class::Evento_btn_monedero(int state) {
    estadoBoton = state;
    if (btn_monedero) btn_monedero->SetListenerState(0, 0, state);
}

void Monedero_class::Delete() {}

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
    if (gif_ie.valid()) StopRoutine(gif_ie);
    gif_ie = {};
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
        gif_ie = StartRoutine(Servidor_Slim::AnimacionCarga(servidor, img_gif));
        return;
    }
    if (vistaCarga) vistaCarga->SetActive(false);
    if (vistaMensaje) vistaMensaje->SetActive(true);
    const bool izquierda = showButton.size() > 0 && showButton[0];
    const bool derecha = showButton.size() > 1 && showButton[1];
    if (txtMensajePopupMonedero) {
        txtMensajePopupMonedero->text = msg;
        txtMensajePopupMonedero->gameObject()->transform().localPosition = {0, (izquierda || derecha) ? 100.f : 0.f, 0};
    }
    AsignarBoton(btn_left_msg.Get(), izquierda, tBtn.size() > 0 ? tBtn[0] : "", btnEvent.size() > 0 ? btnEvent[0] : Accion());
    AsignarBoton(btn_right_msg.Get(), derecha, tBtn.size() > 1 ? tBtn[1] : "", btnEvent.size() > 1 ? btnEvent[1] : Accion());
}

}  // namespace karuvel

// Options of the wallet: the terms panel with the acceptance of the current versions, and the contact
// texts of the load and withdrawal panels, which the balance reply brings as HTML.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

namespace karuvel {

void Monedero_class::Panel_terminos_Condiciones(const std::string& evento) {
    const int pagina = evento == "terminos_condiciones" ? 1 : evento == "politica_privacidad" ? 2 : evento == "manual" ? 3 : 0;
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (pagina > 0) {
        if (!datos || !datos->urls_karuvel.is_array() || datos->urls_karuvel.size() <= static_cast<std::size_t>(pagina)) {
            engine::LogWarning("Monedero_class: no page {} to open", pagina);
            return;
        }
        if (auto url = engine::json::ValueAsText(datos->urls_karuvel[pagina])) engine::device::WebView::Get().Open(*url);
    } else if (evento == "aceptarTerminosCondiciones") {
        const bool aceptado = toggleTerminosCondiciones && toggleTerminosCondiciones->isOn() && togglePoliticaPrivacidad &&
                              togglePoliticaPrivacidad->isOn();
        if (!aceptado) {
            Aviso("Para continuar debe de aceptar la Politica de privacidad y los Terminos y Condiciones.");
            return;
        }
        if (panel_monedero) panel_monedero->SetActive(false);
        if (panel_opciones) panel_opciones->SetActive(true);
        if (panelTerminosCondiciones) panelTerminosCondiciones->SetActive(false);
        const std::string ci = datos ? datos->User.ciUsu : std::string();
        engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionTerCond + ci,
                                       ref_config ? ref_config->versionTerminosCondiciones : std::string());
        engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionPolPri + ci,
                                       ref_config ? ref_config->versionPoliticaPrivacidad : std::string());
    } else if (evento == "cancelarTerminosCondiciones") {
        engine::Application::Quit();
    }
}

void Monedero_class::GenerarContactos(const std::string& data) {
    const std::string texto = (servidor ? servidor->FromHtmlString(data) : data) + "\n";
    if (contactos_text_c_b) contactos_text_c_b->text = texto;
    if (contactos_text_e_b) contactos_text_e_b->text = texto;
}

}  // namespace karuvel

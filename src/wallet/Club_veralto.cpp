/*
 * Runs the loyalty club's coin and panel on the machine screen, leaving requests to Servidor_Slim
 * and popup messages to Monedero_class. Awake fills in the references the scene left unset, and
 * the later methods skip a step whose reference is missing, except that a missing points table
 * throws. Pressing the coin swaps it for the panel and asks the server for the status, whose reply
 * feeds the level and the points table. Both web entries share one sign-in method and differ only
 * in the target they pass.
 */
#include "core/UnknownEvent.h"
#include "wallet/Club_veralto.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"
#include "wallet/Table_Group.h"

#include <cctype>
#include <stdexcept>

namespace karuvel {

void Club_veralto::Awake() {
    if (moneda_club_veralto) {
        // The image is read from the coin even when the scene has set one, whereas the button
        // below is looked up only when unset.
        Moneda_c_c = moneda_club_veralto->GetComponent<engine::ui::Image>();
        if (!btn_club) btn_club = moneda_club_veralto->GetComponent<engine::ui::EventTrigger>();
    }
    if (!ref_servidor_slim) ref_servidor_slim = GetComponent<Servidor_Slim>();
    if (!ref_monedero) ref_monedero = GetComponent<Monedero_class>();
    if (engine::GameObject* dontDestroy = engine::Find("dontDestroy"))
        if (auto* datos = dontDestroy->GetComponent<Dont_Destroy_datos>()) Dont_Destroy_datos::instance = datos;
}

void Club_veralto::Start() { Evento_btn_club_c(2); }

void Club_veralto::Evento_btn_club_c(int state) {
    // Recorded even when there is no button to switch, so estadoBoton tells the state asked for.
    estadoBoton = state;
    if (btn_club && !btn_club->triggers.empty()) btn_club->SetListenerState(0, 0, state);
}

void Club_veralto::Panel_Club_Veralto(const std::string& evento) {
    if (evento == "abrir") {
        if (ref_monedero) ref_monedero->PanelNuestraWeb();
        else engine::LogWarning("Club_veralto: no wallet to open the web site");
    } else if (evento == "cerrar") {
        // Reverses the swap made by AbrirPanelClub.
        if (moneda_club_veralto) moneda_club_veralto->SetActive(true);
        if (panel_club_veralto) panel_club_veralto->SetActive(false);
    } else {
        LogUnknownEvent(*this, "Panel_Club_Veralto", evento);
    }
}

void Club_veralto::AbrirPanelClub() {
    if (panel_club_veralto) {
        // Above the machine screen and its ticker, under the wallet's popup that reports the status.
        panel_club_veralto->SetAsLastSibling();
        // Moved after the panel because the last one moved ends on top; in the other order the
        // panel would cover "Cargando...".
        if (ref_monedero && ref_monedero->panel_msg_monedero) ref_monedero->panel_msg_monedero->SetAsLastSibling();
        panel_club_veralto->SetActive(true);
    }
    if (moneda_club_veralto) moneda_club_veralto->SetActive(false);
    const Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Without session data the player is not taken for the occasional one, and the status is still
    // asked.
    const bool ocasional = datos && Config::CodMaquina().value_or("") == datos->User.ciUsu;
    // Leaves before the popup, so the loading view is not raised when no request follows.
    if (ocasional || !ref_servidor_slim) return;
    if (ref_monedero) ref_monedero->PanelMsjMonedero(true, "Cargando...", {}, {}, {}, true);
    ref_servidor_slim->StartPostClubVeralto();
}

void Club_veralto::Nivel_Fidelidad(std::int32_t nivel) {
    // Tested before anything is written. The same bound serves `monedas`, which also has four
    // entries, so both arrays must grow together.
    if (nivel < 0 || nivel >= static_cast<std::int32_t>(rangoFidelidad.size()))
        throw std::out_of_range("club level " + std::to_string(nivel) + " has no name");
    std::string nombre = rangoFidelidad[static_cast<std::size_t>(nivel)];
    // std::toupper is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : nombre) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (nivel_fidelidad_text) nivel_fidelidad_text->text = "FIDELIDAD " + nombre;
    if (nivel_fidelidad_img) nivel_fidelidad_img->sprite = monedas[static_cast<std::size_t>(nivel)];
}

void Club_veralto::GenerarTablaPuntos(const Json& data) {
    if (!ref_table_group) throw std::runtime_error("no points table");
    ref_table_group->GenerarFila(data, row_punto);
}

void Club_veralto::OpenUrlClubVeralto() { IniciarSesionClub(""); }

void Club_veralto::CompraBonos() { IniciarSesionClub("promociones"); }

void Club_veralto::IniciarSesionClub(const std::string& target) {
    if (!ref_servidor_slim) {
        engine::LogWarning("Club_veralto: no game-server client for the club sign-in");
        return;
    }
    if (ref_monedero) ref_monedero->PanelMsjMonedero(true, "Cargando...", {}, {}, {}, true);
    ref_servidor_slim->StartLoginClubVeraltoApp(target);
}

std::string Club_veralto::SeparadorMiles(const std::string& value, Estado estado) {
    if (estado == Estado::Apagado) {
        std::string out;
        // Drops commas whatever the culture: "1,234.50" becomes "1234.50".
        for (char c : value)
            if (c != ',') out.push_back(c);
        return out;
    }
    if (estado != Estado::Encendido) return {};
    // Taken before any parsing: "7" stays "7", while "12" gets its two decimals.
    if (value.size() == 1) return value;
    const engine::text::Culture& cultura = engine::text::Culture::Current();
    // The exact reading comes first; the double is a fallback for text Decimal::Parse refuses,
    // such as a number with more than 28 digits.
    if (auto exacto = Decimal::Parse(value)) return exacto->FormatN2(cultura);
    if (auto real = engine::text::ParseDouble(value, engine::text::Culture::Invariant()))
        return engine::text::FormatNumber(*real, "N2", cultura);
    engine::LogWarning("Club_veralto: \"{}\" is not a number", value);
    return value;
}

}  // namespace karuvel

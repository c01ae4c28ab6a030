// The loyalty club: the club status (points, level and points records, which also bring the pot
// settings, the promotion texts and the address lists and let the bets work) and the club's web
// sign-in, whose signed-in address opens in the in-app web view. Both report in the wallet's popup.
//
// The signed-in address carries the player's session: it goes to the web view and nowhere else (the
// web view logs only its scheme and host, the reply log redacts it).

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Jackpot.h"
#include "platform/device/WebView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"
#include "wallet/Club_veralto.h"
#include "wallet/Decimal.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <stdexcept>

namespace karuvel {
namespace {

using Json = engine::json::Json;

Decimal Puntos(const Json& objeto) {
    const std::string texto = engine::json::RequiredText(objeto, "puntos");
    auto puntos = Decimal::Parse(texto);
    if (!puntos) throw std::runtime_error(fmt::format("\"puntos\" is not a number: {}", texto));
    return *puntos;
}

}  // namespace

// --- club status ---------------------------------------------------------------------------------------

void Servidor_Slim::StartPostClubVeralto() { StartRoutine(PostClubVeralto()); }

engine::Routine Servidor_Slim::PostClubVeralto() {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo(
        "Atras", "Reintentar",
        [self] {
            if (self) self->OcultarPopupMonedero();
        },
        // Asking again is what a failed status needs; the club's own site would not
        // bring the points.
        [self] {
            if (!self) return;
            if (self->monedero) self->monedero->MostrarCargando("Cargando...");
            self->StartPostClubVeralto();
        });

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("ci_usu", datos ? datos->User.ciUsu : std::string());
    form.AddField("id_usu", datos ? datos->idCliente : 0);
    form.AddField("idMfisica", datos ? datos->idMFisica : 0);

    auto peticion = CrearPeticion("fidelidad", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup](Json& data) {
        if (self) self->AplicarClubVeralto(data, *popup);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// The club status, step by step; a step that throws leaves what the steps before it set.
void Servidor_Slim::AplicarClubVeralto(Json& data, PopupPeticion& popup) {
    if (!config) throw std::runtime_error("no Config for the pot settings");
    Club_veralto* club = clubVeralto.Get();
    if (!club) throw std::runtime_error("no club panel for the club status");
    config->ConfiguracionBonus(data);
    config->ConfiguracionBonoCoco(data);
    popup.show_panel = false;
    popups::Activar(club->moneda_club_veralto, true);

    engine::json::RequiredList(data, "array");
    Decimal puntos = Puntos(data);
    for (const Json& registro : data["array"]) puntos = puntos + Puntos(registro);
    club->puntosClubVeralto = puntos;

    const std::string fid = engine::json::RequiredText(data, "fid");
    const std::int32_t nivel = engine::json::Int32Of(fid, "fid");
    club->nivelFidelidad = nivel;
    club->Nivel_Fidelidad(nivel);

    club->GenerarTablaPuntos(data);
    if (club->text_puntos) club->text_puntos->text = Club_veralto::SeparadorMiles(puntos.ToString(), Estado::Encendido);
    isFullInitiate = true;
    popup.show_button = {true, true};
    popup.Mostrar(PopupMonedero());

    if (jackPot) jackPot->ConfMensajePromocion(data);
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) {
        datos->urlVeraltoCompraBonos = engine::json::RequiredText(data, "url_compra_bonos");
        if (data.contains("urls_veralto")) datos->urls_veralto = std::move(data["urls_veralto"]);
        if (data.contains("urls_karuvel")) datos->urls_karuvel = std::move(data["urls_karuvel"]);
    }
}

// --- club web sign-in ------------------------------------------------------------------------------------

void Servidor_Slim::StartLoginClubVeraltoApp(const std::string& targetUrl) {
    engine::LogInfo("Servidor_Slim: club web sign-in for \"{}\"", targetUrl);
    StartRoutine(PostLoginClubVeraltoApp(targetUrl));
}

engine::Routine Servidor_Slim::PostLoginClubVeraltoApp(std::string targetUrl) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Cancelar", "Reintentar", popups::CerrarMonedero(self),
                               // Whatever page was asked first, the retry signs in on the club's main page.
                               [self] {
                                   if (self && self->clubVeralto) self->clubVeralto->OpenUrlClubVeralto();
                               });

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("target", targetUrl);

    auto peticion = CrearPeticion("loginClubVeraltoApp", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [popup, mostrar](Json& data) {
        const std::string url = engine::json::RequiredText(data, "urlVeralto");
        // The address itself stays out of the message: it signs the player in.
        if (!engine::device::WebView::Get().Open(url)) throw std::runtime_error("\"urlVeralto\" is not a web address");
        popup->show_panel = false;
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

}  // namespace karuvel

// The lucky wheel's calls: the draw of an assigned wheel ("api/addJugadaRuleta"), the confirmation
// that it has turned ("api/confirmarRuleta"), and the download of its segment images
// ("api/getImage/"). Failures of the draw and the confirmation show in the wallet popup with
// "Cancelar" and "Reintentar".

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpForm.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"
#include "wallet/Monedero_class.h"
#include "wheel/Item.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/PanelLuckyWheel.h"
#include "wheel/SpinWheel.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace karuvel {
namespace {

using popups::Cargando;
using popups::Ocultar;

// The origin-0 draws (sent as a wheel becomes ready; nothing waits for their answer) under way at
// once. A player has one or two wheels become ready at a time; the rest wait their turn, so a burst of
// grants cannot become a burst of requests.
constexpr int kSorteosDeFondoEnCurso = 4;
// The waiting line holds one draw for every wheel the registry can hold, of both kinds; a draw past it
// is dropped.
constexpr std::size_t kSorteosDeFondoEnEspera = 2 * PanelLuckyWheel::kMaxRuletasPendientes;

// A segment's picture stands 90 units square on the 1080-unit-wide screen: some 120 pixels on the
// widest phone screens. It is kept at most 256 pixels a side, scaled down when larger; a picture whose
// header declares more than 2048 x 2048 is no prize picture and is refused before it is decoded, so no
// download can take more than 16 MB while it is read.
constexpr engine::media::ImageLimits kImagenSegmento{.maxPixels = 2048LL * 2048, .fitWidth = 256, .fitHeight = 256};

// One place among the origin-0 draws under way, held for as long as its routine lives.
struct LugarSorteo {
    std::shared_ptr<int> enCurso;
    explicit LugarSorteo(std::shared_ptr<int> contador) : enCurso(std::move(contador)) { ++*enCurso; }
    ~LugarSorteo() { --*enCurso; }
    LugarSorteo(const LugarSorteo&) = delete;
    LugarSorteo& operator=(const LugarSorteo&) = delete;
};

}  // namespace

// Shared by the draw and the confirmation, so a field added here goes out with both requests.
// Missing data never stops the form: without the session object or the configuration the ids are
// sent as 0, and an absent machine code as empty text.
engine::net::HttpForm Servidor_Slim::FormularioRuleta(std::int32_t idAsignacionRuleta) const {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("codMaquina", Config::CodMaquina().value_or(""));
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("idAsignacionRuleta", idAsignacionRuleta);
    form.AddField("sucursal", config ? config->idSucursal : 0);
    return form;
}

void Servidor_Slim::StartAddJugadaRuleta(std::int32_t idAsignacionRuleta, std::int32_t origen) {
    if (origen == 0 && *m_sorteosDeFondo >= kSorteosDeFondoEnCurso) {
        if (m_sorteosEnEspera.size() < kSorteosDeFondoEnEspera) {
            m_sorteosEnEspera.push_back(idAsignacionRuleta);
        } else if (!m_avisoSorteos) {
            engine::LogWarning("Servidor_Slim: {} wheel draws are waiting; further ones are dropped",
                               kSorteosDeFondoEnEspera);
            m_avisoSorteos = true;
        }
        return;
    }
    StartRoutine(PostAddJugadaRuleta(idAsignacionRuleta, origen));
}

void Servidor_Slim::SiguienteSorteoDeFondo() {
    while (*m_sorteosDeFondo < kSorteosDeFondoEnCurso && !m_sorteosEnEspera.empty()) {
        const std::int32_t id = m_sorteosEnEspera.front();
        m_sorteosEnEspera.erase(m_sorteosEnEspera.begin());
        StartRoutine(PostAddJugadaRuleta(id, 0));
    }
    if (m_sorteosEnEspera.empty()) m_avisoSorteos = false;
}

engine::Routine Servidor_Slim::PostAddJugadaRuleta(std::int32_t idAsignacionRuleta, std::int32_t origen) {
    engine::Ref<Servidor_Slim> self(this);
    std::optional<LugarSorteo> lugar;
    if (origen == 0) lugar.emplace(m_sorteosDeFondo);
    const PopupRestriction popupMonedero = PopupMonedero();
    // A draw the player did not start never takes the popup from a wheel on screen: that popup may be
    // the opened wheel's own failure, whose "Cancelar" is the player's way out of the wheel panel.
    const PopupRestriction mostrar =
        origen == 1 ? popupMonedero
                    : PopupRestriction([self, popupMonedero, idAsignacionRuleta](
                                           bool show, const std::string& msg, const std::vector<std::string>& t_btn,
                                           const std::vector<Accion>& btn_event, const std::vector<bool>& show_button,
                                           bool gif) {
                          if (show && self && self->manageLuckyWheel && self->manageLuckyWheel->RuletaEnPantalla()) {
                              engine::LogWarning("Servidor_Slim: the draw of wheel {} failed while a wheel is shown",
                                                 idAsignacionRuleta);
                              return;
                          }
                          popupMonedero(show, msg, t_btn, btn_event, show_button, gif);
                      });
    if (origen == 1) Cargando(mostrar, "Cargando...");
    auto popup = popups::Nuevo(
        "Cancelar", "Reintentar",
        [self, mostrar, idAsignacionRuleta, origen] {
            Ocultar(mostrar);
            // Giving up on the draw of an opened wheel hands the wheel back, ready.
            if (origen == 1 && self && self->manageLuckyWheel &&
                self->manageLuckyWheel->RuletaActual(idAsignacionRuleta))
                self->manageLuckyWheel->CancelarRuleta();
        },
        [self, mostrar, idAsignacionRuleta, origen] {
            Ocultar(mostrar);
            if (self) self->StartAddJugadaRuleta(idAsignacionRuleta, origen);
        });

    auto peticion = CrearPeticion("addJugadaRuleta", FormularioRuleta(idAsignacionRuleta));
    peticion->isSuccessful = [self, idAsignacionRuleta, origen](const Json& data) {
        if (origen == 1 && self) self->AplicarSorteoRuleta(data, idAsignacionRuleta);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
    if (!lugar) co_return;
    lugar.reset();
    if (self) self->SiguienteSorteoDeFondo();
}

void Servidor_Slim::AplicarSorteoRuleta(const Json& data, std::int32_t idAsignacionRuleta) {
    std::string falla;
    auto texto = engine::json::MemberAsText(data, "resultadoFinal", &falla);
    if (!texto) throw std::runtime_error("\"resultadoFinal\": " + falla);
    auto sorteado = engine::json::ParseInt32(*texto);
    if (!sorteado) throw std::runtime_error("\"resultadoFinal\" is not an integer: " + *texto);

    ManageLuckyWheel* manage = manageLuckyWheel.Get();
    SpinWheel* spin = manage ? manage->spinWheel.Get() : nullptr;
    if (!spin || !manage->RuletaActual(idAsignacionRuleta)) {
        // The wheel was closed or handed back meanwhile: its draw has nothing to set.
        engine::LogWarning("Servidor_Slim: the draw of wheel {} came for a wheel no longer shown", idAsignacionRuleta);
        Ocultar(PopupMonedero());
        return;
    }
    const std::vector<Item>& segmentos = *spin->items;
    std::vector<Item> iguales;
    std::copy_if(segmentos.begin(), segmentos.end(), std::back_inserter(iguales),
                 [&](const Item& item) { return item.value == *sorteado; });
    if (iguales.empty()) throw std::runtime_error("\"resultadoFinal\" " + *texto + " names no segment of the wheel");
    std::int32_t indice = -1;
    for (const Item& item : iguales)
        indice = static_cast<std::int32_t>(std::find(segmentos.begin(), segmentos.end(), item) - segmentos.begin());

    manage->BotonGirar(true);
    spin->randomNumber = indice;
    Ocultar(PopupMonedero());
}

void Servidor_Slim::StartConfirmacion(std::int32_t idAsignacionRuleta) {
    StartRoutine(PostConfirmacion(idAsignacionRuleta));
}

engine::Routine Servidor_Slim::PostConfirmacion(std::int32_t idAsignacionRuleta) {
    engine::Ref<Servidor_Slim> self(this);
    const PopupRestriction mostrar = PopupMonedero();
    auto popup = popups::Nuevo(
        "Cancelar", "Reintentar", [mostrar] { Ocultar(mostrar); },
        [self, mostrar, idAsignacionRuleta] {
            Ocultar(mostrar);
            if (self) self->StartConfirmacion(idAsignacionRuleta);
        });
    auto peticion = CrearPeticion("confirmarRuleta", FormularioRuleta(idAsignacionRuleta));
    peticion->isSuccessful = [](const Json&) {};
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

void Servidor_Slim::StartDescargarImagenElementos(std::shared_ptr<std::vector<Item>> items,
                                                  std::function<void()> descargaFinalizada) {
    StartRoutine(DescargarImagenElementos(std::move(items), std::move(descargaFinalizada)));
}

engine::Routine Servidor_Slim::DescargarImagenElementos(std::shared_ptr<std::vector<Item>> items,
                                                        std::function<void()> descargaFinalizada) {
    Cargando(PopupMonedero(), "Cargando Ruleta...");
    for (std::size_t i = 0; items && i < items->size(); ++i) {
        if ((*items)[i].icon || (*items)[i].iconName.empty()) continue;
        // The name is one path segment, whatever it holds.
        auto peticion = std::make_shared<RequestServer>(urlServidor() + "/getImage/" +
                                                        engine::net::HttpForm::UrlEncode((*items)[i].iconName));
        peticion->imageLimits = kImagenSegmento;
        auto recibida = std::make_shared<engine::ui::TextureHandle>();
        peticion->isSuccessfulTexture = [recibida](engine::ui::TextureHandle imagen) { *recibida = std::move(imagen); };
        peticion->onErrorServer = [](const std::string& error, const Json&) { engine::LogDebug("{}", error); };
        peticion->onInternalClassError = [](const std::string&, const std::string&) {};
        co_await peticion->GetTexture();
        if (!*recibida || i >= items->size()) continue;
        engine::LogDebug("Textura descargada");
        Item conImagen = (*items)[i];
        conImagen.icon = *recibida;
        (*items)[i] = std::move(conImagen);
    }
    if (descargaFinalizada) descargaFinalizada();
}

}  // namespace karuvel

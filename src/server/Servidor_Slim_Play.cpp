// The play request and its reply: the play reference kept for the lost-play check, the form of
// "api/addJugada", the reply's effects (draw settings, win limit, won promotion, play id, realtime
// address, the draws that settle the play) and what each failure shows. Also the confirmation of a
// won promotion.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/WriteConsole.h"
#include "machine/Jackpot.h"
#include "machine/Management_game.h"
#include "machine/SorteosJugada.h"
#include "machine/WinAnimations.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <stdexcept>

namespace karuvel {
namespace {

constexpr const char* kClaveReferencia = "refMaqJuegoPrincipal";
constexpr double kLimitePagoPorDefecto = 10000000;

std::string TextoMiembro(const engine::json::Json& data, std::string_view clave) {
    std::string falla;
    auto texto = engine::json::MemberAsText(data, clave, &falla);
    if (!texto) throw std::runtime_error(fmt::format("\"{}\": {}", clave, falla));
    return *texto;
}

void GuardarReferencia(const std::string& referencia) {
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) datos->refMaqJuegoPrincipal = referencia;
    engine::PlayerPrefs::SetString(kClaveReferencia, referencia);
}

// What a play reply carries besides the draw settings, read whole before anything is applied.
struct RespuestaJugada {
    double limite_pago{kLimitePagoPorDefecto};
    std::optional<engine::json::Json> promocion;  // the first element, when there is one
    std::int32_t lastid{0};
    std::string urlWebsocket;
};

RespuestaJugada LeerRespuesta(const engine::json::Json& data) {
    RespuestaJugada r;
    const std::string ganancia = TextoMiembro(data, "ganancia_max");
    if (!ganancia.empty()) {
        auto limite = engine::json::ParseDouble(ganancia);
        if (!limite) throw std::runtime_error("\"ganancia_max\" is not a number: " + ganancia);
        r.limite_pago = *limite;
    }
    if (!data.contains("promocion") || !data["promocion"].is_array())
        throw std::runtime_error("\"promocion\" is missing or not a list");
    if (!data["promocion"].empty()) r.promocion = data["promocion"][0];
    const std::string lastid = TextoMiembro(data, "lastid");
    auto id = engine::json::ParseInt32(lastid);
    if (!id) throw std::runtime_error("\"lastid\" is not an integer: " + lastid);
    r.lastid = *id;
    r.urlWebsocket = TextoMiembro(data, "urlWebsocket");
    if (!data.contains("sorteos")) throw std::runtime_error("\"sorteos\" is missing");
    SorteosJugada::Leer(data["sorteos"]);  // throws on draws that cannot settle the play
    return r;
}

}  // namespace

std::string Servidor_Slim::ReferenciaJugada() {
    const engine::DateTime t = engine::LocalTime::Now();
    return fmt::format("{:02}{:02}{:02}{:04}{:02}{:02}", t.hour, t.minute, t.second, t.year, t.month, t.day);
}

Servidor_Slim::PopupRestriction Servidor_Slim::PopupMonedero() {
    return PopupDe(monedero, &Monedero_class::PanelMsjMonedero, "wallet popup");
}

void Servidor_Slim::StartAddJugada(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda) {
    IeaddJugada = StartRoutine(PostAddJugada(std::move(apuestas), total, ayuda));
}

engine::Routine Servidor_Slim::PostAddJugada(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = std::make_shared<PopupPeticion>();
    popup->t_btn = {"Cancelar", "Reintentar"};
    popup->btn_event = {[self] {
                            if (self) self->Panel_Actualizar("actualizar");
                        },
                        [self, apuestas, total, ayuda] {
                            if (!self) return;
                            if (self->monedero && self->monedero->panel_msg_monedero)
                                self->monedero->panel_msg_monedero->SetActive(false);
                            self->StartVerificacionJugadaPrincipal(apuestas, total, ayuda);
                        }};
    popup->show_button = {false, true};
    popup->gif = false;

    // The reference is stored before the request leaves, and stays until the reply has been applied:
    // a reply lost or failing on the way is then looked up by it instead of being played again.
    const std::string referencia = ReferenciaJugada();
    GuardarReferencia(referencia);

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const bool promocional = creditoPremio && creditoPremio->MonedaActual == TipoMoneda::Promocional;
    const std::int32_t apostado = multiplicador ? multiplicador->apuestaJugada : 0;
    const std::int32_t creditoVirtual = creditoPremio ? creditoPremio->creditoVirtual : 0;
    engine::json::Json listaApuestas = engine::json::Json::array();
    for (const std::string& apuesta : apuestas) listaApuestas.push_back(apuesta);
    const std::string idMaquina = std::to_string(datos ? datos->idMaquina : 0);

    engine::net::HttpForm form;
    form.AddField("refMaq", referencia);
    form.AddField("creditoBonoUsado", promocional ? apostado : 0);
    form.AddField("creditoBonoUsu", promocional && creditoPremio ? creditoPremio->creditoPromocional : 0);
    form.AddField("apuesta", listaApuestas.dump());
    form.AddField("creditoBono", promocional ? 1 : 0);
    form.AddField("creditoMaquinaLocal", static_cast<std::int64_t>(creditoVirtual) + total);
    form.AddField("idLocal", config ? config->idLocal : 0);
    form.AddField("idSucursal", config ? config->idSucursal : 0);
    form.AddField("ciCliente", datos ? datos->User.ciUsu : std::string());
    form.AddField("idMaquina", idMaquina);
    form.AddField("apuestaTotal", total);
    form.AddField("sorteoAyuda", ayuda);
    form.AddField("codMaquina", Config::CodMaquina().value_or(""));
    form.AddField("idMf", datos ? datos->idMFisica : 0);
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("idMaquina", idMaquina);

    auto peticion = CrearPeticion("addJugada", std::move(form));
    peticion->isSuccessful = [self](const Json& data) {
        if (self) self->AplicarJugada(data);
    };
    const PopupRestriction mostrar = PopupMonedero();
    peticion->onErrorServer = [self, popup, mostrar](const std::string& error, const Json& data) {
        std::string falla;
        auto msg = engine::json::MemberAsText(data, "msg", &falla);
        if (!msg) throw std::runtime_error("refusal \"" + error + "\" without \"msg\": " + falla);
        popup->msg = *msg;
        if (error == "actualizar") {
            popup->t_btn = {"Actualizar", "Reintentar"};
            popup->btn_event[1] = popup->btn_event[0];
            popup->show_button = {true, true};
        } else {
            popup->show_button = {false, true};
        }
        stateConnection = false;
        popup->Mostrar(mostrar);
    };
    peticion->onInternalClassError = [popup, mostrar](const std::string& error, const std::string& texto) {
        WriteConsole::Write_Console(debugLogState, error);
        popup->msg = texto;
        popup->show_button = {false, true};
        stateConnection = false;
        popup->Mostrar(mostrar);
    };
    co_await peticion->InitPost();
}

void Servidor_Slim::AplicarJugada(const Json& data) {
    const RespuestaJugada respuesta = LeerRespuesta(data);
    if (!config) throw std::runtime_error("no Config for the play reply");
    if (!managementGame) throw std::runtime_error("no play controller for the draws");
    config->SetConfigSorteos(data);  // stores nothing when it throws
    config->limite_pago = respuesta.limite_pago;
    if (respuesta.promocion) ArmarPromocion(*respuesta.promocion);
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) datos->idJugada = respuesta.lastid;
    Config::urlWebSocket = respuesta.urlWebsocket;
    managementGame->EjecutarSorteos(data["sorteos"]);
    GuardarReferencia("");
}

void Servidor_Slim::ArmarPromocion(const Json& promocion) {
    const std::string mensaje = TextoMiembro(promocion, "mensaje");
    std::int32_t idPp = -1;
    if (auto texto = engine::json::MemberAsText(promocion, "id_pp"))
        idPp = engine::json::ParseInt32(*texto).value_or(-1);
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) datos->idPp = idPp;
    if (!jackPot) {
        engine::LogWarning("Servidor_Slim: no promotion component to arm \"{}\"", mensaje);
        return;
    }
    engine::Ref<Servidor_Slim> self(this);
    jackPot->winAction = [self, mensaje] {
        if (!self) return;
        Management_game* juego = self->managementGame.Get();
        if (juego) {
            juego->CambiarSonidoJPrincipal(-60);
            juego->CambiarSonidoJDoblado(-60);
        }
        Jackpot* jackpot = self->jackPot.Get();
        if (jackpot && jackpot->win) {
            engine::Ref<Management_game> refJuego = self->managementGame;
            engine::Ref<Monedero_class> cartera = self->monedero;
            jackpot->win->onFinish = [refJuego, cartera] {
                if (refJuego) {
                    refJuego->CambiarSonidoJPrincipal(0);
                    refJuego->CambiarSonidoJDoblado(0);
                }
                if (cartera) cartera->Panel_actualizar_val_credi("actualizar_valores", "");
            };
        }
        self->StartConfirmacionPremPromocion();
        if (jackpot) jackpot->WinProm(mensaje);
    };
}

void Servidor_Slim::StartConfirmacionPremPromocion() { StartRoutine(ConfirmacionPremPromocion()); }

engine::Routine Servidor_Slim::ConfirmacionPremPromocion() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("id_pp", datos ? datos->idPp : 0);
    form.AddField("sucursal", config ? config->idSucursal : 0);
    form.AddField("id_cliente", datos ? datos->idCliente : 0);
    form.AddField("cod_maquina", Config::CodMaquina().value_or(""));
    auto peticion = CrearPeticion("confirmPremioPromo", std::move(form));
    peticion->isSuccessful = [](const Json&) { engine::LogInfo("CONFIRMADO"); };
    peticion->onErrorServer = [](const std::string&, const Json&) {};
    peticion->onInternalClassError = [](const std::string& error, const std::string&) {
        WriteConsole::Write_Console(debugLogState, error);
    };
    co_await peticion->InitPost();
}

void Servidor_Slim::StartVerificacionJugadaPrincipal(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda) {
    StartRoutine(VerificacionJugadaPrincipal(std::move(apuestas), total, ayuda));
}

engine::Routine Servidor_Slim::VerificacionJugadaPrincipal(ApuestasJugada apuestas, std::int32_t total,
                                                           std::int32_t ayuda) {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("refMaq", datos ? datos->refMaqJuegoPrincipal : std::string());
    auto peticion = CrearPeticion("verificacionJugadaPrincipal", std::move(form));
    peticion->isSuccessful = [](const Json&) {
        engine::LogWarning("Servidor_Slim: the lost-play answer is not applied yet");
    };
    peticion->onErrorServer = [](const std::string& error, const Json&) {
        engine::LogWarning("Servidor_Slim: the lost-play check was refused ({})", error);
    };
    peticion->onInternalClassError = [](const std::string& error, const std::string&) {
        WriteConsole::Write_Console(debugLogState, error);
    };
    (void)apuestas;
    (void)total;
    (void)ayuda;
    co_await peticion->InitPost();
}

}  // namespace karuvel

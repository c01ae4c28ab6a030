// The play request and its reply: the play reference kept for the lost-play check, the form of
// "api/addJugada", the reply's effects (draw settings, win limit, won promotion, play id, realtime
// address, the draws that settle the play) and what each failure shows. Also the confirmation of a
// won promotion, the double-up request "api/addJugadaDoblado", and the recovery of a play or double-up
// whose answer was lost: the server is asked by the stored reference whether it recorded it, and its
// stored reply is applied, or the request is sent again under a new reference.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/WriteConsole.h"
#include "machine/Jackpot.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/SorteosJugada.h"
#include "machine/WinAnimations.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace karuvel {
namespace {

constexpr const char* kClaveReferencia = "refMaqJuegoPrincipal";
constexpr const char* kClaveApuestas = "apuestasJuegoPrincipal";
constexpr const char* kClaveReferenciaDoblado = "refMaqJuegoDoblado";
constexpr const char* kClaveApuestasDoblado = "apuestasJuegoDoblado";
constexpr double kLimitePagoPorDefecto = 10000000;

// The stakes of the play sent under the stored reference, kept beside it: a lost play is settled, or
// sent again, on what the server was (or will be) told, not on whatever the next press has staked.
struct ApuestasGuardadas {
    Servidor_Slim::ApuestasJugada apuestas;
    std::int32_t total{0};
    std::int32_t ayuda{0};
};

std::string TextoApuestas(const std::string& referencia, const Servidor_Slim::ApuestasJugada& apuestas,
                          std::int32_t total, std::int32_t ayuda) {
    engine::json::Json lista = engine::json::Json::array();
    for (const std::string& apuesta : apuestas) lista.push_back(apuesta);
    return engine::json::Json{
        {"refMaq", referencia}, {"apuesta", lista}, {"apuestaTotal", total}, {"sorteoAyuda", ayuda}}
        .dump();
}

// The values stored under `clave` for `referencia`, as `leer` makes them of the JSON; none when they
// were never stored (a reference left by a build that did not keep them), belong to another
// reference, or cannot be read.
template <typename Leer>
auto LeerGuardado(const char* clave, const std::string& referencia, const char* que, Leer leer)
    -> std::optional<decltype(leer(std::declval<const engine::json::Json&>()))> {
    const std::string texto = engine::PlayerPrefs::GetString(clave, "");
    if (texto.empty()) return std::nullopt;
    std::string falla;
    const auto json = engine::json::Parse(texto, &falla);
    try {
        if (!json) throw std::runtime_error(falla);
        if (engine::json::RequiredText(*json, "refMaq") != referencia)
            throw std::runtime_error("they belong to another reference");
        return leer(*json);
    } catch (const std::exception& e) {
        engine::LogWarning("Servidor_Slim: the stored values of {} {} are not used: {}", que, referencia, e.what());
        return std::nullopt;
    }
}

// A stored list of integers kept as texts (as they were sent), read into `destino`: exactly its size,
// each one an integer.
template <std::size_t N>
void LeerEnterosEnTexto(const engine::json::Json& lista, std::array<std::string, N>& destino, const char* que) {
    if (!lista.is_array() || lista.size() != N) throw std::runtime_error(fmt::format("\"apuesta\" is not {}", que));
    for (std::size_t i = 0; i < N; ++i) {
        destino[i] = lista[i].get<std::string>();
        if (!engine::json::ParseInt32(destino[i]))
            throw std::runtime_error(fmt::format("\"apuesta\" {} is not an integer", i));
    }
}

std::optional<ApuestasGuardadas> LeerApuestasGuardadas(const std::string& referencia) {
    return LeerGuardado(kClaveApuestas, referencia, "play", [](const engine::json::Json& d) {
        ApuestasGuardadas r;
        LeerEnterosEnTexto(d.at("apuesta"), r.apuestas, "8 bets");
        r.total = d.at("apuestaTotal").get<std::int32_t>();
        r.ayuda = d.at("sorteoAyuda").get<std::int32_t>();
        return r;
    });
}

std::string TextoDoblado(const std::string& referencia, const Servidor_Slim::DobladoEnviado& d) {
    return engine::json::Json{{"refMaq", referencia},         {"apuesta", {d.apuesta[0], d.apuesta[1]}},
                              {"creditoApostado", d.credito}, {"sorteoDobladoAyuda", d.ayudaDoblado},
                              {"sorteoAyuda", d.ayuda},       {"nSorteoOportunidad", d.oportunidad},
                              {"idJugada", d.idJugada},       {"creditoMaquinaLocal", d.creditoLocal},
                              {"vecesGanado", d.vecesGanado}}
        .dump();
}

std::optional<Servidor_Slim::DobladoEnviado> LeerDobladoGuardado(const std::string& referencia) {
    return LeerGuardado(kClaveApuestasDoblado, referencia, "double-up", [](const engine::json::Json& d) {
        Servidor_Slim::DobladoEnviado r;
        LeerEnterosEnTexto(d.at("apuesta"), r.apuesta, "2 sides");
        r.credito = d.at("creditoApostado").get<std::int32_t>();
        r.ayudaDoblado = d.at("sorteoDobladoAyuda").get<std::int32_t>();
        r.ayuda = d.at("sorteoAyuda").get<std::int32_t>();
        r.oportunidad = d.at("nSorteoOportunidad").get<std::int32_t>();
        r.idJugada = d.at("idJugada").get<std::int32_t>();
        r.creditoLocal = d.at("creditoMaquinaLocal").get<std::int64_t>();
        r.vecesGanado = d.at("vecesGanado").get<std::int32_t>();
        return r;
    });
}

// A reference with the values of what was sent under it, set, or cleared with them. Values go first
// and are cleared last, so a reference is never stored with another request's values.
void GuardarConValores(const char* claveReferencia, const char* claveValores, std::string Dont_Destroy_datos::*campo,
                       const std::string& referencia, const std::string& valores) {
    if (!referencia.empty()) engine::PlayerPrefs::SetString(claveValores, valores);
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) datos->*campo = referencia;
    engine::PlayerPrefs::SetString(claveReferencia, referencia);
    if (referencia.empty()) engine::PlayerPrefs::SetString(claveValores, "");
}

// `apuestas`: the play's stakes, stored with a reference that is set.
void GuardarReferencia(const std::string& referencia, const std::string& apuestas = {}) {
    GuardarConValores(kClaveReferencia, kClaveApuestas, &Dont_Destroy_datos::refMaqJuegoPrincipal, referencia,
                      apuestas);
}

// `doblado`: what the double-up went out with (TextoDoblado), stored with a reference that is set.
void GuardarReferenciaDoblado(const std::string& referencia, const std::string& doblado = {}) {
    GuardarConValores(kClaveReferenciaDoblado, kClaveApuestasDoblado, &Dont_Destroy_datos::refMaqJuegoDoblado,
                      referencia, doblado);
}

std::string ReferenciaGuardada(bool doblado) {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (!datos) return {};
    return doblado ? datos->refMaqJuegoDoblado : datos->refMaqJuegoPrincipal;
}

// What a play reply carries besides the draw settings, read whole before anything is applied.
struct RespuestaJugada {
    double limite_pago{kLimitePagoPorDefecto};
    std::optional<engine::json::Json> promocion;  // the first element, when there is one
    std::int32_t lastid{0};
    std::string urlWebsocket;
};

// `conUrl`: a stored reply of the lost-play check carries a realtime address that is not used.
RespuestaJugada LeerRespuesta(const engine::json::Json& data, bool conUrl = true) {
    RespuestaJugada r;
    const std::string ganancia = engine::json::RequiredText(data, "ganancia_max");
    if (!ganancia.empty()) {
        r.limite_pago = engine::json::NumberOf(ganancia, "ganancia_max");
    }
    if (!data.contains("promocion") || !data["promocion"].is_array())
        throw std::runtime_error("\"promocion\" is missing or not a list");
    if (!data["promocion"].empty()) r.promocion = data["promocion"][0];
    r.lastid = engine::json::RequiredInt32(data, "lastid");
    if (conUrl) r.urlWebsocket = engine::json::RequiredText(data, "urlWebsocket");
    engine::json::RequiredMember(data, "sorteos");
    SorteosJugada::Leer(data["sorteos"]);  // throws on draws that cannot settle the play
    return r;
}

// The promotional credit of a recovered play: none when "creditoBono" is missing or not a whole number
// (the credit keeps its value). A whole number the counter cannot take (negative, or past what it
// holds) is a fault of the reply, thrown before anything of it is applied.
std::optional<std::int32_t> LeerCreditoBono(const engine::json::Json& data) {
    auto texto = engine::json::MemberAsText(data, "creditoBono");
    if (!texto) return std::nullopt;
    std::string_view cifras = *texto;
    while (!cifras.empty() && cifras.front() == ' ') cifras.remove_prefix(1);
    while (!cifras.empty() && cifras.back() == ' ') cifras.remove_suffix(1);
    if (!cifras.empty() && (cifras.front() == '-' || cifras.front() == '+')) cifras.remove_prefix(1);
    const bool entero = !cifras.empty() && cifras.find_first_not_of("0123456789") == std::string_view::npos;
    if (!entero) return std::nullopt;
    std::string falla;
    auto cuenta = engine::json::CountInRange(data, "creditoBono", std::numeric_limits<std::int32_t>::max(), &falla);
    if (!cuenta) throw std::runtime_error(falla);
    return static_cast<std::int32_t>(*cuenta);
}

}  // namespace

std::string Servidor_Slim::ReferenciaJugada() {
    const engine::DateTime t = engine::LocalTime::Now();
    return fmt::format("{:02}{:02}{:02}{:04}{:02}{:02}", t.hour, t.minute, t.second, t.year, t.month, t.day);
}

void Servidor_Slim::StartAddJugada(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda) {
    // A double-up that an ended app left unanswered went out before this press (no double-up can follow
    // a play still unanswered), so it is settled first: the credit is the server's again before this
    // play reports it. Until a press settles it the credit still holds that double-up's stake.
    const std::string referenciaDoblado = ReferenciaGuardada(true);
    if (!referenciaDoblado.empty()) {
        if (auto anterior = LeerDobladoGuardado(referenciaDoblado)) {
            engine::Ref<Servidor_Slim> self(this);
            // Nothing is held while its popups are up, as for the lost play's own check below.
            StartDobladoAnterior(
                *anterior,
                [self, apuestas, total, ayuda] {
                    if (self) self->StartAddJugada(apuestas, total, ayuda);
                },
                {}, SuspenderJugadaPulsada());
            return;
        }
    }
    // A reference still stored is a play whose answer never arrived, perhaps in an earlier run: the
    // server may have recorded and charged it, so it is settled (or found missing) before anything
    // new goes out; sending now would overwrite the reference and lose that play.
    const std::string referencia = ReferenciaGuardada(false);
    if (!referencia.empty()) {
        if (auto guardadas = LeerApuestasGuardadas(referencia)) {
            // The press plays the stored stakes: the server charged (or will be sent) those, so the
            // board and the credit take them in place of the press's own.
            if (guardadas->apuestas != apuestas || guardadas->total != total)
                JugarApuestasGuardadas(guardadas->apuestas, total);
            StartVerificacionJugadaPrincipal(guardadas->apuestas, guardadas->total, guardadas->ayuda);
            return;
        }
        StartVerificacionJugadaPrincipal(std::move(apuestas), total, ayuda);
        return;
    }
    IeaddJugada = StartRoutine(PostAddJugada(std::move(apuestas), total, ayuda));
}

bool Servidor_Slim::JugarJugadaGuardada() {
    Management_game* juego = managementGame.Get();
    const std::string referencia = ReferenciaGuardada(false);
    if (!juego || referencia.empty() || !multiplicador) return false;
    // Played again on the stakes it went out with: the press's own road looks it up (after any
    // double-up left unanswered) and settles it, with the board run and every control held as for a play.
    auto guardadas = LeerApuestasGuardadas(referencia);
    if (!guardadas) return false;
    engine::LogInfo("Servidor_Slim: the play {} left unanswered is settled first", referencia);
    JugarApuestasGuardadas(guardadas->apuestas, multiplicador->apuestaJugada);
    juego->habilitar = true;  // the stakes are on the panel: play may start
    juego->ComenzarJuego();
    return true;
}

void Servidor_Slim::LiquidarJugadasAnteriores() {
    Management_game* juego = managementGame.Get();
    if (!juego) return;
    if (JugarJugadaGuardada()) return;
    // A double-up alone: looked up (sent again when the server never got it) with every control off;
    // they come back once it is settled, or when the player cancels its look-up.
    const std::string referenciaDoblado = ReferenciaGuardada(true);
    if (referenciaDoblado.empty()) return;
    auto anterior = LeerDobladoGuardado(referenciaDoblado);
    if (!anterior) return;
    engine::LogInfo("Servidor_Slim: the double-up {} an earlier run left unanswered is settled first",
                    referenciaDoblado);
    juego->ApagarControles();
    engine::Ref<Management_game> refJuego = managementGame;
    auto devolver = [refJuego] {
        if (refJuego) refJuego->DevolverControles();
    };
    StartDobladoAnterior(*anterior, devolver, {}, devolver);
}

void Servidor_Slim::LiquidarAntesDeRetirar(Accion seguir) {
    engine::Ref<Servidor_Slim> self(this);
    // What the settlement left is the credit the take-out moves, prize included, as a balance shows it.
    auto liquidado = [self, seguir] {
        if (!self) return;
        karuvel::creditoPremio* c = self->creditoPremio.Get();
        const Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
        if (c && datos)
            c->CreditoJuego = datos->monedaMaquina * (static_cast<double>(c->creditoVirtual) + c->premioGanado);
        self->LiquidarAntesDeRetirar(seguir);
    };
    const std::string referenciaDoblado = ReferenciaGuardada(true);
    if (!referenciaDoblado.empty()) {
        if (auto doblado = LeerDobladoGuardado(referenciaDoblado)) {
            engine::LogInfo("Servidor_Slim: the double-up {} is settled before the take-out", referenciaDoblado);
            // Its "Cancelar" leaves everything as it was: the take-out is simply not done.
            StartDobladoAnterior(*doblado, liquidado, {}, {});
            return;
        }
    }
    const std::string referencia = ReferenciaGuardada(false);
    if (!referencia.empty() && JugarJugadaGuardada()) {
        // The play runs on the board: the wallet makes way for it until it has come to rest.
        OcultarPopupMonedero();
        if (monedero) monedero->Panel_monedero("cerrar");
        StartRoutine(EsperarJugadaParaRetirar(referencia, liquidado));
        return;
    }
    if (seguir) seguir();
}

engine::Routine Servidor_Slim::EsperarJugadaParaRetirar(std::string referencia, Accion seguir) {
    engine::Ref<Servidor_Slim> self(this);
    // The wallet comes back on once the play has come to rest: after its outcome, or when the player
    // cancelled its look-up (the play put aside, still unanswered).
    while (self && self->monedero && self->monedero->estadoBoton == 0) co_await engine::NextFrame{};
    if (!self) co_return;
    if (!ReferenciaGuardada(false).empty()) {
        engine::LogInfo("Servidor_Slim: the play {} is still unanswered, the take-out is not done", referencia);
        co_return;
    }
    if (seguir) seguir();
}

void Servidor_Slim::JugarApuestasGuardadas(const ApuestasJugada& apuestas, std::int32_t totalPulsado) {
    if (!creditoPremio || !multiplicador) {
        engine::LogWarning("Servidor_Slim: no credit counters or bet panel to place the lost play's stakes");
        return;
    }
    // The press's stakes come off the panel and their credit goes back; the stored ones are then
    // placed and charged as presses would be. The list runs from Karuvel to cherry, the panel the other way.
    multiplicador->QuitarApuestas();
    creditoPremio->AgregarCredito(totalPulsado, creditoPremio->MonedaActual);
    std::array<std::int32_t, karuvel::multiplicador::kSimbolos> panel{};
    for (std::size_t i = 0; i < panel.size(); ++i)
        panel[panel.size() - 1 - i] = engine::json::ParseInt32(apuestas[i]).value_or(0);
    multiplicador->ApostarJugada(panel);
    std::int32_t esperado = 0;
    for (std::int32_t a : panel) esperado += a;
    if (multiplicador->apuestaJugada != esperado)
        engine::LogWarning("Servidor_Slim: the credit covered {} of the lost play's {} stakes",
                           multiplicador->apuestaJugada, esperado);
}

engine::Routine Servidor_Slim::PostAddJugada(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo(
        "Cancelar", "Reintentar",
        [self] {
            if (self) self->Panel_Actualizar("actualizar");
        },
        [self, apuestas, total, ayuda] {
            if (!self) return;
            self->OcultarPopupMonedero();
            self->StartVerificacionJugadaPrincipal(apuestas, total, ayuda);
        },
        false);

    // The reference is stored before the request leaves, and stays until the reply has been applied:
    // a reply lost or failing on the way is then looked up by it instead of being played again.
    const std::string referencia = ReferenciaJugada();
    GuardarReferencia(referencia, TextoApuestas(referencia, apuestas, total, ayuda));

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
    const Accion comoFallo = [popup] {
        popup->show_button = {false, true};
        stateConnection = false;
    };
    // The play's update prompt: both of its buttons open the update page.
    popups::Rechazo(*peticion, popup, mostrar, [popup, comoFallo](const std::string& error, const Json&) {
        comoFallo();
        if (error == "actualizar") {
            popup->t_btn = {"Actualizar", "Reintentar"};
            popup->btn_event[1] = popup->btn_event[0];
            popup->show_button = {true, true};
        }
    });
    popups::FalloCliente(*peticion, popup, mostrar, comoFallo);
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
    const std::string mensaje = engine::json::RequiredText(promocion, "mensaje");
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

// --- the lost-play check ------------------------------------------------------------------------------

void Servidor_Slim::StartVerificacionJugadaPrincipal(ApuestasJugada apuestas, std::int32_t total, std::int32_t ayuda) {
    engine::Ref<Servidor_Slim> self(this);
    StartRoutine(Verificacion(
        "verificacionJugadaPrincipal", ReferenciaGuardada(false),
        [self](const Json& datos) {
            if (self) self->AplicarJugadaRecuperada(datos);
        },
        [self, apuestas, total, ayuda] {
            if (self) self->IeaddJugada = self->StartRoutine(self->PostAddJugada(apuestas, total, ayuda));
        },
        {}, SuspenderJugadaPulsada()));
}

void Servidor_Slim::StartVerificacionJugadaDoblado(ApuestaDoblado apuesta, std::int32_t credito,
                                                   std::int32_t ayudaDoblado, std::int32_t ayuda,
                                                   std::int32_t oportunidad) {
    engine::Ref<Servidor_Slim> self(this);
    StartRoutine(Verificacion(
        "verificacionJugadaDoblado", ReferenciaGuardada(true),
        [self, apuesta](const Json& datos) {
            if (self) self->AplicarDoblado(datos, apuesta);
        },
        [self, apuesta, credito, ayudaDoblado, ayuda, oportunidad] {
            if (self) self->EnviarDobladoDeLaRonda(apuesta, credito, ayudaDoblado, ayuda, oportunidad);
        },
        PausaLuzDoblado(), SuspenderDobladoPulsado()));
}

void Servidor_Slim::StartDobladoAnterior(DobladoEnviado doblado, Accion continuar, std::function<void(bool)> pausar,
                                         Accion cancelar) {
    engine::Ref<Servidor_Slim> self(this);
    auto aplicar = [self, doblado, continuar](const Json& datos) {
        if (!self) return;
        self->LiquidarDobladoAnterior(datos, doblado);
        if (continuar) continuar();
    };
    auto reintentar = [self, doblado, continuar, pausar, cancelar] {
        if (self) self->StartDobladoAnterior(doblado, continuar, pausar, cancelar);
    };
    StartRoutine(Verificacion(
        "verificacionJugadaDoblado", ReferenciaGuardada(true), aplicar,
        [self, doblado, aplicar, reintentar, pausar] {
            if (self)
                self->IeaddJugadaDoblado =
                    self->StartRoutine(self->PostAddDoblado(doblado, aplicar, reintentar, pausar));
        },
        pausar, cancelar));
}

Servidor_Slim::Accion Servidor_Slim::SuspenderJugadaPulsada() {
    engine::Ref<Management_game> juego = managementGame;
    return [juego] {
        if (juego) juego->SuspenderJugada();
    };
}

Servidor_Slim::Accion Servidor_Slim::SuspenderDobladoPulsado() {
    engine::Ref<MayorMenor> doblado = mayorMenor;
    return [doblado] {
        if (doblado) doblado->SuspenderDoblado();
    };
}

engine::Routine Servidor_Slim::Verificacion(std::string endpoint, std::string referencia,
                                            std::function<void(const Json&)> aplicar, Accion reenviar,
                                            std::function<void(bool)> pausar, Accion cancelar) {
    engine::Ref<Servidor_Slim> self(this);
    const bool doblado = endpoint == "verificacionJugadaDoblado";
    // "Cancelar" closes and puts the press aside: the play stays unanswered with its reference stored,
    // and the player has the controls back; the next press asks again.
    auto popup = popups::Nuevo(
        "Cancelar", "Reintentar",
        [self, cancelar] {
            if (!self) return;
            self->OcultarPopupMonedero();
            if (cancelar) cancelar();
        },
        [self, endpoint, doblado, aplicar, reenviar, pausar, cancelar] {
            if (!self) return;
            self->OcultarPopupMonedero();
            if (pausar) pausar(false);
            self->StartRoutine(
                self->Verificacion(endpoint, ReferenciaGuardada(doblado), aplicar, reenviar, pausar, cancelar));
        });

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("refMaq", referencia);
    auto peticion = CrearPeticion(endpoint, std::move(form));
    peticion->isSuccessful = [self, doblado, referencia, aplicar, reenviar](const Json& data) {
        // Another look-up of the same reference (a second tap) may have settled it meanwhile: an answer
        // for a reference no longer stored changes nothing, or the play would be settled twice.
        if (ReferenciaGuardada(doblado) != referencia) {
            engine::LogInfo("Servidor_Slim: {} already settled, its late answer is not applied", referencia);
            return;
        }
        // Without the answer we cannot tell whether the server has the play: that is a fault, not
        // "missing", or a recorded play would be sent a second time. Only "0" says missing.
        const std::string existente = engine::json::RequiredText(data, "jugadaExistente");
        if (existente == "1") {
            engine::json::RequiredMember(data, "datosPeticionJugadas");
            aplicar(data["datosPeticionJugadas"]);
            return;
        }
        if (existente != "0")
            throw std::runtime_error("\"jugadaExistente\" is neither \"1\" nor \"0\": \"" + existente + "\"");
        if (self) self->OcultarPopupMonedero();
        if (doblado) GuardarReferenciaDoblado("");
        else GuardarReferencia("");
        reenviar();
    };
    const PopupRestriction mostrar = PopupMonedero();
    // No update prompt here: the check's own buttons are the way on.
    const Accion pausarLuz = [pausar] {
        if (pausar) pausar(true);
    };
    popups::Rechazo(*peticion, popup, mostrar, [pausarLuz](const std::string&, const Json&) { pausarLuz(); });
    popups::FalloCliente(*peticion, popup, mostrar, pausarLuz);
    co_await peticion->InitPost();
}

void Servidor_Slim::AplicarJugadaRecuperada(const Json& data) {
    // Everything is read and checked first: a stored reply that cannot be applied changes nothing
    // and keeps the reference, so "Reintentar" asks the server again.
    const RespuestaJugada respuesta = LeerRespuesta(data, false);
    const std::optional<std::int32_t> bono = LeerCreditoBono(data);
    if (!config) throw std::runtime_error("no Config for the recovered play");
    if (!managementGame) throw std::runtime_error("no play controller for the draws");
    config->SetConfigSorteos(data);
    config->limite_pago = respuesta.limite_pago;
    if (creditoPremio) {
        if (bono) creditoPremio->creditoPromocional = *bono;
        if (monedero)
            monedero->inputCreditBonus.Escribir(std::to_string(creditoPremio->creditoPromocional), Estado::Encendido);
        creditoPremio->SetDigitalCreditPromo(creditoPremio->creditoPromocional);
    }
    if (respuesta.promocion) ArmarPromocion(*respuesta.promocion);
    if (creditoPremio && creditoPremio->MonedaActual == TipoMoneda::Promocional &&
        creditoPremio->creditoPromocional == 0) {
        // Nothing left to bet from the promotional credit: back to machine credits, button included.
        if (monedero && monedero->btnCreditoBono) {
            monedero->btnCreditoBono->SetCaption("Usar");
            if (auto* imagen = monedero->btnCreditoBono->GetComponent<engine::ui::Image>())
                imagen->sprite = monedero->btnPredeterminado[0];
        }
        creditoPremio->MonedaActual = TipoMoneda::Virtual;
    }
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (datos) datos->idJugada = respuesta.lastid;
    const bool ocasional = datos && Config::CodMaquina().value_or("") == datos->User.ciUsu;
    if (!ocasional) StartPostClubVeralto();
    managementGame->EjecutarSorteos(data["sorteos"]);
    GuardarReferencia("");
}

// --- the double-up request -----------------------------------------------------------------------------

void Servidor_Slim::StartPostAddDoblado(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                                        std::int32_t ayuda, std::int32_t oportunidad) {
    // As for a main play: a double-up still unanswered is settled, or found missing, first.
    const std::string referencia = ReferenciaGuardada(true);
    if (!referencia.empty()) {
        stateConnection = false;
        // With what it went out with stored, it is one that an ended app left (in this run a lost
        // double-up keeps the controls off until it is settled): its prize is not the one on the table,
        // so it is settled on its own, and the press's own double-up goes out after it.
        if (auto anterior = LeerDobladoGuardado(referencia)) {
            if (EsDobladoDeLaRonda(referencia, *anterior)) {
                // This round's own double-up, put aside at its check's "Cancelar": the choice asks the
                // server again for it, on what it went out with, as its "Reintentar" would have.
                StartVerificacionJugadaDoblado(anterior->apuesta, anterior->credito, anterior->ayudaDoblado,
                                               anterior->ayuda, anterior->oportunidad);
                return;
            }
            engine::Ref<Servidor_Slim> self(this);
            StartDobladoAnterior(
                *anterior,
                [self, apuesta, credito, ayudaDoblado, ayuda, oportunidad] {
                    if (self) self->StartPostAddDoblado(apuesta, credito, ayudaDoblado, ayuda, oportunidad);
                },
                PausaLuzDoblado(), SuspenderDobladoPulsado());
            return;
        }
        StartVerificacionJugadaDoblado(std::move(apuesta), credito, ayudaDoblado, ayuda, oportunidad);
        return;
    }
    EnviarDobladoDeLaRonda(std::move(apuesta), credito, ayudaDoblado, ayuda, oportunidad);
}

bool Servidor_Slim::EsDobladoDeLaRonda(const std::string& referencia, const DobladoEnviado& doblado) const {
    const Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    return referencia == m_ultimaReferenciaDoblado && datos && doblado.idJugada == datos->idJugada;
}

Servidor_Slim::DobladoEnviado Servidor_Slim::DobladoDeLaRonda(ApuestaDoblado apuesta, std::int32_t credito,
                                                              std::int32_t ayudaDoblado, std::int32_t ayuda,
                                                              std::int32_t oportunidad) const {
    DobladoEnviado d{std::move(apuesta), credito, ayudaDoblado, ayuda, oportunidad};
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) d.idJugada = datos->idJugada;
    if (creditoPremio)
        d.creditoLocal = static_cast<std::int64_t>(creditoPremio->creditoVirtual) + creditoPremio->premioGanado;
    if (mayorMenor) d.vecesGanado = mayorMenor->vecesGanado;
    return d;
}

void Servidor_Slim::EnviarDobladoDeLaRonda(ApuestaDoblado apuesta, std::int32_t credito, std::int32_t ayudaDoblado,
                                           std::int32_t ayuda, std::int32_t oportunidad) {
    engine::Ref<Servidor_Slim> self(this);
    IeaddJugadaDoblado = StartRoutine(PostAddDoblado(
        DobladoDeLaRonda(apuesta, credito, ayudaDoblado, ayuda, oportunidad),
        [self, apuesta](const Json& data) {
            if (self) self->AplicarDoblado(data, apuesta);
        },
        [self, apuesta, credito, ayudaDoblado, ayuda, oportunidad] {
            if (self) self->StartVerificacionJugadaDoblado(apuesta, credito, ayudaDoblado, ayuda, oportunidad);
        },
        PausaLuzDoblado()));
}

std::function<void(bool)> Servidor_Slim::PausaLuzDoblado() {
    engine::Ref<Servidor_Slim> self(this);
    return [self](bool pausa) {
        if (self && self->mayorMenor) self->mayorMenor->Parar_Jugada_d(pausa ? Estado::Apagado : Estado::Encendido);
    };
}

engine::Routine Servidor_Slim::PostAddDoblado(DobladoEnviado doblado, std::function<void(const Json&)> aplicar,
                                              Accion reintentar, std::function<void(bool)> pausar) {
    engine::Ref<Servidor_Slim> self(this);
    auto pausarLuz = [pausar](bool pausa) {
        if (pausar) pausar(pausa);
    };
    auto popup = popups::Nuevo(
        "Cancelar", "Reintentar",
        [self] {
            if (self) self->Panel_Actualizar("denegar");
        },
        [self, pausarLuz, reintentar] {
            if (!self) return;
            self->OcultarPopupMonedero();
            pausarLuz(false);
            if (reintentar) reintentar();
        },
        false);

    // A reference tells the second it was made in; the server keeps one double-up per reference. One
    // sent right after another (the press's own after an earlier run's double-up went again) waits for
    // a second of its own, or the server would answer it with the other's draw and never record it.
    stateConnection = false;
    while (self && ReferenciaJugada() == self->m_ultimaReferenciaDoblado)
        co_await engine::WaitForSecondsRealtime(0.05f);
    if (!self) co_return;
    // Stored with what it goes out with: an app that ends before the reply is applied leaves the next
    // one enough to settle this double-up on its own prize and choice.
    const std::string referencia = ReferenciaJugada();
    m_ultimaReferenciaDoblado = referencia;
    GuardarReferenciaDoblado(referencia, TextoDoblado(referencia, doblado));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::json::Json listaApuesta = engine::json::Json::array();
    for (const std::string& lado : doblado.apuesta) listaApuesta.push_back(lado);

    engine::net::HttpForm form;
    form.AddField("idJugada", doblado.idJugada);
    form.AddField("apuesta", listaApuesta.dump());
    form.AddField("ciCliente", datos ? datos->User.ciUsu : std::string());
    form.AddField("codMaquina", Config::CodMaquina().value_or(""));
    form.AddField("sucursal", config ? config->idSucursal : 0);
    form.AddField("idLocal", config ? config->idLocal : 0);
    form.AddField("creditoApostado", doblado.credito);
    form.AddField("creditoMaquinaLocal", doblado.creditoLocal);
    form.AddField("sorteoDobladoAyuda", doblado.ayudaDoblado);
    form.AddField("sorteoAyuda", doblado.ayuda);
    form.AddField("nSorteoOportunidad", doblado.oportunidad);
    form.AddField("idMf", datos ? datos->idMFisica : 0);
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("refMaq", referencia);

    auto peticion = CrearPeticion("addJugadaDoblado", std::move(form));
    peticion->isSuccessful = [self, aplicar](const Json& data) {
        if (self && aplicar) aplicar(data);
    };
    const PopupRestriction mostrar = PopupMonedero();
    // The light stays held while the popup is up; only the update prompt shows "Cancelar".
    const Accion comoFallo = [popup, pausarLuz] {
        popup->show_button = {false, true};
        stateConnection = false;
        pausarLuz(true);
    };
    popups::Rechazo(*peticion, popup, mostrar, [self, popup, comoFallo](const std::string& error, const Json&) {
        comoFallo();
        if (error == "actualizar" && self) {
            self->PopupActualizar(*popup, "Actualizar");
            popup->show_button = {true, true};
        }
    });
    popups::FalloCliente(*peticion, popup, mostrar, comoFallo);
    co_await peticion->InitPost();
}

void Servidor_Slim::AplicarDoblado(const Json& data, const ApuestaDoblado& apuesta) {
    if (!mayorMenor) throw std::runtime_error("no double-up for the reply");
    engine::json::RequiredMember(data, "sorteos");
    const auto bajo = engine::json::ParseInt32(apuesta[0]);
    const auto alto = engine::json::ParseInt32(apuesta[1]);
    if (!bajo || !alto) throw std::runtime_error("the double-up choice is not two integers");
    mayorMenor->ResultadoDoblado(data["sorteos"]);  // throws, changing nothing, on bad draws
    mayorMenor->JugadaDoblado(*bajo, *alto);
    stateConnection = true;
    GuardarReferenciaDoblado("");
}

void Servidor_Slim::LiquidarDobladoAnterior(const Json& data, const DobladoEnviado& doblado) {
    // Read whole first: a reply that cannot settle it changes nothing and keeps the reference.
    engine::json::RequiredMember(data, "sorteos");
    const Json& sorteos = data["sorteos"];
    const std::int32_t oportunidad = engine::json::RequiredInt32(sorteos, "sorteo_oportunidad");
    const std::int32_t sorteo = engine::json::RequiredInt32(sorteos, "sorteo_doblado");
    const auto bajo = engine::json::ParseInt32(doblado.apuesta[0]);
    const auto alto = engine::json::ParseInt32(doblado.apuesta[1]);
    if (!bajo || !alto) throw std::runtime_error("the double-up choice is not two integers");
    if (!creditoPremio) throw std::runtime_error("no credit counters for the earlier double-up");
    const LiquidacionDoblado l =
        MayorMenor::Liquidar(*alto, *bajo, sorteo, doblado.credito, doblado.vecesGanado, oportunidad);
    // The round's own double-up, put aside at its check's "Cancelar" and settled now for a take-out:
    // its stake is still up as the prize. The take-out ends the round, so the prize goes into the
    // credits first, and the settlement is then the same as for one an ended app left.
    if (creditoPremio->premioGanado > 0 && managementGame && EsDobladoDeLaRonda(ReferenciaGuardada(true), doblado))
        managementGame->CobrarParaRetirar();
    // The app that sent it ended with that prize still up, and the next one started with it among the
    // credits: the double-up takes the stake from them and gives its result back.
    const std::int64_t cambio = static_cast<std::int64_t>(l.monto) - doblado.credito;
    engine::LogInfo("Servidor_Slim: the double-up of play {} left unanswered settles {} on {} staked", doblado.idJugada,
                    l.monto, doblado.credito);
    creditoPremio->AgregarCredito(static_cast<std::int32_t>(cambio), TipoMoneda::Virtual);
    if (creditoPremio->creditoVirtual < 0)
        engine::LogWarning("Servidor_Slim: the credit is below zero after the earlier double-up: {}",
                           creditoPremio->creditoVirtual);
    GuardarReferenciaDoblado("");
}

}  // namespace karuvel

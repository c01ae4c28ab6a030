// The player's money between the wallet on the server and the machine's credits: the balance (which
// also brings the account state, the address lists, the win limit and the operators' numbers and, at
// the start of the machine scene, starts the scene's services), the transfer from the wallet to the
// machine, the transfer back, and the free credit load. Every failure reaches the player through the
// wallet's message popup.
//
// Numbers go to the server culture-invariant, in plain notation ("10000000", never "1E+07").

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/WebsocketSharp.h"
#include "core/WriteConsole.h"
#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "messaging/Admob.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"
#include "wheel/ManageLuckyWheel.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace karuvel {
namespace {

using Json = engine::json::Json;
using engine::json::NumberForServer;

// Used only when the balance reply brings gananciaMaxima as an empty text. It is a plain double
// because it goes straight into config->limite_pago, the same field a parsed limit goes into.
constexpr double kLimitePagoPorDefecto = 10000000;

// A count of credits the reply moves; the whole count is refused when the counters cannot take it.
std::int32_t Creditos(const Json& data, std::int64_t espacio) {
    std::string falla;
    // CountInRange leaves the reason for a refusal in falla, and that text becomes the exception's
    // message. Both callers come here before they touch a counter, so a refused count leaves the
    // credits as they were. The narrowing to 32 bits relies on espacio being no larger than the
    // 32-bit maximum.
    auto n = engine::json::CountInRange(data, "creditoTotalNuevo", espacio, &falla);
    if (!n) throw std::runtime_error(falla);
    return static_cast<std::int32_t>(*n);
}

// Room the machine's counters have left: the credits, the prize and the stake of the play being built
// are reported to the server together, as one 32-bit machine credit.
std::int64_t EspacioCreditos(const creditoPremio& c, const multiplicador* m) {
    // The first term is widened so that the whole sum is made in 64 bits; three large 32-bit
    // counters would overflow otherwise. With 2147483000 credits, a prize of 600 and a stake of
    // 40, tiene is 2147483640 and the room left is 7. A null multiplicador counts as no stake.
    const std::int64_t tiene =
        static_cast<std::int64_t>(c.creditoVirtual) + c.premioGanado + (m ? m->apuestaJugada : 0);
    return std::numeric_limits<std::int32_t>::max() - tiene;
}

// Rounding to a whole credit: half to even (2.5 gives 2, 3.5 gives 4).
double Redondeo(double v) { return std::nearbyint(v); }

using popups::CerrarMonedero;
using popups::EnMonedero;

// What a transfer reports of the machine.
struct Maquina {
    double moneda{0};           // money of one credit
    double creditos{0};         // creditoVirtual + premioGanado
    std::int32_t apuesta{0};    // credits staked in the play being built
    std::int32_t bonoUsado{0};  // the stake, when it was drawn from the promotional credit

    // Either pointer may be null, and the session store may be absent; the figures that depend on
    // them then stay at 0. A moneda of 0 is therefore possible, and the transfers test it before
    // dividing by it. The values are a snapshot taken when the request is built and do not follow
    // later plays.
    Maquina(const creditoPremio* c, const multiplicador* m) {
        if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) moneda = datos->monedaMaquina;
        if (c) creditos = static_cast<double>(c->creditoVirtual) + c->premioGanado;
        if (m) apuesta = m->apuestaJugada;
        // Reads apuesta, so it has to come after the line that fills it. A stake of 5 gives
        // bonoUsado 5 while the promotional credit is in use, and 0 with any other currency.
        if (c && c->MonedaActual == TipoMoneda::Promocional) bonoUsado = apuesta;
    }
};

}  // namespace

// --- balance ---------------------------------------------------------------------------------------

void Servidor_Slim::StartPost_Saldo(const std::string& evento) { StartRoutine(PostSaldo(evento)); }

// The text is taken by value because the coroutine keeps its parameters across the co_await; a
// reference could dangle once StartPost_Saldo's caller has gone on.
engine::Routine Servidor_Slim::PostSaldo(std::string evento) {
    engine::Ref<Servidor_Slim> self(this);
    // The flag outlives this request. It stays set until a balance reply gets through starting the
    // services, so if the first request fails, a later one starts them whatever its evento is.
    if (evento == "iniciar_juego") serviciosPendientes = true;
    // Back leaves the wallet closed, and the popup with it.
    auto popup = popups::Nuevo("Atras", "Reintentar",
                               CerrarMonedero(self, [](Monedero_class& m) { m.Panel_monedero("cerrar"); }),
                               EnMonedero(self, [](Monedero_class& m) { m.Panel_monedero("abrir"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Both bonus figures of the form hang on this test: creditoBonoUsado is the stake of the play
    // being built, creditoBonoUsu the amount in the wallet's bonus field. Outside the promotional
    // credit both are sent as 0.
    const bool promocional = creditoPremio && creditoPremio->MonedaActual == TipoMoneda::Promocional;
    std::int64_t bonoUsu = 0;
    if (promocional && monedero) bonoUsu = static_cast<std::int64_t>(monedero->inputCreditBonus.Valor());
    engine::net::HttpForm form;
    form.AddField("id_cliente", datos ? datos->idCliente : 0);
    // Without a session store the name goes as a single space, the same text that two empty names
    // would give when joined.
    form.AddField("razon_cliente", datos ? datos->User.nombreUsu + " " + datos->User.apellidoUsu : std::string(" "));
    form.AddField("ruc_cliente", datos ? datos->User.ciUsu : std::string());
    form.AddField("cod_maquina", Config::CodMaquina().value_or(""));
    form.AddField("credito_maquina", datos ? datos->creditoMaquina : 0);
    form.AddField("creditoBonoUsado", promocional && multiplicador ? multiplicador->apuestaJugada : 0);
    form.AddField("creditoBonoUsu", bonoUsu);
    form.AddField("idMfisica", datos ? datos->idMFisica : 0);
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);

    auto peticion = CrearPeticion("saldoCuentaUsuario", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, evento, popup, mostrar](const Json& data) {
        if (!self) return;
        // Read before AplicarSaldo, which clears the flag once the services have started.
        // Comparing both values shows whether this very reply started them: a fault at step 6
        // leaves the flag set, and the earlier plays are not settled yet.
        const bool inicio = self->serviciosPendientes;
        self->AplicarSaldo(data, evento, *popup);
        popup->Mostrar(mostrar);
        // The scene has started: what an earlier run left unanswered goes first.
        if (inicio && !self->serviciosPendientes) self->LiquidarJugadasAnteriores();
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// The balance reply, step by step. A fault stops the steps that follow it: up to the account state it
// shows the client-fault popup with its way back and its retry; after the bets have come on it only
// goes to the log.
void Servidor_Slim::AplicarSaldo(const Json& data, const std::string& evento, PopupPeticion& popup) {
    // Each group of work sets its number before it begins, so the handler at the end knows how far
    // the reply got. The number also decides whether the popup shows, so adding or renumbering
    // steps means checking the limit of 15 used there.
    int paso = 0;
    try {
        Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
        if (!datos) throw std::runtime_error("no session store");
        if (!config) throw std::runtime_error("no Config");
        if (!monedero || !creditoPremio) throw std::runtime_error("no wallet or counters");

        paso = 1;
        // The member has to be in the reply but may be null, which is passed on as an empty text
        // instead of being read as one.
        const Json& contactos = engine::json::RequiredMember(data, "contactos");
        monedero->GenerarContactos(contactos.is_null() ? std::string() : engine::json::RequiredText(data, "contactos"));

        paso = 2;
        // The balance is kept as text as well as a number because the choice of the field's state
        // compares the text itself. A reply of "0" writes the field as Apagado; "1500" writes it
        // as Encendido.
        const std::string saldoTexto =
            engine::json::RequiredText(engine::json::RequiredMember(data, "cuenta"), "saldo");
        const double saldo = engine::json::NumberOf(saldoTexto, "saldo");
        creditoPremio->SaldoBilletera = saldo;
        if (saldoTexto == "0") monedero->input_credito_billetera.Escribir("0", Estado::Apagado);
        else monedero->input_credito_billetera.Escribir(NumberForServer(saldo), Estado::Encendido);

        paso = 3;
        // The prize counts as credit of the game, the stake of the current play does not. With 120
        // credits, a prize of 30 and a coin of 50, the field shows 150 and CreditoJuego becomes
        // 7500.
        const std::int64_t creditos =
            static_cast<std::int64_t>(creditoPremio->creditoVirtual) + creditoPremio->premioGanado;
        creditoPremio->CreditoJuego = datos->monedaMaquina * static_cast<double>(creditos);
        if (monedero->input_credito_juego) monedero->input_credito_juego->text = std::to_string(creditos);

        paso = 4;
        // An empty state takes the default from the configuration, and that default passes the
        // same range check as a state sent by the server. A state of 7 ends up as 0, while 4 is
        // kept.
        const std::string estadoTexto = engine::json::RequiredText(data, "estado_cliente");
        std::int32_t estado =
            estadoTexto.empty() ? config->estado_default_usu : engine::json::Int32Of(estadoTexto, "estado_cliente");
        if (estado < 0 || estado > 4) {
            engine::LogWarning("Servidor_Slim: unknown account state {}, taken as not validated", estado);
            estado = 0;
        }
        creditoPremio->SetDigitalCreditPromo(creditoPremio->creditoPromocional);
        datos->estadoUsuario = estado;

        paso = 5;
        datos->idCliente = engine::json::Int32Of(engine::json::RequiredText(data, "id_cliente"), "id_cliente");

        paso = 6;
        datos->urls_veralto = engine::json::RequiredMember(data, "urls_veralto");
        datos->urls_karuvel = engine::json::RequiredMember(data, "urls_karuvel");

        paso = 7;
        const std::string ganancia = engine::json::RequiredText(data, "gananciaMaxima");
        // Only an empty text falls back to the default limit. A text that cannot be read as a
        // number is a fault of this step, and limite_pago keeps its earlier value.
        if (ganancia.empty()) {
            config->limite_pago = kLimitePagoPorDefecto;
        } else {
            config->limite_pago = engine::json::NumberOf(ganancia, "gananciaMaxima");
        }

        paso = 8;
        // The data the player needs has been applied by now, so the popup is not wanted. A fault
        // in one of the next steps can still turn it on again in the handler.
        popup.show_panel = false;

        paso = 9;
        // The flag is cleared after the services have started, so an exception from one of them
        // leaves it set for the next balance. While services are pending, a "retirarme_juego"
        // reply starts them and does not leave the scene.
        if (serviciosPendientes) {
            IniciarServiciosEscena();
            serviciosPendientes = false;
        } else if (evento == "retirarme_juego") {
            // The stored session and password are overwritten and the realtime channel is
            // disconnected before the scene change is asked for. The remaining steps still run
            // when LoadScene returns, so they must not count on the player staying here.
            engine::PlayerPrefs::SetString(Config::keySesionInicada, "");
            engine::PlayerPrefs::SetString(Config::keyUserPassword, "");
            if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get()) canal->Disconnect();
            engine::SceneManager::LoadScene(kOnboardingSceneIndex);
        }

        paso = 10;
        if (clubVeralto) popups::Activar(clubVeralto->moneda_club_veralto, true);

        paso = 11;
        config->telSistema = engine::json::RequiredMember(data, "teloperadoras");

        paso = 12;
        monedero->OcultarMensaje();

        paso = 13;
        config->urlCargaPersonal = engine::json::RequiredText(data, "url_carga_personal");
        Config::urlWebSocket = engine::json::RequiredText(data, "urlWebsocket");

        paso = 14;
        monedero->VerificarEstadoCuenta();

        paso = 15;
        // Reached only when all the earlier steps have passed. Nothing in these functions sets it
        // back, so a later balance that fails leaves it true.
        isFullInitiate = true;

        paso = 16;
        Config::urlNuestraWeb = engine::json::RequiredText(data, "urlNuestraWeb");

        paso = 17;
        monedero->OcultarMensaje();
    } catch (const std::exception& e) {
        // Nothing is rolled back: what the steps before the fault wrote stays in place. A fault at
        // step 3 shows the popup, one at step 16 does not, though the message is set in both
        // cases.
        engine::LogWarning("Servidor_Slim: balance reply, step {}: {}", paso, e.what());
        popup.msg = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
        WriteConsole::Write_Console(debugLogState, e.what());
        // Until the bets have come on the player needs a way on; after that the fault is only logged.
        popup.show_panel = paso < 15;
    }
}

// The machine scene's services, once per scene: the wheel's realtime handlers, the user's
// announcement on the realtime channel and the first advert, in that order.
void Servidor_Slim::IniciarServiciosEscena() {
    // A missing component is logged and the next one still gets its turn. It does not count as a
    // failure, so the caller clears serviciosPendientes and a later balance does not try it again.
    if (manageLuckyWheel) manageLuckyWheel->EventosWebSocket();
    else engine::LogWarning("Servidor_Slim: no wheel registry for the realtime handlers");
    if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get()) canal->IniciarSesionKaruvel();
    else engine::LogWarning("Servidor_Slim: no realtime channel to announce the user");
    if (Admob* anuncios = Admob::instance.Get()) anuncios->ShowInterstitial();
    else engine::LogWarning("Servidor_Slim: no advert component");
}

// --- transfers ---------------------------------------------------------------------------------------

void Servidor_Slim::RechazoTransferencia(PopupPeticion& popup, const std::string& error) {
    engine::Ref<Servidor_Slim> self(this);
    // Changes the caller's popup in place. For "excedido" and "en_proceso" neither new button
    // repeats the transfer: the first cancels it and the second only closes the message. An error
    // not named here keeps the buttons the caller gave the popup.
    if (error == "actualizar") {
        PopupActualizar(popup);
    } else if (error == "excedido" || error == "en_proceso") {
        popup.t_btn = {"Volver al Menu", "Continuar"};
        popup.btn_event = {
            CerrarMonedero(self, [](Monedero_class& m) { m.Panel_Transferencia("cancelar_transferencia"); }),
            CerrarMonedero(self)};
    }
}

// The credits a wallet-to-machine or free load added, as far as both have the same effect.
void Servidor_Slim::AplicarCreditosCargados(const Json& data) {
    if (!monedero || !creditoPremio) throw std::runtime_error("no wallet or counters");
    // The count is checked against the room left before anything is hidden or added, so a refusal
    // changes nothing. With room for 47 credits a reply of 47 is taken and one of 48 is refused
    // whole.
    const std::int32_t n = Creditos(data, EspacioCreditos(*creditoPremio, multiplicador.Get()));
    monedero->OcultarMensaje();
    creditoPremio->AgregarCredito(n, TipoMoneda::Virtual);
    monedero->Panel_Transferencia("cancelar_transferencia");
    monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    // Has to follow AgregarCredito, since it copies the counters as they stand after the load.
    // When isFinished is true the last figures are left alone.
    if (!Management_game::isFinished && managementGame) {
        managementGame->ultimoCredito = creditoPremio->creditoVirtual;
        managementGame->ultimoGanado = creditoPremio->premioGanado;
    }
}

void Servidor_Slim::StartPost_Transferencia_bille_juego(double monto, const std::string& ci_usu,
                                                        const std::string& billetera, const std::string& evento) {
    StartRoutine(PostTransferenciaBilleJuego(monto, ci_usu, billetera, evento));
}

engine::Routine Servidor_Slim::PostTransferenciaBilleJuego(double monto, std::string ci_usu, std::string billetera,
                                                           std::string evento) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Atras", "Reintentar",
                               EnMonedero(self, [](Monedero_class& m) { m.Panel_Transferencia("salir_panel_error"); }),
                               EnMonedero(self, [](Monedero_class& m) { m.Panel_Transferencia("reintentar"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Taken before sending, so the reported credit describes the machine at the moment of the
    // request. The counters themselves move only by the creditoTotalNuevo of the reply, not by
    // monto.
    const Maquina maquina(creditoPremio.Get(), multiplicador.Get());
    const std::int32_t s = maquina.bonoUsado;
    const double creditos = maquina.creditos + maquina.apuesta;
    // The sum is rounded, not the quotient alone. With a coin of 50, 120 credits and a promotional
    // stake of 5, a monto of 1000 gives 20 + 125 = 145, less the stake, 140. A monto of 125 gives
    // 127.5, which rounds to 128, and then 123. Without a coin value the amount adds nothing.
    const double creditoMaquina = (maquina.moneda > 0 ? Redondeo(monto / maquina.moneda + creditos) : creditos) - s;

    engine::net::HttpForm form;
    form.AddField("monto", NumberForServer(monto));
    form.AddField("creditoBonoUsado", s);
    form.AddField("ci_usu", ci_usu);
    form.AddField("billetera", billetera);
    form.AddField("sucursal", config ? config->idSucursal : 0);
    form.AddField("cod_maquina", Config::CodMaquina().value_or(""));
    form.AddField("credito_maquina", NumberForServer(creditoMaquina));
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("id_usu", datos ? datos->idCliente : 0);

    auto peticion = CrearPeticion("tranBilleteraMaquina", std::move(form));
    peticion->isSuccessful = [self, evento](const Json& data) {
        if (!self) return;
        self->AplicarCreditosCargados(data);
        // Comes after the credits have been added, so the loop resumes with them.
        // AplicarCreditosCargados still sees the old isFinished, and an exception from it keeps
        // the loop from being resumed.
        if (evento == "juego_bucle" && self->managementGame) {
            Management_game::isFinished = false;
            self->managementGame->Juego_Bucleado();
        }
    };
    const PopupRestriction mostrar = PopupMonedero();
    // The handler holds the same popup object that is passed alongside it, so the buttons it
    // changes are those of the popup the request uses.
    popups::Rechazo(*peticion, popup, mostrar, [self, popup](const std::string& error, const Json&) {
        if (self) self->RechazoTransferencia(*popup, error);
    });
    popups::FalloCliente(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

void Servidor_Slim::StartPost_Transferencia_juego_bille(double monto, const std::string& ci_usu,
                                                        const std::string& billetera, const std::string& evento) {
    StartRoutine(PostTransferenciaJuegoBille(monto, ci_usu, billetera, evento));
}

engine::Routine Servidor_Slim::PostTransferenciaJuegoBille(double monto, std::string ci_usu, std::string billetera,
                                                           std::string evento) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup =
        popups::Nuevo("Atras", "Reintentar",
                      CerrarMonedero(self, [](Monedero_class& m) { m.Panel_Transferencia("salir_panel_error"); }),
                      EnMonedero(self, [](Monedero_class& m) { m.Panel_Transferencia("reintentar"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const Maquina maquina(creditoPremio.Get(), multiplicador.Get());
    const std::int32_t creditoBonusUsado = maquina.bonoUsado;
    // Here the quotient alone is rounded, then taken from the total. With 150 credits, a stake of
    // 5, a coin of 50 and a monto of 1000, 155 - 20 leaves 135. Without a coin value nothing is
    // subtracted.
    const double creditoMaquina =
        maquina.creditos + maquina.apuesta - (maquina.moneda > 0 ? Redondeo(monto / maquina.moneda) : 0);
    engine::LogDebug("Servidor_Slim: to the wallet {} leaves {} of {} credits, coin {}", monto, creditoMaquina,
                     maquina.creditos, maquina.moneda);

    engine::net::HttpForm form;
    form.AddField("monto", NumberForServer(monto));
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("ci_usu", ci_usu);
    form.AddField("billetera", billetera);
    form.AddField("creditoBonoUsado", creditoBonusUsado);
    form.AddField("sucursal", config ? config->idSucursal : 0);
    form.AddField("credito_maquina", NumberForServer(creditoMaquina));
    form.AddField("cod_maquina", Config::CodMaquina().value_or(""));
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("idMf", datos ? datos->idMFisica : 0);

    auto peticion = CrearPeticion("tranMaquinaBilletera", std::move(form));
    peticion->isSuccessful = [self, evento, creditoBonusUsado](const Json& data) {
        if (!self) return;
        Servidor_Slim& s = *self;
        if (!s.monedero || !s.creditoPremio) throw std::runtime_error("no wallet or counters");
        // The class name is qualified because inside this member function the plain name
        // creditoPremio means the member, not the type.
        karuvel::creditoPremio& c = *s.creditoPremio;
        Dont_Destroy_datos* d = Dont_Destroy_datos::instance.Get();
        const double moneda = d ? d->monedaMaquina : 0;
        // A figure that is no whole number moves nothing; a whole number below 0 or past what a counter
        // holds is a fault of the reply, and nothing of it is applied.
        std::int32_t n = 0;
        // The limit is the whole 32-bit range and not the room left, because the credits are
        // leaving the machine. A text such as "2.5" leaves n at 0 and the panels still close; "-1"
        // throws before the balances below have changed.
        if (auto texto = engine::json::MemberAsText(data, "creditoTotalNuevo");
            texto && engine::json::ParseInt64(*texto))
            n = Creditos(data, std::numeric_limits<std::int32_t>::max());
        // The same money leaves the game and enters the wallet, reckoned from the server's count
        // and not from the amount asked for: 20 credits at a coin of 50 move 1000. Without a
        // session store the coin is 0 and only the credits move.
        c.SaldoBilletera += moneda * n;
        c.CreditoJuego -= moneda * n;
        s.monedero->OcultarMensaje();
        // Read before the prize may be collected, so the total further down counts the stake as it
        // stood before that call.
        const std::int32_t apuesta = s.multiplicador ? s.multiplicador->apuestaJugada : 0;
        // When the credits alone do not cover the count and there is a prize, the game is asked to
        // collect it first. With 10 credits, a prize of 30 and 25 to move, only the prize can
        // cover the difference. The comparison is repeated afterwards because the call may have
        // changed the credits.
        if (c.creditoVirtual < n && c.premioGanado > 0 && s.managementGame) {
            s.managementGame->CobrarParaRetirar();
        }
        if (c.creditoVirtual < n) {
            // The server moved more than the machine holds: the counters follow the server and stop at 0.
            engine::LogWarning("Servidor_Slim: the server took {} credits, the machine held {}", n, c.creditoVirtual);
            c.creditoVirtual = 0;
            // Replaces the result of the subtraction above, which could be negative. With 10
            // credits, no prize, a coin of 50 and 25 taken, CreditoJuego goes to 0 and not to 500
            // - 1250 = -750.
            c.CreditoJuego = moneda * c.premioGanado;
        } else {
            c.creditoVirtual -= n;
        }
        const std::int32_t resto = apuesta + c.creditoVirtual + c.premioGanado;
        c.SetDigitalCreditVirtual(c.creditoVirtual);
        // This is the credit the next balance request reports. The promotional stake is left out
        // as it was when the transfer was sent: a stake of 5 with 100 credits and no prize gives a
        // resto of 105 and stores 100.
        if (d) d->creditoMaquina = resto - creditoBonusUsado;
        // Brings the game's last figures level with the reduced counters, so it has to come after
        // the subtraction. Unlike a load, it also resets credito_antes.
        if (!Management_game::isFinished && s.managementGame) {
            s.managementGame->ultimoCredito = c.creditoVirtual;
            s.managementGame->ultimoGanado = c.premioGanado;
            c.credito_antes = c.creditoVirtual;
        }
        s.monedero->Panel_Transferencia("cancelar_transferencia");
        s.monedero->Panel_actualizar_val_credi("actualizar_valores", evento);
    };
    const PopupRestriction mostrar = PopupMonedero();
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

void Servidor_Slim::StartCargaCreditos() { StartRoutine(PostCargaCreditos()); }

engine::Routine Servidor_Slim::PostCargaCreditos() {
    engine::Ref<Servidor_Slim> self(this);
    auto popup =
        popups::Nuevo("Atras", "Reintentar",
                      EnMonedero(self, [](Monedero_class& m) { m.Panel_Transferencia("salir_panel_error"); }), [self] {
                          // The retry starts a fresh request, with a new popup and a new snapshot
                          // of the counters, instead of going through the transfer panel. The old
                          // message is hidden before the loading one is shown.
                          if (!self || !self->monedero) return;
                          self->monedero->OcultarMensaje();
                          self->monedero->MostrarCargando("Cargando...");
                          self->StartCargaCreditos();
                      });

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const Maquina maquina(creditoPremio.Get(), multiplicador.Get());
    const std::int32_t s = maquina.bonoUsado;
    // The free credits are not part of the figure, since their number is known only from the
    // reply. With 150 credits and a stake of 5 it reports 155, or 150 when the stake is
    // promotional.
    const double creditoMaquina = maquina.creditos + maquina.apuesta - s;
    engine::LogDebug("Servidor_Slim: free load, stake {} coin {} credits {} reported {}", maquina.apuesta,
                     maquina.moneda, maquina.creditos, creditoMaquina);

    engine::net::HttpForm form;
    form.AddField("creditoBonoUsado", s);
    form.AddField("ci_usu", datos ? datos->User.ciUsu : std::string());
    // The other transfers get the wallet from their caller; here it is the account number of the
    // session, sent as "0" when there is no session store.
    form.AddField("billetera", std::to_string(datos ? datos->idCuenta : 0));
    form.AddField("cod_maquina", Config::CodMaquina().value_or(""));
    form.AddField("credito_maquina", NumberForServer(creditoMaquina));
    form.AddField("sucursal", config ? config->idSucursal : 0);
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("id_usu", datos ? datos->idCliente : 0);
    form.AddField("id_mf", datos ? datos->idMFisica : 0);

    auto peticion = CrearPeticion("tranBilleteraMaquinaFree", std::move(form));
    peticion->isSuccessful = [self](const Json& data) {
        if (!self) return;
        self->AplicarCreditosCargados(data);
        // The advert follows only a load that was applied; if the count is refused, the exception
        // skips it.
        if (Admob* anuncios = Admob::instance.Get()) anuncios->ShowInterstitial();
    };
    const PopupRestriction mostrar = PopupMonedero();
    popups::Rechazo(*peticion, popup, mostrar, [self, popup](const std::string& error, const Json&) {
        if (self) self->RechazoTransferencia(*popup, error);
    });
    popups::FalloCliente(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// Sends nothing to the server. It leads the player to the withdrawal amount, and the transfer back
// is a separate call.
void Servidor_Slim::Premiar_transaccion() {
    if (!monedero) {
        engine::LogWarning("Servidor_Slim: no wallet to take the prize to");
        return;
    }
    // The wallet's object is switched off before the wallet is opened, and the withdrawal panel is
    // asked for last, once the wallet has been told to open.
    popups::Activar(monedero->Monedero, false);
    monedero->Panel_monedero("abrir");
    monedero->Panel_Transferencia("abrirMontoRetirar");
}

}  // namespace karuvel

// Plays and double-ups under injected faults, against the stand-in game server in its demo mode. Each
// run starts by moving credit from the wallet into the machine through the wallet's own panel. Then a
// seeded driver plays a few plays and, at random, drops a play or double-up request before the server
// records it or after (the answer lost), delays the answer past the player's next press, has it refused,
// stops the realtime side (during plays: double-ups never use it), crashes the server at the press or
// while the request is out (before or after it records it) and starts it again on the same port and
// records, or ends the app while the answer is out and starts a new one on the same data folder: after
// a lost play its first press bets less than the lost play did; after a lost double-up (recorded or
// not) its first press, a play press (there is no double-up on the table), settles the lost double-up
// before the play goes out, and the run goes on from there.
// After every run the server's records are read back: each play the driver made is there once (none
// lost, none doubled), the machine's credit equals what those records pay and what the server holds as
// the machine's credit, and the wallet balance the app shows equals the server's; then the player moves
// the whole credit back to the wallet and both figures are checked again.
//
// KARUVEL_FAULT_RUNS sets the number of runs (30 by default; the soak run uses 1,000) and KARUVEL_SEED
// the first seed (run i uses seed + i). A failing run prints its seed: KARUVEL_SEED=<seed>
// KARUVEL_FAULT_RUNS=1 replays it.

#include "../machine/MaquinaDePrueba.h"
#include "machine/MayorMenor.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"
#include "support/PlayReply.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace karuvel::test {
namespace {

using engine::test::StandInReply;
using engine::test::StandInServer;
using Json = engine::json::Json;

constexpr const char* kJugar = "Canvas/controles/btn_jugar";
constexpr const char* kMayor = "Canvas/controles/img_mayor";
constexpr const char* kPopup = "Canvas/panel_msg_monedero";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";
constexpr int kApuesta = 3;               // three on the pear
constexpr int kPremio = 120;              // what a pear win with multiplier 2 pays on that bet
constexpr int kCreditoInicial = 100;      // moved from the wallet at the start of each run
constexpr double kSaldoInicial = 500000;  // a new demo player's wallet
constexpr double kMoneda = 1000;          // the money of one credit
constexpr int kJugadasPorCorrida = 2;
constexpr const char* kMonedero = "Canvas/Monedero";
constexpr const char* kPanelMonedero = "Canvas/panel_monedero/";

// lastid says how the play was drawn: odd ids win, even ids lose. A win stops on the big pear with
// multiplier 2, a loss on the cherry with none.
Json Jugada(bool gana, int lastid) {
    engine::test::Sorteo sorteo{gana ? 19 : 22};
    sorteo.multA = gana ? 2 : 0;
    sorteo.ayudaDoblar = 3;
    return engine::test::RespuestaJugada(sorteo, lastid);
}

// High on 2 doubles the prize, on 0 loses it.
Json Doblado(bool gana) { return {{"sorteos", {{"sorteo_oportunidad", "3"}, {"sorteo_doblado", gana ? "2" : "0"}}}}; }

enum Falla { kNinguna, kCorte, kRespuestaPerdida, kDemora, kRechazo, kSinTiempoReal, kFinDeApp, kReinicio, kFallas };
constexpr std::array<const char*, kFallas> kNombres = {"none",
                                                       "dropped-before-record",
                                                       "dropped-after-record",
                                                       "delayed-past-next-press",
                                                       "refused",
                                                       "realtime-stopped",
                                                       "app-ended",
                                                       "server-restarted"};

struct Cifras {
    long corridas = 0, jugadas = 0, doblados = 0, perdidas = 0, dobladas = 0, descuadres = 0, descuadresBilletera = 0;
    std::array<long, kFallas> fallasJugada{}, fallasDoblado{};
    std::array<long, 3> reinicios{};  // at the press, before the record, after it
};

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

class Corrida {
public:
    Corrida(unsigned seed, Cifras& cifras) : m_rng(seed), m_cifras(cifras) {
        m_carpeta = std::filesystem::temp_directory_path() /
                    ("karuvel-fallas-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
        std::filesystem::remove_all(m_carpeta);
        std::filesystem::create_directories(m_carpeta);
    }
    ~Corrida() {
        m.reset();
        engine::Random::SetIntSource({});
        engine::LocalTime::UseSystemTime();
        std::error_code ec;
        std::filesystem::remove_all(m_carpeta, ec);
    }

    // Plays the run; false when the server could not start.
    bool Jugar(int jugadas) {
        StandInServer::Options opciones;
        opciones.demo = true;
        // Its records outlive a crash of the server.
        opciones.stateFile = (m_carpeta / "servidor.json").string();
        if (!m_server.Start(opciones)) return false;
        Arrancar(std::nullopt);
        if (::testing::Test::HasFatalFailure()) return true;
        for (int i = 0; i < jugadas && !::testing::Test::HasFatalFailure(); ++i) UnaJugada();
        return true;
    }

    // The server's records against the driver's count and the machine's credit.
    bool Comprobar(unsigned seed) {
        long ganadas = 0, registradas = 0, doblesGanados = 0, doblesRegistrados = 0;
        std::set<std::string> referencias;
        for (const auto& r : m_server.Requests("addJugada")) referencias.insert(r.Field("refMaq").value_or(""));
        for (const auto& ref : referencias) {
            const Json d = Verificar("verificacionJugadaPrincipal", ref);
            if (d.is_null()) continue;
            ++registradas;
            if (std::stoi(d.value("lastid", std::string("0"))) % 2) ++ganadas;
        }
        referencias.clear();
        for (const auto& r : m_server.Requests("addJugadaDoblado")) referencias.insert(r.Field("refMaq").value_or(""));
        for (const auto& ref : referencias) {
            const Json d = Verificar("verificacionJugadaDoblado", ref);
            if (d.is_null()) continue;
            ++doblesRegistrados;
            if (d["sorteos"].value("sorteo_doblado", std::string()) == "2") ++doblesGanados;
        }
        const long esperado = kCreditoInicial - kApuesta * registradas + kPremio * ganadas + kPremio * doblesGanados -
                              kPremio * (doblesRegistrados - doblesGanados);
        m_cifras.jugadas += m_jugadas;
        m_cifras.doblados += m_doblados;
        const long perdidas = std::max(0L, m_jugadas - registradas) + std::max(0L, m_doblados - doblesRegistrados);
        const long dobladas = std::max(0L, registradas - m_jugadas) + std::max(0L, doblesRegistrados - m_doblados);
        m_cifras.perdidas += perdidas;
        m_cifras.dobladas += dobladas;
        EXPECT_EQ(perdidas, 0) << "seed " << seed << ": " << m_jugadas << " plays made, " << registradas
                               << " recorded; " << m_doblados << " double-ups made, " << doblesRegistrados
                               << " recorded";
        EXPECT_EQ(dobladas, 0) << "seed " << seed << ": " << m_jugadas << " plays made, " << registradas
                               << " recorded; " << m_doblados << " double-ups made, " << doblesRegistrados
                               << " recorded";
        EXPECT_EQ(m->datos->refMaqJuegoPrincipal, "") << "seed " << seed;
        EXPECT_EQ(m->datos->refMaqJuegoDoblado, "") << "seed " << seed;

        // Plays do not touch the wallet: it holds what the player did not move into the machine, and then
        // everything the machine held once the player takes it all back.
        Cuadre cuadre = Cuadrar(seed, "after the plays", esperado, kSaldoInicial - kMoneda * kCreditoInicial);
        if (!::testing::Test::HasFatalFailure()) PasarTodoALaBilletera();
        if (!::testing::Test::HasFatalFailure())
            cuadre = cuadre && Cuadrar(seed, "after the credit went back", 0,
                                       kSaldoInicial + kMoneda * (esperado - kCreditoInicial));
        if (!cuadre.credito) ++m_cifras.descuadres;
        if (!cuadre.saldo) ++m_cifras.descuadresBilletera;
        return perdidas == 0 && dobladas == 0 && cuadre.credito && cuadre.saldo &&
               m->datos->refMaqJuegoPrincipal.empty() && m->datos->refMaqJuegoDoblado.empty();
    }

private:
    struct Cuadre {
        bool credito = true, saldo = true;
        Cuadre operator&&(const Cuadre& o) const { return {credito && o.credito, saldo && o.saldo}; }
    };

    // The machine's credit against what the records pay and what the server holds for the machine, and
    // the wallet balance the app shows (the wallet opened afresh) against the server's and what the
    // player's transfers leave there.
    Cuadre Cuadrar(unsigned seed, const char* momento, long creditoEsperado, double saldoEsperado) {
        const long credito = m->datos->creditoMaquina;
        const double saldo = SaldoMostrado();
        const Json servidor = m_server
                                  .Control("demo/credit", {{"idMaquina", std::to_string(m->datos->idMaquina)},
                                                           {"idCliente", std::to_string(m->datos->idCliente)}})
                                  .value_or(Json::object());
        const Json maquina = servidor.value("maquina", Json::object());
        EXPECT_TRUE(maquina.value("desconocido", Json()).is_null()) << "seed " << seed << ": " << maquina.dump();
        const long creditoServidor = maquina.value("credito", -1L);
        const double saldoServidor = servidor.value("billetera", Json::object()).value("saldo", -1.0);
        const std::string donde = "seed " + std::to_string(seed) + ", " + momento + ": ";
        EXPECT_EQ(credito, creditoEsperado) << donde << "the machine's credit against the server's records";
        EXPECT_EQ(credito, creditoServidor) << donde << "the machine's credit against the server's";
        EXPECT_EQ(saldo, saldoServidor) << donde << "the wallet balance against the server's";
        EXPECT_EQ(saldo, saldoEsperado) << donde << "the wallet balance against the transfers made";
        return {credito == creditoEsperado && credito == creditoServidor,
                saldo == saldoServidor && saldo == saldoEsperado};
    }

    // The player moves the machine's whole credit, any prize still up with it, back to the wallet.
    void PasarTodoALaBilletera() {
        Tocar("panel_opciones/btnCobrarCredito");
        Tocar("panelMontoRetirar/caja/btn_retirar_todo");
        const std::size_t antes = m_server.Requests("tranMaquinaBilletera").size();
        const std::size_t saldos = m_server.Requests("saldoCuentaUsuario").size();
        ASSERT_TRUE(m->ui.Click(kDerecho));
        ASSERT_TRUE(Esperar(
            [&] {
                return m_server.Requests("tranMaquinaBilletera").size() > antes &&
                       m_server.Requests("saldoCuentaUsuario").size() > saldos && !Popup();
            },
            "the credit back in the wallet"));
        Tocar("panel_opciones/btn_cerrar_monedero");
    }

    // A new app on the run's data folder. The first one is loaded from the wallet; a later one gets the
    // credit the machine had, as its machine login would hand it over.
    void Arrancar(std::optional<int> credito) {
        if (m) m_segundos += static_cast<double>(m->ui.clock().NowUs()) / 1e6 + 5.0;
        m.reset();
        m = std::make_unique<MaquinaDePrueba>(m_server.BaseUrl(), false, m_carpeta.string());
        engine::Random::SetIntSource([](int minimo, int maximo) { return std::min(minimo + 2, maximo - 1); });
        // Time goes on across apps: every reference is of its own second.
        engine::LocalTime::SetNow(engine::DateTime{2026, 12, 27, 9, 0, 0}.AddSeconds(m_segundos));
        if (credito) m->credito->AgregarCredito(*credito, TipoMoneda::Virtual);
        else CargarDesdeLaBilletera(kCreditoInicial);
    }

    void Tocar(const std::string& ruta) { ASSERT_TRUE(m->ui.Click(kPanelMonedero + ruta)) << ruta; }

    // Opens the wallet (which asks the server for the balance) and waits until the balance is in. The
    // wallet opens only a moment after the last bet.
    void AbrirMonedero() {
        Avanzar(1.5);
        const std::size_t antes = m_server.Requests("saldoCuentaUsuario").size();
        ASSERT_TRUE(m->ui.Press(kMonedero));
        ASSERT_TRUE(m->ui.IsActiveSelf("Canvas/panel_monedero")) << "the wallet did not open";
        ASSERT_TRUE(Esperar([&] { return m_server.Requests("saldoCuentaUsuario").size() > antes && !Popup(); },
                            "the wallet's balance"));
    }

    // The player types the credits on the wallet's keypad and confirms the transfer into the machine.
    void CargarDesdeLaBilletera(int creditos) {
        AbrirMonedero();
        if (::testing::Test::HasFatalFailure()) return;
        Tocar("panel_opciones/btn_cargar_credito");
        for (char digito : std::to_string(creditos))
            Tocar(std::string("pop_up_transferir/caja/teclado/tecla_") + digito);
        Tocar("pop_up_transferir/caja/btn_aceptar");
        const std::size_t saldos = m_server.Requests("saldoCuentaUsuario").size();
        ASSERT_TRUE(m->ui.Click(kDerecho));
        ASSERT_TRUE(Esperar(
            [&] {
                return m->credito->creditoVirtual == creditos &&
                       m_server.Requests("saldoCuentaUsuario").size() > saldos && !Popup();
            },
            "the credit from the wallet"));
        Tocar("panel_opciones/btn_cerrar_monedero");
    }

    // The wallet balance the app shows once the wallet is opened again at the end of the run.
    double SaldoMostrado() {
        AbrirMonedero();
        return m->credito->SaldoBilletera;
    }
    void Avanzar(double segundos) { m->ui.AdvanceSeconds(segundos); }
    // Frames with short real sleeps until pred holds; a failure after a generous real-time limit.
    bool Esperar(const std::function<bool()>& pred, const char* que) { return m->Esperar(pred, que, 60.0); }
    bool Popup() const { return m->ui.Find(kPopup)->activeInHierarchy(); }
    // The player reads the popup, then takes its right button ("Reintentar", "Aceptar").
    void ResolverPopup() {
        Avanzar(1.2);
        m->ui.Click(kDerecho);
    }

    Falla Sortear() { return static_cast<Falla>(std::uniform_int_distribution<int>(0, kFallas - 1)(m_rng)); }

    std::vector<StandInReply> Guion(Falla falla, const Json& datos) {
        switch (falla) {
            case kCorte:
                return {StandInReply::Drop(), StandInReply::Ok(datos)};
            case kRespuestaPerdida:
            case kFinDeApp:
                return {StandInReply::RecordThenDrop(datos)};
            // Held until the server is killed under it; or recorded, and the server killed on the answer's
            // way; or none, the server being down at the press.
            case kReinicio:
                switch (m_reinicio) {
                    case kAlPulsar:
                        return {};
                    case kAntesDelRegistro:
                        return {StandInReply::Delay(std::chrono::minutes(10))};
                    case kTrasElRegistro:
                        return {StandInReply::RecordThenDrop(datos)};
                }
                return {};
            case kDemora:
                return {StandInReply::Delay(std::chrono::milliseconds(1500)), StandInReply::Ok(datos)};
            case kRechazo:
                return {StandInReply::Refuse("errorjugada", {{"msg", "No se pudo jugar"}}), StandInReply::Ok(datos)};
            default:
                return {StandInReply::Ok(datos)};
        }
    }

    void Pulsar(const char* ruta) {
        m->ui.Press(ruta);
        m->ui.Release(ruta);
    }

    // Bets and presses play until the endpoint gets a request (a press with a prize up first takes
    // the prize in).
    // With the server down the request cannot be seen there: the app's error popup says it went.
    bool ApostarYPulsar(const char* endpoint, int apuesta = kApuesta) {
        const bool caido = !m_server.Running();
        const std::size_t antes = caido ? 0 : m_server.Requests(endpoint).size();
        auto salio = [&] { return caido ? Popup() : m_server.Requests(endpoint).size() > antes; };
        for (int intento = 0; intento < 4 && !salio(); ++intento) {
            Avanzar(2.0);
            for (int i = 0; i < apuesta; ++i) Pulsar("Canvas/apuestas/btn_pera");
            m->ui.Step(3);
            Pulsar(kJugar);
            for (int f = 0; f < 300 && !salio(); ++f) {
                m->ui.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return salio();
    }

    // The server crashes just before the press or while the request is out and, once the player has
    // seen the request fail, comes back on the same port with what it had recorded. A request it had
    // not recorded gets its reply the next time.
    void SortearReinicio() {
        m_reinicio = static_cast<Reinicio>(std::uniform_int_distribution<int>(kAlPulsar, kTrasElRegistro)(m_rng));
    }
    void ReiniciarServidor(const char* endpoint, const Json& datos) {
        ++m_cifras.reinicios[m_reinicio];
        if (m_reinicio == kTrasElRegistro) {
            ASSERT_TRUE(Esperar([&] { return m_server.Requests(endpoint).back().outcome == "recordedThenDropped"; },
                                "the recorded request"));
        }
        m_server.Kill();
        ASSERT_TRUE(Esperar([&] { return Popup(); }, "the failed request's popup"));
        ASSERT_TRUE(m_server.Restart());
        if (m_reinicio != kTrasElRegistro) m_server.Script(endpoint, {StandInReply::Ok(datos)});
    }

    void UnaJugada() {
        const bool gana = std::bernoulli_distribution(0.5)(m_rng);
        const Falla falla = Sortear();
        SortearReinicio();
        ++m_cifras.fallasJugada[falla];
        const Json jugada = Jugada(gana, 2 * ++m_ids + (gana ? 1 : 0));
        m_server.ClearScripts();
        m_server.Script("addJugada", Guion(falla, jugada));
        if (falla == kSinTiempoReal) m_server.StopRealtime();
        if (falla == kReinicio && m_reinicio == kAlPulsar) m_server.Kill();

        ASSERT_TRUE(ApostarYPulsar("addJugada")) << "no play left the machine";
        ++m_jugadas;
        if (falla == kReinicio) ReiniciarServidor("addJugada", jugada);
        if (::testing::Test::HasFatalFailure()) return;
        if (falla == kDemora) Pulsar(kJugar);  // the player presses again while the answer is late
        if (falla == kFinDeApp) {
            ASSERT_TRUE(Esperar([&] { return m_server.Requests("addJugada").back().outcome == "recordedThenDropped"; },
                                "the recorded play"));
            const int credito = m->datos->creditoMaquina;
            Arrancar(credito);
            // The new app's first play settles the play the old one left, on that play's stakes: it
            // bets less, and the credit must still come out as the server recorded.
            ASSERT_TRUE(ApostarYPulsar("verificacionJugadaPrincipal", kApuesta - 1))
                << "the new app did not look the play up";
        }
        EsperarJugadaLiquidada();
        if (falla == kSinTiempoReal) m_server.RestartRealtime();
        if (gana && std::bernoulli_distribution(0.5)(m_rng)) UnDoblado();
    }

    // The player answers every popup until the play is settled and the board has stopped.
    void EsperarJugadaLiquidada() {
        ASSERT_TRUE(Esperar(
            [&] {
                if (Popup()) ResolverPopup();
                return !Popup() && m->datos->refMaqJuegoPrincipal.empty() && Servidor_Slim::stateConnection &&
                       !m->juego->corrutinaRecorrer.IsRunning();
            },
            "the settled play"));
    }

    // ... and until the double-up is settled: doubled, or lost and the light stopped.
    void EsperarDobladoLiquidado() {
        ASSERT_TRUE(Esperar(
            [&] {
                if (Popup()) ResolverPopup();
                auto* mm = m->ui.GetComponent<MayorMenor>("scripts_y_otros");
                return !Popup() && m->datos->refMaqJuegoDoblado.empty() &&
                       (m->credito->premioGanado == 2 * kPremio ||
                        (m->credito->premioGanado == 0 && !mm->coroutineLedDoblar.IsRunning()));
            },
            "the settled double-up"));
    }

    // A prize up and the double-up offered; false when it is not offered.
    bool OfrecerDoblado() {
        if (!Esperar([&] { return m->credito->premioGanado == kPremio; }, "the prize")) {
            ADD_FAILURE() << "no prize up for a double-up";
            return false;
        }
        Avanzar(1.6);
        m->ui.GetComponent<MayorMenor>("scripts_y_otros")->contenedorAyuda = 5;
        return m->ui.TriggerListenerState(kMayor, 0) == 2;
    }

    void UnDoblado() {
        if (!OfrecerDoblado()) return;  // no double-up offered
        Falla falla = Sortear();
        // The double-up road never uses the realtime channel (its request and its check go over HTTP,
        // and nothing in the round waits on a realtime event): a stopped channel is left to the plays.
        if (falla == kSinTiempoReal) falla = kNinguna;
        ++m_cifras.fallasDoblado[falla];
        const bool gana = std::bernoulli_distribution(0.5)(m_rng);
        SortearReinicio();
        // An app may end before the server has the double-up, or after it recorded it.
        const bool registrado = falla != kFinDeApp || std::bernoulli_distribution(0.5)(m_rng);
        m_server.ClearScripts();
        std::vector<StandInReply> guion = Guion(falla, Doblado(gana));
        if (falla == kRechazo) guion = {StandInReply::Ok(Doblado(gana))};  // a refused double-up ends it
        if (!registrado) guion = {StandInReply::Delay(std::chrono::minutes(10)), StandInReply::Drop()};
        m_server.Script("addJugadaDoblado", guion);
        const bool caido = falla == kReinicio && m_reinicio == kAlPulsar;
        if (caido) m_server.Kill();
        const std::size_t antes = caido ? 0 : m_server.Requests("addJugadaDoblado").size();
        m->ui.Press(kMayor);
        ASSERT_TRUE(Esperar([&] { return caido ? Popup() : m_server.Requests("addJugadaDoblado").size() > antes; },
                            "the double-up"));
        ++m_doblados;
        if (falla == kReinicio) ReiniciarServidor("addJugadaDoblado", Doblado(gana));
        if (falla == kFinDeApp) {
            DobladoTrasFinDeApp(registrado, gana);
            return;
        }
        if (::testing::Test::HasFatalFailure()) return;
        EsperarDobladoLiquidado();
        Avanzar(3.0);
    }

    // The app ends while its double-up is out, and a new app on the same data folder gets the credit
    // the machine had, that prize among it. Its first press is a play press: the double-up left out is
    // looked up (and sent again, as it went, when the server never got it) and settled on its own prize
    // and choice before the play goes out; then the run goes on, a won play perhaps doubled up.
    void DobladoTrasFinDeApp(bool registrado, bool gana) {
        if (registrado) {
            ASSERT_TRUE(
                Esperar([&] { return m_server.Requests("addJugadaDoblado").back().outcome == "recordedThenDropped"; },
                        "the recorded double-up"));
        }
        Arrancar(m->datos->creditoMaquina);
        m_server.ClearScripts();
        if (!registrado) m_server.Script("addJugadaDoblado", {StandInReply::Ok(Doblado(gana))});  // the one left out
        const bool ganaJugada = std::bernoulli_distribution(0.5)(m_rng);
        ++m_cifras.fallasJugada[kNinguna];
        m_server.Script("addJugada", {StandInReply::Ok(Jugada(ganaJugada, 2 * ++m_ids + (ganaJugada ? 1 : 0)))});
        const std::size_t verificaciones = m_server.Requests("verificacionJugadaDoblado").size();
        const std::size_t doblados = m_server.Requests("addJugadaDoblado").size();
        ASSERT_TRUE(ApostarYPulsar("addJugada")) << "no play left the new app";
        ++m_jugadas;
        // On the server, in the order sent: the look-up, the double-up sent again, then the play.
        const auto jugada = m_server.Requests("addJugada").back();
        const auto consultas = m_server.Requests("verificacionJugadaDoblado");
        ASSERT_GT(consultas.size(), verificaciones) << "the play went out without looking the double-up up";
        EXPECT_LT(consultas.back().seq, jugada.seq);
        if (!registrado) {
            const auto reenvios = m_server.Requests("addJugadaDoblado");
            ASSERT_GT(reenvios.size(), doblados) << "the double-up the server never got was not sent again";
            EXPECT_LT(reenvios.back().seq, jugada.seq);
        }
        EsperarJugadaLiquidada();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(m->datos->refMaqJuegoDoblado, "");
        if (ganaJugada && std::bernoulli_distribution(0.5)(m_rng)) UnDoblado();
    }

    // The server's record under a reference (null when it has none).
    Json Verificar(const char* endpoint, const std::string& ref) {
        const auto reply = m_server.Fetch("POST", std::string("/server/public/api/") + endpoint, "refMaq=" + ref,
                                          "application/x-www-form-urlencoded");
        if (!reply.answered) {
            ADD_FAILURE() << endpoint << " did not answer";
            return nullptr;
        }
        const Json body = Json::parse(reply.body, nullptr, false);
        if (!body.is_object() || !body.contains("data") || body["data"].value("jugadaExistente", std::string()) != "1")
            return nullptr;
        return body["data"]["datosPeticionJugadas"];
    }

    std::mt19937 m_rng;
    Cifras& m_cifras;
    StandInServer m_server;
    std::unique_ptr<MaquinaDePrueba> m;
    std::filesystem::path m_carpeta;
    double m_segundos = 0;
    long m_jugadas = 0, m_doblados = 0;
    int m_ids = 100;
    enum Reinicio { kAlPulsar, kAntesDelRegistro, kTrasElRegistro } m_reinicio = kAlPulsar;
};

TEST(FaultInjectionIntegrationTest, NoPlayIsLostOrDoubledAndTheCreditMatchesTheServer) {
    const long corridas = EnvNumber("KARUVEL_FAULT_RUNS", 30);
    const unsigned semilla = static_cast<unsigned>(EnvNumber("KARUVEL_SEED", 20261227));
    Cifras cifras;
    for (long i = 0; i < corridas; ++i) {
        const unsigned seed = semilla + static_cast<unsigned>(i);
        SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: KARUVEL_SEED=" + std::to_string(seed) +
                     " KARUVEL_FAULT_RUNS=1)");
        bool ok = false;
        {
            Corrida corrida(seed, cifras);
            ASSERT_TRUE(corrida.Jugar(kJugadasPorCorrida));
            ok = !::testing::Test::HasFatalFailure() && corrida.Comprobar(seed);
        }
        ++cifras.corridas;
        if (!ok) {
            std::printf("fault injection: seed %u FAILED (replay: KARUVEL_SEED=%u KARUVEL_FAULT_RUNS=1)\n", seed, seed);
            if (::testing::Test::HasFatalFailure()) break;
        }
    }
    std::printf(
        "fault injection: runs=%ld plays=%ld double-ups=%ld lost=%ld doubled=%ld credit-mismatches=%ld "
        "wallet-mismatches=%ld\n",
        cifras.corridas, cifras.jugadas, cifras.doblados, cifras.perdidas, cifras.dobladas, cifras.descuadres,
        cifras.descuadresBilletera);
    for (int k = 0; k < kFallas; ++k)
        std::printf("fault injection:   %-24s plays=%ld double-ups=%ld\n", kNombres[static_cast<size_t>(k)],
                    cifras.fallasJugada[static_cast<size_t>(k)], cifras.fallasDoblado[static_cast<size_t>(k)]);
    std::printf("fault injection: server-restarts at-press=%ld before-record=%ld after-record=%ld\n",
                cifras.reinicios[0], cifras.reinicios[1], cifras.reinicios[2]);
}

}  // namespace
}  // namespace karuvel::test

// The double-up turn: the choice, the server's draws, the settlement and the light over the four
// double-up lamps. What happens once the light has stopped is in MayorMenor_Completado.cpp. Also the
// help-lamp run of a main play.

#include "machine/MayorMenor.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Bono_Cocos.h"
#include "machine/BotonPasar.h"
#include "machine/LucesRebote.h"
#include "machine/Management_game.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/logica.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/EventTrigger.h"
#include "server/Servidor_Slim.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"
#include "wheel/ManageLuckyWheel.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace karuvel {
namespace {

// A turn passes from the two choice handlers through Elegir, which closes the controls, starts the
// light and posts the choice. ResultadoDoblado stores the draws and JugadaDoblado settles them
// through CalculoSorteo and Liquidar. The light is a routine of its own: it polls RandomDoblado
// and Servidor_Slim::stateConnection and hands over to LuzDetenida once it has braked. The draw
// must be stored and settled before that, because LuzDetenida reads isWin, montosPremios and
// jugadaDoblado. RecorridoAyuda is a separate light with its own counters, steered by
// managementGame's flags.
constexpr float kFinFrenoLuz = 0.47f;  // a braking delay above this stops the light

template <typename T>
void Tomar(engine::Ref<T>& ref, engine::GameObject* objeto) {
    if (!ref && objeto) ref = objeto->GetComponent<T>();
}

// Empty fields are kept, so n separators give n + 1 fields: "a||b" gives "a", "" and "b". Empty
// text still gives one empty field, which is why JugadaDoblado can read campos[0] without a size
// check.
std::vector<std::string> Partir(const std::string& texto, char separador) {
    std::vector<std::string> partes(1);
    for (char c : texto) {
        if (c == separador) partes.emplace_back();
        else partes.back() += c;
    }
    return partes;
}

}  // namespace

// Invoke names its target by text, so each name this class gives to Invoke needs an entry here,
// and renaming one means changing both places.
MayorMenor::MayorMenor() {
    Bind("RecorridoAyuda", &MayorMenor::RecorridoAyuda);
    Bind("Mayor", &MayorMenor::Mayor);
    Bind("Menor", &MayorMenor::Menor);
    Bind("animacionWin", &MayorMenor::animacionWin);
    Bind("startOportunidad", &MayorMenor::startOportunidad);
    Bind("startDobladoWin", &MayorMenor::startDobladoWin);
    Bind("startWinBonus", &MayorMenor::startWinBonus);
    Bind("sub_Pasar", &MayorMenor::sub_Pasar);
    Bind("bonosOp", &MayorMenor::bonosOp);
    Bind("apagarUltimoPanel", &MayorMenor::apagarUltimoPanel);
    Bind("reiniciar", &MayorMenor::reiniciar);
}

// --- life cycle ----------------------------------------------------------------------------------------

void MayorMenor::Awake() {
    engine::GameObject* propio = gameObject();
    Tomar(refLogica, propio);
    Tomar(ref_servidor_slim, propio);
    Tomar(refBono_Cocos, propio);
    Tomar(refBotonPasar, propio);
    Tomar(refAnimacionInicial, propio);
    Tomar(managementGame, propio);
    Tomar(refCreditoPremio, propio);
    Tomar(refMultiplicador, propio);
    Tomar(refBono, propio);
    Tomar(config, engine::Find("dontDestroy"));
}

void MayorMenor::Start() {
    engine::GameObject* scripts = engine::Find("scripts_y_otros");
    Tomar(ref_club_Veralto, scripts);
    Tomar(ref_monedero, scripts);
    Tomar(manageLuckyWheel, scripts);
    if (auto* persistente = engine::Find("dontDestroy"))
        if (auto* datos = persistente->GetComponent<Dont_Destroy_datos>()) Dont_Destroy_datos::instance = datos;
    EventBtnMayMen(0);
    // The light compares count2, the lit lamp + 1, with the entry for the draw: draw 2 maps to 3,
    // so the light rests on lamp 2.
    arrayRandomDoble = {1, 2, 3, 4};
    numberOportunidad.clear();
    for (std::int32_t n = 1; n <= 13; ++n) numberOportunidad.push_back(n);
    coroutineLedDoblar = SorteoVisualDoblado();
    coroutineOport = Oportunidad();
    coroutineWin = WinDoblar();
    coroutineWin2 = WinDoblar2();
    BonusComplete = DobladoCompletado();
}

// --- controls and the choice ---------------------------------------------------------------------------

void MayorMenor::EventBtnMayMen(int state) {
    estadoBoton = state;
    for (auto* trigger : {img_Mayor.Get(), img_Menor.Get()})
        if (trigger && !trigger->triggers.empty()) trigger->SetListenerState(0, 0, state);
}

void MayorMenor::Mayor() { Elegir(0, 1); }
void MayorMenor::Menor() { Elegir(1, 0); }

// Low comes first here and in JugadaDoblado, high first in CalculoSorteo and Liquidar. All are
// plain integers, so a swapped pair compiles and settles the wrong side.
void MayorMenor::Elegir(std::int32_t bajo, std::int32_t alto) {
    Management_game* juego = managementGame.Get();
    creditoPremio* cp = refCreditoPremio.Get();
    if (!juego || !cp) {
        engine::LogWarning("MayorMenor: no play controller or credit counters wired");
        return;
    }
    juego->EventoBtnJugar(0);
    EventBtnMayMen(0);
    cp->Evento_boton_premiar(0);
    if (refBotonPasar) refBotonPasar->Evento_btn_pasar(0);
    if (ref_monedero) ref_monedero->Evento_btn_monedero(0);
    if (manageLuckyWheel) manageLuckyWheel->BtnRuleta(0);
    if (ref_club_Veralto) ref_club_Veralto->Evento_btn_club_c(0);

    btn_Mayor = alto;
    btn_Menor = bajo;
    juego->coroutineEstado = false;
    // sub_k lets the chance game start the win animation once per choice. An ledAnimacionOf still
    // set from an earlier help would make LuzDetenida skip saving this win.
    sub_k = false;
    ledAnimacionOf = false;

    if (refAnimacionInicial) refAnimacionInicial->stopCorrutinaAll();
    if (juego->sonidoGana) juego->sonidoGana->Stop();
    if (alto == 1 && mayor) mayor->SetActive(true);
    if (bajo == 1 && menor) menor->SetActive(true);
    if (refAnimacionInicial) refAnimacionInicial->pararAnimacion();
    // A light halted by Parar_Jugada_d is valid and not done, so it resumes where it stood; a new
    // one is made only when there is none or the last has finished.
    if (!coroutineLedDoblar.valid() || coroutineLedDoblar.IsDone()) coroutineLedDoblar = SorteoVisualDoblado();
    StartRoutine(coroutineLedDoblar);
    if (refBono_Cocos) refBono_Cocos->pararAnimacionDelay();
    Parar_animacion_panel();
    if (refAnimacionInicial) refAnimacionInicial->Parar_animacion_panel();
    juego->Parar_animacion_panel();

    nSorteoOportunidad = refLogica ? refLogica->Sorteo7() : 0;
    if (ref_servidor_slim)
        ref_servidor_slim->StartPostAddDoblado({std::to_string(bajo), std::to_string(alto)}, cp->credito_despues,
                                               RandomDoblado, contenedorAyuda, nSorteoOportunidad);
    else engine::LogWarning("MayorMenor: no game-server client wired");
    Management_game::isRun = true;
}

// --- the server's draws and the settlement -------------------------------------------------------------

void MayorMenor::ResultadoDoblado(const engine::json::Json& sorteos) {
    // Both numbers are read into locals before a member changes, so a throw on the second does not
    // leave half a pair stored.
    const std::int32_t oportunidad = engine::json::RequiredInt32(sorteos, "sorteo_oportunidad");
    const std::int32_t doblado = engine::json::RequiredInt32(sorteos, "sorteo_doblado");
    nSorteoOportunidad = oportunidad;
    RandomDoblado = doblado;
    posSorteoDoblado = doblado;
    isEnabledSecondGame = true;
}

// Draws 0 and 1 are low, 2 and 3 high; another draw, or no side chosen, wins nothing. Stake 260 on
// high with draw 2 and count 1 gives 520 and count 2. With count 5 it gives count 6, montos 520
// and 600, completado "1,520" and monto 600.
LiquidacionDoblado MayorMenor::Liquidar(std::int32_t alto, std::int32_t bajo, std::int32_t sorteo, std::int32_t apuesta,
                                        std::int32_t vecesGanado, std::int32_t oportunidad) {
    LiquidacionDoblado l;
    l.ganadas = vecesGanado;
    // 64 bits: twice a stake near the top of the range must not wrap.
    std::int64_t monto = 0;
    l.gana = ((sorteo == 2 || sorteo == 3) && alto == 1) || ((sorteo == 0 || sorteo == 1) && bajo == 1);
    if (l.gana) {
        monto = 2 * static_cast<std::int64_t>(apuesta);
        ++l.ganadas;
    }
    constexpr std::int64_t kMaximo = std::numeric_limits<std::int32_t>::max();
    // vecesGanado starts at 1, not 0, so five double-up wins in a row bring the count to 6.
    if (l.ganadas == 6) {
        // The next hundred strictly above the amount, in integers: 260 gives 300, 400 gives 500.
        const std::int64_t redondeado = (monto / 100 + 1) * 100;
        // The amount is capped before it is narrowed to 32 bits. The rounded value is capped at
        // 2147483600, the last whole hundred that fits, so at the very top it can be lower than
        // the doubled amount.
        monto = std::min(monto, kMaximo);
        l.montos = std::make_pair(static_cast<std::int32_t>(monto),
                                  static_cast<std::int32_t>(std::min(redondeado, kMaximo / 100 * 100)));
        l.completado = "1," + std::to_string(monto);
        monto = l.montos->second;
    }
    // Zero here means a loss or a stake of 0. The chance number is already known, so its effect is
    // settled before the chance game is shown: a lost 260 gives 260 with 7 and 0 with another
    // number.
    if (monto == 0) monto = oportunidad == 7 ? apuesta : 0;
    l.monto = static_cast<std::int32_t>(std::min(monto, kMaximo));
    return l;
}

// This only raises isWin; LuzDetenida clears it. montosPremios is replaced on each call, so the
// pair of an earlier sixth win does not survive. JugadaDoblado reads the fields by index, so their
// order is fixed: a won 260 with count 1, chance 4 and help 3 gives "520|4|2|0|3|260".
std::string MayorMenor::CalculoSorteo(std::int32_t alto, std::int32_t bajo, std::int32_t sorteo, std::int32_t apuesta) {
    const LiquidacionDoblado l = Liquidar(alto, bajo, sorteo, apuesta, vecesGanado, nSorteoOportunidad);
    if (l.gana) isWin = true;
    montosPremios = l.montos;
    return fmt::format("{}|{}|{}|{}|{}|{}", l.monto, nSorteoOportunidad, l.ganadas, l.completado, contenedorAyuda,
                       apuesta);
}

// Call it once per draw, after ResultadoDoblado: credito_despues is the stake on entry and the
// result on exit, so a second call would stake the result. Missing counters throw before a value
// has changed.
void MayorMenor::JugadaDoblado(std::int32_t bajo, std::int32_t alto) {
    creditoPremio* cp = refCreditoPremio.Get();
    if (!cp) throw std::runtime_error("MayorMenor: no credit counters for the settlement");
    const std::string antes = std::to_string(cp->credito_antes);
    const std::int32_t apuesta = cp->credito_despues;
    const std::vector<std::string> campos = Partir(CalculoSorteo(alto, bajo, RandomDoblado, apuesta), '|');
    const std::int32_t resultado = engine::json::ParseInt32(campos[0]).value_or(-10);

    cp->credito_despues = resultado;
    if (managementGame) managementGame->ultimoGanado = resultado;
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (datos) {
        const std::int64_t maquina = static_cast<std::int64_t>(resultado) + cp->creditoVirtual;
        datos->creditoMaquina =
            static_cast<std::int32_t>(std::min<std::int64_t>(maquina, std::numeric_limits<std::int32_t>::max()));
    }

    const bool bajoGana = RandomDoblado == 0 || RandomDoblado == 1;
    karuvel::JugadaDoblado& j = jugadaDoblado;
    j.credito_antes = antes;
    j.credito_despues = resultado;
    j.credito_apostado = campos.size() > 5 ? campos[5] : std::to_string(apuesta);
    j.sorteo_doblado = bajoGana ? "1,0" : "0,1";
    j.n_ganadas = campos.size() > 2 ? campos[2] : "";
    // With no side sent, the record gets the side opposite to the draw, in line with Liquidar
    // paying no win: draw 1 is stored as drawn "1,0" and chosen "0,1".
    if (bajo == 0 && alto == 0) j.apuesta = bajoGana ? "0,1" : "1,0";
    else j.apuesta = fmt::format("{},{}", bajo, alto);
    j.jd_oportunidad = campos.size() > 1 ? campos[1] : "";
    j.jd_completado = campos.size() > 3 ? campos[3] : "";
    j.jd_ayuda = campos.size() > 4 ? campos[4] : "";
    const engine::DateTime t = engine::LocalTime::Now();
    j.fecha_hora =
        fmt::format("{:04}-{:02}-{:02} {:02}-{:02}-{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    j.credito_maquina = datos ? std::to_string(datos->creditoMaquina) : "";
    j.usuario = datos ? datos->User.ciUsu : "";
    j.id_jugada.clear();
}

// --- the light -----------------------------------------------------------------------------------------

void MayorMenor::Parar_Jugada_d(Estado estado) {
    if (!coroutineLedDoblar.valid()) return;
    if (estado == Estado::Apagado) coroutineLedDoblar.Stop();
    else StartRoutine(coroutineLedDoblar);
}

// The light is halted, not reset: its routine stays unfinished, so the next Elegir goes on with
// it. Nothing is settled here, so the win count stays as it was.
void MayorMenor::SuspenderDoblado() {
    Parar_Jugada_d(Estado::Apagado);
    Indicadores(false);
    Management_game::isRun = false;
    if (managementGame) managementGame->habilitarBoton_gana();
    if (manageLuckyWheel) manageLuckyWheel->BtnRuleta(2);
}

void MayorMenor::SonidoMayorMenor() {
    if (sonidoMa1) sonidoMa1->PlayOneShot(doblado_clip);
}

void MayorMenor::Lampara(std::int32_t indice, bool encendida) {
    if (indice < 0 || indice >= static_cast<std::int32_t>(panelDoblar.size())) return;
    if (auto* lampara = panelDoblar[static_cast<std::size_t>(indice)].Get()) lampara->SetActive(encendida);
}

// One move: up 0, 1, 2, 3, then down 2, 1, 0, then up again; count2 is the lit lamp + 1.
void MayorMenor::MoverLuz() {
    if (contador2 == 0 && count2 <= 3) {
        Lampara(count2, true);
        if (count2 > 0) Lampara(count2 - 1, false);
        ++count2;
        if (count2 == 4) ++countClass2;
        return;
    }
    contador2 = 1;
    if (count2 == 1) {
        Lampara(1, true);
        Lampara(0, false);
        count2 = 2;
        contador2 = 0;
    } else {
        Lampara(count2 - 2, true);
        Lampara(count2 - 1, false);
        --count2;
    }
}

engine::Routine MayorMenor::SorteoVisualDoblado() {
    SonidoMayorMenor();
    co_await engine::WaitForSeconds(tiempoDinamico);
    while (true) {
        MoverLuz();
        // A draw outside the four lamps wins nothing; the light then brakes onto whichever lamp it
        // is on, instead of waiting for a lamp that does not exist.
        const bool sorteoValido =
            RandomDoblado >= 0 && RandomDoblado < static_cast<std::int32_t>(arrayRandomDoble.size());
        const bool enDestino = !sorteoValido || count2 == arrayRandomDoble[static_cast<std::size_t>(RandomDoblado)];
        // Braking starts after three arrivals at lamp 3, with the connection flag set and the
        // light on the drawn lamp. From then on brakeOn lets each step slow down, whichever lamp
        // is lit.
        if (countClass2 > 2 && Servidor_Slim::stateConnection && (enDestino || brakeOn)) {
            ++contadorLeds;
            brakeOn = true;
            t_inicial = 0.1f;
            delta_t = 0.17f;
            // The delay grows by 0.17 * 0.17 = 0.0289 s a step: 0.4468 s at step 12 and 0.4757 s
            // at step 13, which passes 0.47 and ends the loop. That is 12 moves after braking
            // began, and a full round of the light is 6 moves, so it ends on the lamp where it
            // began to brake. Changing one of these numbers can move the stop off the drawn lamp.
            desaceleracion = t_inicial + static_cast<float>(contadorLeds) * delta_t * delta_t;
            tiempoDinamico = desaceleracion;
            if (tiempoDinamico > kFinFrenoLuz) break;
        }
        SonidoMayorMenor();
        co_await engine::WaitForSeconds(tiempoDinamico);
    }
    // The next choice runs a fresh light from where this one stopped.
    coroutineLedDoblar = SorteoVisualDoblado();
    LuzDetenida();
}

// --- help-lamp run of a main play ----------------------------------------------------------------------

void MayorMenor::IniciarRecorridoAyuda() {
    auto* lamps = managementGame ? managementGame->animacion.Get() : nullptr;
    if (lamps && lamps->valiPanelAyuda) {
        countAyuda = lamps->latestCount;
        lamps->valiPanelAyuda = false;
    }
    m_enPausa = false;
    if (!corrutinaAyuda.valid()) corrutinaAyuda = RecorridoAyuda();
    StartRoutine(corrutinaAyuda);
}

void MayorMenor::LugarParaAyuda() {
    // RecorridoAyuda calls this at the first of eight braking steps, so the position and direction
    // set here decide where the run ends, and the tables depend on that number of steps. Places 0
    // and 3 have one start each; for 1 and 2, d picks the direction.
    const int d = engine::Random::Range(0, 2);
    static constexpr std::int32_t kArriba[4] = {2, 1, 2, 3};
    static constexpr std::int32_t kAbajo[4] = {2, 0, 4, 3};
    if (lugarPara2 < 0 || lugarPara2 > 3) return;
    countAyuda = d == 0 ? kArriba[lugarPara2] : kAbajo[lugarPara2];
    contadorAyuda = lugarPara2 == 0 ? 1 : lugarPara2 == 3 ? 0 : d;
}

void MayorMenor::reiniciarVariablesMayorMenor() {
    acelPanelAyuda = 0;
    desacPanelAyuda = 0;
    tiempoAyuda = 0.25f;
    startDesacAyuda = false;
    if (managementGame) managementGame->startDesacAyuda2 = false;
}

engine::Routine MayorMenor::RecorridoAyuda() {
    while (true) {
        if (!managementGame) co_return;
        auto& lamps = managementGame->figAyudaDoblar;
        const bool frenando = managementGame->startDesacAyuda2;
        // desacPanelAyuda is 0 only at the first braking step, so the lamps are cleared and the
        // run is repositioned once.
        if (frenando && desacPanelAyuda == 0) {
            LucesRebote::Apagar(lamps);
            LugarParaAyuda();
        }
        LucesRebote::Mover(lamps, countAyuda, contadorAyuda);
        if (frenando) {
            ++desacPanelAyuda;
            tiempoAyuda = timeStaticAyuda + 0.07f * static_cast<float>(desacPanelAyuda);
            if (tiempoAyuda > 0.5764f) {
                reiniciarVariablesMayorMenor();
                m_enPausa = true;
                co_await engine::WaitWhile([this] { return m_enPausa; });
                continue;
            }
        } else if (acelPanelAyuda < 7) {
            ++acelPanelAyuda;
            tiempoAyuda = 0.25f - 0.035f * static_cast<float>(acelPanelAyuda);
        } else {
            tiempoAyuda = timeStaticAyuda;
        }
        co_await engine::WaitForSeconds(tiempoAyuda);
    }
}

}  // namespace karuvel

// The attract show: board patterns, the two bounces, the LED and bet-display blink and the bonus-pot
// marquee. The win animations are in animacionInicial_Ganar.cpp.

#include "machine/animacionInicial.h"

#include "machine/Bono_Cocos.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

namespace karuvel {

// InvokeRepeating and CancelInvoke refer to timers by text, so each name here must match the one
// used in those calls.
animacionInicial::animacionInicial() {
    Bind("Bucle_infinito", &animacionInicial::Bucle_infinito);
    Bind("JuegoLucesAleatorio", &animacionInicial::JuegoLucesAleatorio);
    Bind("JuegosLucesEstatico", &animacionInicial::JuegosLucesEstatico);
    Bind("led", &animacionInicial::led);
}

// Fills only the references that are still unset, so whatever the scene wired is kept. Without an
// object called scripts_y_otros, the first two stay as they are.
void animacionInicial::Awake() {
    if (engine::GameObject* scripts = engine::Find("scripts_y_otros")) {
        if (!ref_club_Veralto) ref_club_Veralto = scripts->GetComponent<Club_veralto>();
        if (!ref_monedero) ref_monedero = scripts->GetComponent<Monedero_class>();
    }
    // The game parts sit beside this component; the scene may wire others.
    engine::GameObject* propio = gameObject();
    if (!refCreditoPremio) refCreditoPremio = propio->GetComponent<creditoPremio>();
    if (!refBono_Cocos) refBono_Cocos = propio->GetComponent<Bono_Cocos>();
    if (!refBono) refBono = propio->GetComponent<bono>();
    if (!refMayorMenor) refMayorMenor = propio->GetComponent<MayorMenor>();
    if (!ref_multiplicador) ref_multiplicador = propio->GetComponent<multiplicador>();
}

void animacionInicial::Start() {
    // The pattern routines are only created here; delayLucesAleatorio replaces them and starts the
    // one it picks.
    jl2 = jl_paneles2();
    jl3 = jl_paneles3();
    jl4 = jl_paneles4();
    inicio();
    animaAyudaCorrutina = AnimacionPanelAyuda();
    ganarLedCorrutina = GanarLed();
    ganarLedAbajoCorrutina = GanarLedAbajo();
    // The marquee goes through StartRoutine at once and has its own handle, which pararAnimacion
    // does not stop.
    girarContornoPozoBonus = StartRoutine(LucesGirando(contornoPozoBonus));
}

// --- lamps -----------------------------------------------------------------------------------------

void animacionInicial::Panel(int indice, bool encendido) const {
    Management_game* juego = refmanagement_game.Get();
    // Checks against the real length of the lamp list, so sweeps over kPaneles tolerate a shorter
    // list or an empty slot.
    if (!juego || indice < 0 || indice >= static_cast<int>(juego->figuras_frutas.size())) return;
    if (engine::GameObject* lampara = juego->figuras_frutas[static_cast<std::size_t>(indice)].Get())
        lampara->SetActive(encendido);
}

void animacionInicial::TodosPanelesApagados() const {
    for (int n = 0; n < Management_game::kPaneles; ++n) Panel(n, false);
}

void animacionInicial::DisplaysApuestas(std::int32_t numero, Estado estado) const {
    multiplicador* panel = ref_multiplicador.Get();
    if (!panel) return;
    for (Figuras figura : multiplicador::figuras) panel->SetNumberDigital(numero, figura, estado);
}

// Moves one lit lamp up to tope and back, one step per call, with all progress held in the
// caller's posicion and direccion. Going up, posicion is the next lamp to light; going down, it is
// the lamp now lit. With tope 3 the lit lamps run 0, 1, 2, 3, 2, 1, 0, 1, so neither end is shown
// twice in a row.
void animacionInicial::Rebote(const Lamparas& lamparas, std::int32_t& posicion, std::int32_t& direccion,
                              std::int32_t tope) {
    // A missing lamp is skipped while the position still advances, so the rhythm holds.
    auto poner = [&](std::int32_t n, bool encendida) {
        if (n >= 0 && n < static_cast<std::int32_t>(lamparas.size()) && lamparas[static_cast<std::size_t>(n)])
            lamparas[static_cast<std::size_t>(n)]->SetActive(encendida);
    };
    if (direccion == 0 && posicion <= tope) {
        poner(posicion, true);
        if (posicion > 0) poner(posicion - 1, false);
        ++posicion;
        return;
    }
    // At the top posicion is tope + 1, so this first decrement makes it name the lit lamp: 4
    // becomes 3, then lamp 2 goes on and lamp 3 off.
    --posicion;
    direccion = 1;
    if (posicion > 0) {
        poner(posicion - 1, true);
        poner(posicion, false);
    } else {
        // Lamp 0 is lit at this point. Lamp 1 takes over and the climb goes on from 2.
        poner(1, true);
        poner(0, false);
        posicion = 2;
        direccion = 0;
    }
}

// --- start and stop --------------------------------------------------------------------------------

void animacionInicial::inicio() {
    // A start while the show runs would otherwise double every timer.
    for (const char* timer : kTimers) CancelInvoke(timer);
    valiPanelAyuda = true;
    TodosPanelesApagados();
    // Picks a board pattern after 0.1 s and a new one every 60 s, while the two timers below run
    // independently of that choice.
    InvokeRepeating("Bucle_infinito", 0.1f, 60.0f);
    delayLucesEstatico(0.08f);
    delayLucesled(0.15f);
}

void animacionInicial::DetenerPatrones() {
    // The list holds pointers so that Stop acts on the members themselves and not on copies.
    for (engine::Routine* r : {&jl2, &jl3, &jl4})
        if (r->valid()) r->Stop();
}

void animacionInicial::pararAnimacion() {
    // Puts the fill pattern back at its first filling step. The bounce position j is only recorded
    // in latestCount and keeps its value here.
    active = true;
    i = 0;
    inc_dec_active = 0;
    desc = 23;
    count_active = 0;
    latestCount = j;
    for (const char* timer : kTimers) CancelInvoke(timer);
    DetenerPatrones();
    // Must follow the cancelling of the timers, since a later led tick would write 30 over this 0.
    DisplaysApuestas(0, Estado::Encendido);
    // Called last, once the timers and board patterns have been told to stop, so they don't
    // compete with the lamps it sets.
    if (refmanagement_game) refmanagement_game->postAnimacion();
}

// --- the board patterns ----------------------------------------------------------------------------

void animacionInicial::Bucle_infinito() { delayLucesAleatorio(0.05f, engine::Random::Range(0, 4)); }

void animacionInicial::delayLucesAleatorio(float valor, std::int32_t animacionAleatoria) {
    // The earlier pattern must end first, or two patterns would drive the same panel lamps. The
    // routines are then made anew, so each begins at its own starting panels, whereas the fill
    // continues from the i and active it had.
    CancelInvoke("JuegoLucesAleatorio");
    DetenerPatrones();
    jl2 = jl_paneles2();
    jl3 = jl_paneles3();
    jl4 = jl_paneles4();
    switch (animacionAleatoria) {
        case 0:
            InvokeRepeating("JuegoLucesAleatorio", 0.3f, valor);
            break;
        case 1:
            TodosPanelesApagados();
            StartRoutine(jl2);
            break;
        case 2:
            TodosPanelesApagados();
            StartRoutine(jl3);
            break;
        case 3:
            TodosPanelesApagados();
            StartRoutine(jl4);
            break;
        default:
            // The previous pattern has already been stopped, so an unknown number leaves the board
            // without one until the next choice.
            engine::LogWarning("animacionInicial: no board pattern {}", animacionAleatoria);
            break;
    }
}

void animacionInicial::delayLucesEstatico(float valor) { InvokeRepeating("JuegosLucesEstatico", 0.3f, valor); }

void animacionInicial::delayLucesled(float valor) { InvokeRepeating("led", 0.3f, valor); }

void animacionInicial::JuegoLucesAleatorio() { jl_paneles1(); }

// Fills the ring from panels 15 and 14 outwards along the order table, then empties it back.
void animacionInicial::jl_paneles1() {
    constexpr std::int32_t kUltimo = Management_game::kPaneles - 1;
    // Keeps i + 1 at 23 or below for the table reads that follow.
    if (i >= kUltimo) return;
    if (active) {
        // Neighbouring steps overlap by one entry: i = 0 lights entries 0 and 1, i = 1 lights 1
        // and 2. So 23 calls cover all 24 panels, about 1.15 s at the 0.05 s period.
        count_active = i;
        inc_dec_active = i + 1;
        Panel(c[static_cast<std::size_t>(i)], true);
        Panel(c[static_cast<std::size_t>(i + 1)], true);
    } else {
        count_active = desc;
        inc_dec_active = desc - 1;
        Panel(c[static_cast<std::size_t>(desc)], false);
        Panel(c[static_cast<std::size_t>(desc - 1)], false);
        --desc;
    }
    ++i;
    // After step 22 the direction flips. Emptying counts desc down from 23, which is why it is
    // restored before the next filling.
    if (i > kUltimo - 1) {
        i = 0;
        if (active) {
            active = false;
        } else {
            desc = kUltimo;
            active = true;
        }
    }
}

// posicion is the next panel to light and the one before it goes dark. From 23 it becomes 24, and
// the next call darkens 23, lights 0 and continues at 1, closing the ring.
void animacionInicial::SubirLuz(std::int32_t& posicion) const {
    if (posicion < Management_game::kPaneles) {
        Panel(posicion, true);
        Panel(posicion - 1, false);
        ++posicion;
    } else {
        Panel(Management_game::kPaneles - 1, false);
        Panel(0, true);
        posicion = 1;
    }
}

// Has no end of its own and runs until DetenerPatrones stops it. One lap takes 24 steps of 0.08 s,
// about 1.9 s.
engine::Routine animacionInicial::jl_paneles2() {
    std::int32_t sube = 15;
    while (true) {
        co_await engine::WaitForSeconds(0.08f);
        SubirLuz(sube);
    }
}

engine::Routine animacionInicial::jl_paneles3() {
    std::int32_t sube = 15;
    // Both lights start on panel 15 and part in opposite directions, meeting after 12 steps on
    // panel 3 and after 12 more on 15 again.
    std::int32_t baja = 15;
    while (true) {
        co_await engine::WaitForSeconds(0.05f);
        SubirLuz(sube);
        if (baja >= 0) {
            Panel(baja, true);
            Panel(baja + 1, false);
            --baja;
        } else {
            // The downward wrap mirrors SubirLuz: panel 0 goes dark, 23 lights and 22 is next.
            Panel(0, false);
            Panel(Management_game::kPaneles - 1, true);
            baja = Management_game::kPaneles - 2;
        }
    }
}

engine::Routine animacionInicial::jl_paneles4() {
    std::int32_t primera = 15;
    // Panels 15 and 3 are half a ring apart, and both lights advance one panel per step, so they
    // never meet.
    std::int32_t segunda = 3;
    while (true) {
        co_await engine::WaitForSeconds(0.05f);
        SubirLuz(primera);
        SubirLuz(segunda);
    }
}

// --- bounces, LEDs and bet displays ---------------------------------------------------------------

void animacionInicial::JuegosLucesEstatico() {
    // Both bounces share this tick but keep separate positions and directions, because one runs
    // over lamps 0 to 3 and the other over 0 to 4.
    jl_menorMayor();
    jl_cocos();
}

void animacionInicial::jl_menorMayor() {
    if (refmanagement_game) Rebote(refmanagement_game->figAyudaDoblar, j, contador, 3);
}

void animacionInicial::jl_cocos() {
    if (refmanagement_game) Rebote(refmanagement_game->cocoArray, k, contador1, 4);
}

void animacionInicial::led() {
    // State 0 only uses up the first tick. After that, state 1 applies the lamp state and state 2
    // flips it for the next turn, so at the 0.15 s period the lamps change every 0.3 s.
    switch (l) {
        case 0:
            l = 1;
            break;
        case 1: {
            DigitalNumber();
            if (Management_game* juego = refmanagement_game.Get()) {
                for (const Lamparas* grupo : {&juego->ledsGrupoA, &juego->ledsGrupoB})
                    for (std::size_t n = 0; n < 3 && n < grupo->size(); ++n)
                        if ((*grupo)[n]) (*grupo)[n]->SetActive(activar);
            }
            if (karuvel) karuvel->SetActive(activar);
            l = 2;
            break;
        }
        default:
            activar = !activar;
            l = 1;
            break;
    }
}

void animacionInicial::DigitalNumber() {
    // Alternates by its own flag m, apart from activar; the number stays 30 and only its lit state
    // changes.
    if (m == 0) {
        DisplaysApuestas(30, Estado::Encendido);
        m = 1;
    } else {
        DisplaysApuestas(30, Estado::Apagado);
        m = 0;
    }
}

// The list is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait. Later changes to the caller's list therefore don't reach it.
engine::Routine animacionInicial::LucesGirando(Lamparas lucesArray) {
    bool estado = true;
    while (true) {
        // Even and odd lamps swap every 0.25 s, even ones lit first. An empty slot still counts in
        // n, so the alternation of the others is unaffected.
        co_await engine::WaitForSeconds(0.25f);
        for (std::size_t n = 0; n < lucesArray.size(); ++n)
            if (lucesArray[n]) lucesArray[n]->SetActive(n % 2 == 0 ? estado : !estado);
        estado = !estado;
    }
}

}  // namespace karuvel

// The coconut bonus: the award of one explosion, the start of the bonus, the normal run and the ends of
// the runs. The train and the random run are in Bono_Cocos_Recorridos.cpp.

#include "machine/Bono_Cocos.h"

#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/Sonidos.h"
#include "machine/ValorPaneles.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

#include <algorithm>
#include <limits>

namespace karuvel {
namespace {

using sonidos::Callar;
using sonidos::Sonar;
using sonidos::SonarEn;

// Keeps the prize of the coconut bonus and moves the light of its back-and-forth run. Coco_Explota
// schedules a run by name. The run brings the light to the drawn panels and calls explota_switch,
// which adds an amount to one symbol's counter, rebuilds explota_premio and hands the sum to the
// credit object. After the last explosion FinDeRun reads that sum and takes the win path, with a
// delayed panel animation, or the loss path, which resets the bonus. Routines, counters and flags
// are members that outlive a play, so a new run relies on ResetAllValues having cleared them.
std::int32_t Monto(const Management_game& juego, std::size_t i) {
    return i < juego.montosPremios.size() ? juego.montosPremios[i] : 0;
}

}  // namespace

// Invoke, InvokeRepeating, IsInvoking and CancelInvoke name their methods by string, so each name
// passed to them in this class needs a binding here with exactly the same spelling.
Bono_Cocos::Bono_Cocos() {
    Bind("explota_normal", &Bono_Cocos::explota_normal);
    Bind("explota_tren", &Bono_Cocos::explota_tren);
    Bind("explota_aleatorio", &Bono_Cocos::explota_aleatorio);
    Bind("animacionExplota", &Bono_Cocos::animacionExplota);
    Bind("habilitarBoton_gana", &Bono_Cocos::habilitarBoton_gana);
    Bind("habilitarBoton_pierde", &Bono_Cocos::habilitarBoton_pierde);
    Bind("reiniciarJuego", &Bono_Cocos::reiniciarJuego);
    Bind("trenPremio1", &Bono_Cocos::trenPremio1);
    Bind("trenPremio2", &Bono_Cocos::trenPremio2);
    Bind("trenPremio3", &Bono_Cocos::trenPremio3);
}

// The brake table is indexed by the first drawn panel and fits a brake of nine steps at the
// default time_static. Panel 0 gives 17: braking from count 17 passes 24, wraps to 1 on the ninth
// step, and PanelTren(1, 1) then puts the head on panel 0.
void Bono_Cocos::Start() {
    if (auto* scripts = engine::Find("scripts_y_otros")) {
        // A reference that is already set is kept; the lookup only fills an empty one.
        if (!club) club = scripts->GetComponent<Club_veralto>();
        if (!monedero) monedero = scripts->GetComponent<Monedero_class>();
    }
    // The light position from which the train may begin to brake, by its first drawn panel.
    array_rebotetren = {17, 18, 19, 20, 21, 22, 23, 24, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 12, 13, 14, 15, 16};
    explota_premio.clear();
    condicion_Ex1 = 1;
    way = 1;
    // Each run's routine is made once; a run stopped at its end goes on from its next step when the
    // next run of its kind starts it.
    m_rutinaNormal = explota_1();
    m_rutinaTren = explota_2();
    m_rutinaAleatoria = ExplotaT3();
}

// --- panels ---------------------------------------------------------------------------------------------

void Bono_Cocos::Encender(int panel, bool encendido) {
    auto* juego = managementGame.Get();
    // Indexes outside the board are ignored, so callers may pass a neighbour such as panel - 1
    // without testing for the edge.
    if (!juego || panel < 0 || panel >= static_cast<int>(juego->figuras_frutas.size())) return;
    if (auto* lamp = juego->figuras_frutas[static_cast<std::size_t>(panel)].Get()) lamp->SetActive(encendido);
}

void Bono_Cocos::ApagarMenos(int panel) {
    for (int p = 0; p < Management_game::kPaneles; ++p) Encender(p, p == panel);
}

// The remainder wraps the board: with 24 panels, a coconut on 23 starts the run on panel 0.
// Without a play controller the result is panel 1.
int Bono_Cocos::PanelInicio() const {
    const int parada = managementGame ? managementGame->ultimoCoco : 0;
    return (parada + 1) % Management_game::kPaneles;
}

// The coconut panel and, once something has exploded, the first three exploded panels stay lit.
void Bono_Cocos::MantenerEncendidos() {
    // The movement steps darken the panel behind the light whatever it is, so this has to run
    // after that, or a coconut or exploded panel would go dark as the light leaves it.
    if (managementGame) Encender(managementGame->ultimoCoco, true);
    if (contadorExplota == 0) return;
    for (std::size_t i = 0; i < guardar_posiciones.size() && i < 3; ++i) Encender(guardar_posiciones[i], true);
}

// --- the award of an explosion ----------------------------------------------------------------------------

void Bono_Cocos::explota_switch(int k, std::int32_t m) {
    auto* juego = managementGame.Get();
    // Each kind does its own lighting and sets nArray, the panel whose counter is credited below.
    // Any other value, such as the 0 that PremioTren passes, goes straight to the crediting with
    // the nArray its caller has set.
    switch (k) {
        case 1:
            Sonar(sonido_expl1_caida);
            Encender(ultimoCount, true);
            nArray = ultimoCount;
            // explota_1 has already raised contadorExplota, so the first explosion arrives here as
            // 1 and goes to the first slot. animacionExplota later pairs these slots with
            // premio_explotaA to premio_explotaC.
            if (contadorExplota == 1) ultimoCount1 = countSecundario2;
            else if (contadorExplota == 2) ultimoCount2 = countSecundario2;
            else if (contadorExplota == 3) ultimoCount3 = countSecundario2;
            guardar_posiciones.push_back(countSecundario2);
            break;
        case 2:
            // Nothing is credited yet: the first call, after 0.4 s, darkens the first car's panel
            // and the second, after 0.8 s, pays it.
            InvokeRepeating("trenPremio1", 0.4f, 0.4f);
            break;
        case 3: {
            if (juego) Sonar(juego->sonidoRM_explota);
            // contadorExplota2 counts this explosion already, so the first one uses index 0.
            const int i = contadorExplota2 - 1;
            if (i >= 0 && i < 3) {
                panel_elige_n[static_cast<std::size_t>(i)] = panel_elige;
                flagActive[static_cast<std::size_t>(i)] = true;
            }
            // The same counter, now without the minus one, is the index of the next draw: after
            // explosion 1 the light heads for entry 1, after explosion 2 for entry 2, and the
            // third has no successor.
            if (contadorExplota2 >= 1 && contadorExplota2 < 3)
                AleatorioPanel = posicionesSorteadasJExpl[static_cast<std::size_t>(contadorExplota2)];
            // The amount is the exploded panel's own.
            nArray = panel_elige;
            Encender(panel_elige, true);
            break;
        }
        case 4:
            if (juego) {
                // count is the lit panel plus one, so the stop panel is count - 1. It is read
                // before the bounce run is started.
                nArray = juego->count - 1;
                juego->startCorrutinaExplota();
            }
            break;
        default:
            break;
    }
    // Kind 2 has only scheduled the cars and leaves here. PremioTren cancels its own repeat before
    // it calls back with kind 0 and starts the next car's repeat afterwards, which is what lets
    // each car's award pass this test.
    if (IsInvoking("trenPremio1") || IsInvoking("trenPremio2") || IsInvoking("trenPremio3")) return;

    RehacerPremios();
    std::int32_t* contador = Contador(nArray);
    // A train car may stand on a coconut or the bonus panel, which keep no counter: its amount is the
    // drawn panel's, so it goes to that panel's counter rather than being lost.
    if (!contador && m != 0 && m_panelSorteado >= 0) contador = Contador(m_panelSorteado);
    // The addition is done in 64 bits and then limited to 0 up to the 32-bit maximum, so a large
    // amount stops at the limit instead of wrapping to a negative prize.
    if (contador) {
        *contador = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(*contador) + m, 0,
                                                                       std::numeric_limits<std::int32_t>::max()));
        // This is the counter's new total, not the amount just added: 50 added to a counter at 100
        // gives 150. With no counter, premioGanado2 keeps its old value, which is why the runs
        // zero it between explosions.
        premioGanado2 = *contador;
        // explota_premio holds copies of the counters, so it must be rebuilt after the change or
        // the sum below would miss this explosion.
        RehacerPremios();
    }
    if (refCreditoPremio) {
        const auto suma = std::clamp<std::int64_t>(SumaPremios(), 0, std::numeric_limits<std::int32_t>::max());
        refCreditoPremio->premioGanado = static_cast<std::int32_t>(suma);
        refCreditoPremio->Premio();
    }
}

// The sum covers the last snapshot taken by RehacerPremios, not the live counters. It is 64 bits
// wide because several counters near the 32-bit limit would overflow a narrower total; callers cap
// it.
std::int64_t Bono_Cocos::SumaPremios() const {
    std::int64_t suma = 0;
    for (auto v : explota_premio) suma += v;
    return suma;
}

// The two pot amounts are read afresh from the bono object at each rebuild and count as 0 when it
// is absent.
void Bono_Cocos::RehacerPremios() {
    std::int32_t sub = 0, subAzul = 0;
    if (managementGame && managementGame->refBono) {
        sub = managementGame->refBono->subContenedor;
        subAzul = managementGame->refBono->subContenedorAzul;
    }
    explota_premio = {cerezaDn,    pinaDn,     limonDn,    manzanaDn,    peraDn,    uvaDn,
                      sandiaDn,    pinaSmall,  limonSmall, manzanaSmall, peraSmall, uvaSmall,
                      sandiaSmall, karuvel100, karuvel50,  sub,          subAzul};
}

// The symbol comes from the ValorPaneles on the lamp's parent: the label selects the group and,
// for C and G, the name selects the fruit. Label C with name uva gives uvaSmall, label G gives
// uvaDn. The result points into this object, and is null for a bad index, a missing object or an
// unknown label or name.
std::int32_t* Bono_Cocos::Contador(int panel) {
    if (!managementGame || panel < 0 || panel >= static_cast<int>(managementGame->figuras_frutas.size()))
        return nullptr;
    auto* lamp = managementGame->figuras_frutas[static_cast<std::size_t>(panel)].Get();
    auto* padre = lamp ? lamp->parent() : nullptr;
    auto* valor = padre ? padre->GetComponent<ValorPaneles>() : nullptr;
    if (!valor) return nullptr;
    const auto& e = valor->etiqueta;
    const auto& n = valor->nombre;
    if (e == "GC") return &cerezaDn;
    if (e == "KAR1") return &karuvel50;
    if (e == "KAR2") return &karuvel100;
    if (e != "C" && e != "G") return nullptr;
    const bool chica = e == "C";
    if (n == "pina") return chica ? &pinaSmall : &pinaDn;
    if (n == "limon") return chica ? &limonSmall : &limonDn;
    if (n == "manzana") return chica ? &manzanaSmall : &manzanaDn;
    if (n == "pera") return chica ? &peraSmall : &peraDn;
    if (n == "uva") return chica ? &uvaSmall : &uvaDn;
    if (n == "sandia") return chica ? &sandiaSmall : &sandiaDn;
    return nullptr;
}

// --- the start of the bonus -------------------------------------------------------------------------------

void Bono_Cocos::Coco_Explota() {
    if (auto* juego = managementGame.Get(); juego && juego->animacion) {
        auto* animacion = juego->animacion.Get();
        animacion->StartRoutine(animacion->ParpadeoCocosActivos());
        animacion->animacionCocos2();
    }
    Sonar(tren_inicia_sonido);
    static constexpr const char* kRuns[3] = {"explota_normal", "explota_tren", "explota_aleatorio"};
    const char* run = kRuns[0];
    if (randomTipo >= 0 && randomTipo <= 2) {
        run = kRuns[randomTipo];
    } else {
        // A kind the machine does not know plays the normal run: refusing it would fail the play's
        // recovery the same way every time.
        engine::LogWarning("Bono_Cocos: unknown run kind {}, playing the normal run", randomTipo);
    }
    // The kind is fixed now, not when the delay ends: a change of randomTipo during these three
    // seconds does not alter the run.
    Invoke(run, 3.0f);
}

// --- the normal run ---------------------------------------------------------------------------------------

void Bono_Cocos::explota_normal() {
    auto* juego = managementGame.Get();
    if (!juego) return;
    ApagarMenos(juego->ultimoCoco);
    explNormal = true;
    juego->count = PanelInicio();
    // With condicion_Ex1 at 1, countSecundario2 starts one above count, so after a downward step
    // it names the lit panel and count the next one. Coconut on 4: they start at 6 and 5, and the
    // first step lights 5 and leaves them at 5 and 4.
    countSecundario2 = condicion_Ex1 + juego->count;
    RandomExplota = posicionesSorteadasJExpl[0];
    Sonar(sonido_expl1_caida);
    StartRoutine(m_rutinaNormal);
}

// Each pass moves the light one step and then compares countSecundario2 with the current target,
// so an explosion can only come after a step. A repeated draw therefore sends the light on until
// it comes round to that panel again.
engine::Routine Bono_Cocos::explota_1() {
    while (true) {
        co_await engine::WaitForSeconds(tiempo1);
        auto* juego = managementGame.Get();
        if (!juego) continue;
        Movimiento(way);
        if (countSecundario2 != RandomExplota) continue;

        Callar(sonido_expl1_caida);
        juego->count = countSecundario2;
        Sonar(juego->sonidoRM_explota);
        // Both flags mark the next step as the one that leaves an exploded panel; Movimiento
        // clears them there.
        validacionA = validacionB = true;
        // The light turns round at each explosion. With way starting at 1, it goes down to the
        // first panel, up to the second and down to the third.
        if (way == 1) {
            way = 0;
            if (countSecundario2 != 23) Encender(countSecundario2 + 1, false);
        } else {
            way = 1;
            // The panel is dark only for a moment: explota_switch lights it again through
            // ultimoCount.
            Encender(countSecundario2, false);
        }
        // This comes before explota_switch, which files the panel by the raised number, while the
        // amount uses that number minus one: the second explosion has number 2 and amount index 1.
        ++contadorExplota;
        ultimoCount = countSecundario2;
        cont_condicion = way;
        explota_switch(1, Monto(*juego, static_cast<std::size_t>(contadorExplota - 1)));
        if (contadorExplota < 3) RandomExplota = posicionesSorteadasJExpl[static_cast<std::size_t>(contadorExplota)];
        std::int32_t* totales[3] = {&premio_explotaA, &premio_explotaB, &premio_explotaC};
        if (contadorExplota <= 3) *totales[contadorExplota - 1] = premioGanado2;
        // A panel without a counter does not write premioGanado2, so without this it would take
        // over the previous explosion's total.
        premioGanado2 = 0;
        if (contadorExplota < 3) continue;

        Callar(sonido_expl1_caida);
        if (juego->animacion) juego->animacion->vali1 = true;
        // The routine stops itself but the body runs on to the end of this pass; the loop then
        // waits at its first line until explota_normal starts it again.
        m_rutinaNormal.Stop();
        Management_game::isRun = false;
        // A third explosion on panel 0 leaves count at 0; it becomes 2, so count is positive when
        // the run ends.
        if (juego->count <= 0) juego->count += 2;
        FinDeRun(0.5f, 0.7f, false);
    }
}

// Moves count and countSecundario2 together by one panel, lights the new panel and darkens the one
// behind. Direction 0 goes up and any other value goes down. Passing either end of the board takes
// a step of its own, which sets both values anew.
void Bono_Cocos::Movimiento(std::int32_t direccion) {
    auto* juego = managementGame.Get();
    if (!juego) return;
    std::int32_t& c = juego->count;
    std::int32_t& s = countSecundario2;
    juego->sonidoPorPanel();
    const bool tras = validacionA && validacionB;
    if (direccion == 0) {
        // Count 24 means that panel 23 was the last one lit. This step lights 0 and sets count to
        // 1 and countSecundario2 to 0; if 23 had exploded, the next step lights it again through
        // MantenerEncendidos.
        if (c > 23) {
            c = 1;
            s = 0;
            Encender(0, true);
            if (contadorExplota > 0) Encender(23, false);
            return;
        }
        if (!tras) Encender(c, true);
        else {
            // The first step after an explosion only moves the counts off the exploded panel.
            // After an explosion on 10, going up, count goes from 10 to 11 and the following step
            // lights 11.
            validacionA = validacionB = false;
            if (c != 0 && c != 1) Encender(c - 1, true);
        }
        if (c > 0) {
            Encender(c - 1, false);
            MantenerEncendidos();
        }
        ++c;
        ++s;
    } else {
        // Count -1 means that panel 0 was the last one lit, so the light goes on at 23 with 22 as
        // the next panel.
        if (c < 0) {
            s = 23;
            c = 22;
            Encender(0, contadorExplota >= 3 && ultimoCount3 == 0);
            Encender(23, true);
            return;
        }
        if (!tras) Encender(c, true);
        else {
            validacionA = validacionB = false;
            if (c < 23) Encender(c + 1, true);
        }
        if (c < 23) {
            Encender(c + 1, false);
            MantenerEncendidos();
        }
        --c;
        --s;
    }
}

// --- the ends of the runs -----------------------------------------------------------------------------

void Bono_Cocos::FinDeRun(float sonidoGana, float sonidoPierde, bool ganaConBote) {
    auto* juego = managementGame.Get();
    auto* cp = refCreditoPremio.Get();
    // Without the controller or the credit object the run ends as neither win nor loss, and the
    // pot flags stay set.
    if (!juego || !cp) return;
    bono* pots = juego->refBono.Get();
    // Read before the two flags are cleared below, since the win test still needs them.
    const bool bote = juego->validacionBonoAzul || (pots && pots->completoVerde2);
    const std::int64_t suma = SumaPremios();
    // The pot flags belong to this play: a later run that pays nothing is a loss.
    juego->validacionBonoAzul = false;
    if (pots) pots->completoVerde2 = false;

    // Only the random run passes ganaConBote as true. A win by the pot alone, with a sum of 0,
    // skips the sound and the animation but still enables the button and stores the play.
    if (suma > 0 || (ganaConBote && bote)) {
        cp->credito_despues =
            static_cast<std::int32_t>(std::min<std::int64_t>(suma, std::numeric_limits<std::int32_t>::max()));
        juego->ultimoCredito = cp->creditoVirtual;
        juego->ultimoGanado = cp->premioGanado;
        if (suma > 0) {
            SonarEn(juego->sonidoGana, sonidoGana);
            Invoke("animacionExplota", 0.15f);
        }
        Invoke("habilitarBoton_gana", 1.5f);
        juego->Guardar_Jugada();
        juego->Juego_Bucleado();
        return;
    }

    // The play is stored before the bets and counters are reset further down.
    juego->Guardar_Jugada();
    SonarEn(juego->pierdeSound, sonidoPierde);
    juego->Parar_animacion_panel();
    juego->validacionCocos = false;
    if (monedero) monedero->Evento_btn_monedero(2);
    if (club) club->Evento_btn_club_c(2);
    // A lost bonus ends the play as a plain loss does, with or without credit left.
    Management_game::isFinished = true;
    // Tested before VariablesApuestas touches the bets. reiniciarJuego checks the credit again
    // when it runs, so credit that arrives within the two seconds cancels the restart.
    if (juego->CreditoApuestas() == 0) Invoke("reiniciarJuego", 2.0f);
    Invoke("habilitarBoton_pierde", 1.5f);
    if (juego->animacion) juego->animacion->pararAnimacion();
    juego->VariablesApuestas();
    juego->reiniciarVariablesPerder();
    ResetAllValues();
    juego->Juego_Bucleado();
}

// Runs 0.15 s after a win and builds its panel list from the run's totals and positions, so these
// must not be reset before then.
void Bono_Cocos::animacionExplota() {
    auto* juego = managementGame.Get();
    if (!juego) return;
    auto* animacion = juego->animacion.Get();
    std::vector<int> paneles;
    if (explTren) {
        // The cars stand directly behind count: with count at 10 they are on panels 9, 8 and 7. A
        // car that paid nothing is left out.
        const std::int32_t totales[3] = {premTren1, premTren2, premTren3};
        for (int k = 0; k < 3; ++k)
            if (totales[k] > 0) paneles.push_back(PanelTren(juego->count, k + 1));
    } else if (explAleatorio) {
        for (std::size_t k = 0; k < 3; ++k)
            if (prem_aleatorio[k] > 0) paneles.push_back(panel_elige_n[k]);
    } else {
        const std::int32_t totales[3] = {premio_explotaA, premio_explotaB, premio_explotaC};
        const std::int32_t exploded[3] = {ultimoCount1, ultimoCount2, ultimoCount3};
        bool* marcas[3] = {nullptr, nullptr, nullptr};
        if (animacion) marcas[0] = &animacion->vali1, marcas[1] = &animacion->vali2, marcas[2] = &animacion->vali3;
        for (int k = 0; k < 3; ++k) {
            if (totales[k] <= 0) continue;
            paneles.push_back(exploded[k]);
            if (marcas[k]) *marcas[k] = true;
        }
    }
    auto* mayorMenor = juego->mayorMenor.Get();
    if (animacion && !(mayorMenor && mayorMenor->ledAnimacionOf)) animacion->ledAnimacion(Estado::Encendido);
    if (!(mayorMenor && mayorMenor->isEnabledSecondGame)) juego->arrayNumeroDigital();
    if (animacion) {
        // The routines are kept in a shared list so that pararAnimacionDelay can stop them later.
        Management_game::figura_animaciones = animacion->Animaciones_Panel(paneles);
        for (auto& rutina : Management_game::figura_animaciones) animacion->StartRoutine(rutina);
    }
    if (!paneles.empty()) juego->coroutineEstado = true;
    if (refCreditoPremio) juego->ultimoCredito = refCreditoPremio->creditoVirtual;
    juego->ultimoGanado =
        static_cast<std::int32_t>(std::min<std::int64_t>(SumaPremios(), std::numeric_limits<std::int32_t>::max()));
    if (mayorMenor) mayorMenor->CountWinDoblar(mayorMenor->vecesGanado, 6);
}

// Invoke runs the methods bound to this component, so this one only passes the delayed call on to
// the play controller.
void Bono_Cocos::habilitarBoton_gana() {
    if (managementGame) managementGame->habilitarBoton_gana();
}

void Bono_Cocos::habilitarBoton_pierde() {
    if (managementGame) managementGame->habilitarBoton_pierde();
}

void Bono_Cocos::reiniciarJuego() {
    auto* juego = managementGame.Get();
    // Runs two seconds after the loss and does nothing if there is credit by then.
    if (!juego || !refCreditoPremio || refCreditoPremio->creditoVirtual != 0) return;
    if (juego->animacion) juego->animacion->vali2 = juego->animacion->vali3 = false;
    if (juego->refMultiplicador) juego->refMultiplicador->isActive = false;
    ResetAllValues();
    for (int p = 0; p <= 22; ++p) Encender(p, false);
    juego->perderReiniciar();
}

void Bono_Cocos::ResetAllValues() {
    auto* juego = managementGame.Get();
    // The pots are zeroed together with the counters; otherwise the next RehacerPremios would copy
    // the old pot amounts back into the prize.
    if (juego && juego->refBono) {
        juego->refBono->subContenedor = 0;
        juego->refBono->subContenedorAzul = 0;
    }
    flagActive.fill(false);
    flagStopCor = true;
    panel_elige = 0;
    panel_elige_n.fill(0);
    // The entries become 0 but the vector keeps its length, so SumaPremios gives 0 from here on.
    std::fill(explota_premio.begin(), explota_premio.end(), 0);
    way = 1;
    condicion_Ex1 = 1;
    contadorExplota = contadorExplota2 = count_function = acel_count = desac_count = 0;
    for (auto* c : {&cerezaDn, &pinaDn, &limonDn, &manzanaDn, &peraDn, &uvaDn, &sandiaDn, &pinaSmall, &limonSmall,
                    &manzanaSmall, &peraSmall, &uvaSmall, &sandiaSmall, &karuvel100, &karuvel50})
        *c = 0;
    // PremioTren acts on its first and second call for each car and cancels its repeat only on the
    // second. A count left at 2 would make every later call return early, and the repeat would
    // never end.
    y = w = z = 0;
    premTren1 = premTren2 = premTren3 = 0;
    premioGanado2 = 0;
    premio_explotaA = premio_explotaB = premio_explotaC = 0;
    validacionA = validacionB = false;
    prem_aleatorio.fill(0);
    countSecundario = countSecundario2 = 0;
    desacEncendido = false;
    startTrain = 0;
    // The train starts at this delay. Its first seven steps take off 0.0075 s times 0 to 6, 0.1575
    // s in all, which brings 0.4 down to 0.2425 before it changes to time_static.
    time_explota = 0.4f;
    if (juego) {
        juego->startWorm = 1;
        juego->desacBool = false;
        juego->reiniciarVariablesPerder();
    }
    // MantenerEncendidos lights the first three entries, so panels left from an earlier play would
    // be lit in place of the new ones.
    guardar_posiciones.clear();
}

void Bono_Cocos::pararAnimacionDelay() {
    auto* juego = managementGame.Get();
    if (juego) juego->coroutineEstado = false;
    // The blinking routines are stopped before the panels are lit below, so none of them can
    // darken a panel again afterwards.
    for (auto& r : Management_game::figura_animaciones)
        if (r.valid()) r.Stop();
    for (std::int32_t panel : animacionInicial::paneles_animacion) Encender(panel, true);
    animacionInicial::paneles_animacion.clear();
    for (auto& r : Management_game::numeros_digitales)
        if (r.valid()) r.Stop();
    // The shared lists above are stopped and emptied even without a play controller; only the rest
    // needs one.
    if (!juego) return;
    if (auto* animacion = juego->animacion.Get()) {
        animacion->p = 0;
        animacion->ledAnimacion(Estado::Apagado);
    }
    if (juego->mayorMenor)
        for (auto& lamp : juego->mayorMenor->panelDoblar)
            if (lamp) lamp->SetActive(false);
}

}  // namespace karuvel

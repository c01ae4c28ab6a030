// The lamp ring of 24 panels, the multiplier lamps and what the stop panel turns into: a loss, a plain
// win, the Karuvel double, the mystery bounce, or the hand-over to the coconut bonus or the blue pot.

#include "machine/Bono_Cocos.h"
#include "machine/FrutasBtn.h"
#include "machine/LucesRebote.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/TablaPagos.h"
#include "machine/ValorLed.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "server/Servidor_Slim.h"

namespace karuvel {
namespace {

constexpr float kFinFreno = 0.5764f;  // a brake step whose wait exceeds this is the last one

// C++ keeps the sign in a remainder, so the extra 24 is what brings a step below panel 0 back into
// range: Atras(1, 3) is (-2 + 24) % 24 = 22.
int Atras(int panel, int pasos) { return ((panel - pasos) % 24 + 24) % 24; }

void SonarEn(const engine::Ref<engine::audio::AudioSource>& fuente, float segundos) {
    if (fuente) fuente->PlayDelayed(segundos);
}

}  // namespace

void Management_game::sonidoPorPanel() {
    if (sonidoP1) sonidoP1->PlayOneShot(sonidoP1->clip);
}

// Gives the position the light restarts from, not the drawn lamp itself. The table fits exactly
// the seven moves MultiplicadorLed makes after its first brake step; a change to the number of
// brake steps needs a new table. Any draw outside 0 to 2 gives -1, no lamp.
std::int32_t Management_game::LugarParaLedFrutas(std::int32_t sorteo) {
    switch (sorteo) {
        case 0:
            return 2;
        case 1:
            return 3;
        case 2:
            return 0;
        default:
            return -1;
    }
}

// Called once per step with the new head. isOnKaruvel remembers that the last head had the light
// on, so it goes out as the head moves on. Panel 1 lights it only when the Karuvel double was
// drawn.
void Management_game::ActualizarLuzKaruvel(int cabeza) {
    auto* luz = refBono ? refBono->karuvelLuz.Get() : nullptr;
    if (isOnKaruvel) {
        if (luz) luz->SetActive(false);
        isOnKaruvel = false;
    }
    if (TablaPagos::EsCocoOBonus(cabeza) || (cabeza == 1 && resDobladoKaruvel == 1)) {
        if (luz) luz->SetActive(true);
        isOnKaruvel = true;
    }
}

// The board run. The head is panel count - 1; two tail panels follow it until braking, when only the
// head stays lit. It brakes once the reply is settled and three laps are done, when count reaches the
// stop table's entry for the drawn panel, and stops seven steps later on that panel.
engine::Routine Management_game::Recorrer() {
    sonidoPorPanel();
    co_await engine::WaitForSeconds(tempoPaneles);
    while (true) {
        // count is the next panel to light and becomes head + 1 once the step is done. After panel
        // 23 the other branch lights panel 0 and sets count to 1, so the wrap costs no extra step.
        if (count < kPaneles) {
            // The start speeds up over seven steps, from 0.25 s at countPanel2 0 down to 0.04 s at
            // 6, and then runs at the steady tiempo_paneles. A braking step overwrites this value
            // further down.
            tempoPaneles = countPanel2 < 7 ? 0.25f - 0.035f * static_cast<float>(countPanel2) : tiempo_paneles;
            Encender(count, true);
            ActualizarLuzKaruvel(count);
            // startWorm lets the tail grow with the head: the first step lights no tail panel and
            // the second lights one, so panels the run has not passed stay dark. The third panel
            // back is where the full tail ends.
            if (!desacBool) {
                if (startWorm >= 1) Encender(Atras(count, 1), true);
                if (startWorm >= 2) Encender(Atras(count, 2), true);
                Encender(Atras(count, 3), false);
            } else {
                for (int k = 1; k <= 3; ++k) Encender(Atras(count, k), false);
            }
            ++startWorm;
            ++count;
            ++countPanel2;
        } else {
            // Braking leaves only the head: the whole tail goes, also when braking began on panel 23.
            Encender(21, false);
            if (desacBool) {
                Encender(22, false);
                Encender(23, false);
            }
            Encender(0, true);
            ActualizarLuzKaruvel(0);
            count = 1;
            ++countClass;
        }

        const std::int32_t entrada = arrayRandomCount[static_cast<std::size_t>(posicionSorteadaJp)];
        // frenoEncendido latches the brake: count equals the table entry for one step only, and
        // the steps after it must go on braking. While stateConnection is false the light keeps
        // lapping, and it then has to come round to the entry again.
        if (countClass > 2 && Servidor_Slim::stateConnection && (count == entrada || frenoEncendido)) {
            // These flags are shared with routines that run beside this one. startDesacLed is what
            // MultiplicadorLed polls to begin its own braking, so the lamps start to slow with the
            // board.
            startDesacLed = true;
            if (mayorMenor) mayorMenor->startDesacAyuda = true;
            startDesacLed2 = true;
            desacBool = true;
            frenoEncendido = true;
            ++countPanel;
            tempoPaneles = tiempo_paneles + deltaT * static_cast<float>(countPanel);
            if (tempoPaneles > kFinFreno) {
                // The wait is compared before it is used, so the stop is handled in the same step
                // that lit the last panel. count is left at head + 1, which switchRecorrerFiguras
                // relies on.
                DetenerRecorrido();
                co_return;
            }
        }
        sonidoPorPanel();
        co_await engine::WaitForSeconds(tempoPaneles);
    }
}

void Management_game::DetenerRecorrido() {
    frenoEncendido = false;
    const std::int32_t parada = posicionSorteadaJp;
    // A mystery bounce is skipped on coconut and bonus panels, which have their own follow-up.
    // valiToExplote must be true before switchRecorrerFiguras is called below, because it makes
    // that method return without paying or closing the play.
    if (resSortRebMisterioso == 1 && !TablaPagos::EsCocoOBonus(parada) && bonoCocos) {
        valiToExplote = true;
        valiToExplote2 = true;
        bonoCocos->explota_switch(4, montosPremios.empty() ? 0 : montosPremios[0]);
        // premioGanado2 is a hand-over slot: the prize is taken and the slot cleared here, and
        // CorrutinaExplota does the same for reward2. animaExploter later uses the two rewards to
        // choose which panels to animate.
        reward1 = bonoCocos->premioGanado2;
        bonoCocos->premioGanado2 = 0;
    }
    animacionGanar = true;
    ultimoCoco = parada;
    // The help lamp's number is read from the ValorLed on its parent object. Only the texts "2" to
    // "5" count, turned into a number by subtracting '0' ("4" gives 4); anything else leaves
    // contenedorAyuda as it was.
    if (mayorMenor && mayorMenor->lugarPara2 >= 0 && mayorMenor->lugarPara2 < static_cast<int>(figAyudaDoblar.size())) {
        auto* lamp = figAyudaDoblar[static_cast<std::size_t>(mayorMenor->lugarPara2)].Get();
        if (auto* led = lamp && lamp->parent() ? lamp->parent()->GetComponent<ValorLed>() : nullptr) {
            const auto& n = led->LatestNumber;
            if (n == "2" || n == "3" || n == "4" || n == "5") mayorMenor->contenedorAyuda = n[0] - '0';
        }
    }
    switchRecorrerFiguras();
}

// One multiplier group: the light bounces over its three lamps and keeps its place between plays.
// The first brake step ends with the group dark and restarts it from the draw's position, so that the
// seven moves left stop the light on the drawn lamp; a draw with no lamp brakes dark.
engine::Routine Management_game::MultiplicadorLed(std::vector<engine::Ref<engine::GameObject>> leds,
                                                  std::int32_t* lastCount, std::int32_t* lastFlag, Direction,
                                                  int indiceSorteo) {
    // lastCount and lastFlag point at state the caller owns, and they are written across many
    // frames, so they must outlive the routine.
    std::int32_t pasosAcel = 0;
    std::int32_t pasosFreno = 0;
    bool sinLuz = false;
    co_await engine::WaitForSeconds(0.5f);
    while (true) {
        if (!sinLuz) LucesRebote::MoverGrupo(leds, *lastCount, *lastFlag);
        float espera = 0.0165f;
        if (startDesacLed) {
            if (pasosFreno == 0) {
                LucesRebote::Apagar(leds);
                const std::int32_t lugar =
                    LugarParaLedFrutas(indiceSorteo == 0 ? posSorteadaMultiplA : posSorteadaMultiplB);
                if (lugar >= 0) {
                    *lastCount = lugar;
                    *lastFlag = 0;
                } else {
                    // The dark group skips its moves but still counts the brake steps, so it ends
                    // at the same step as a group with a drawn lamp.
                    sinLuz = true;
                }
            }
            ++pasosFreno;
            // Step 7 waits 0.0165 + 0.49 = 0.5065 s and goes on; step 8 would wait 0.5765 s, just
            // over kFinFreno, and ends the routine after its move. The margin is only 0.0001, so a
            // small change to any of these constants changes the number of moves.
            espera = 0.0165f + 0.07f * static_cast<float>(pasosFreno);
            if (espera > kFinFreno) co_return;
        } else if (pasosAcel < 7) {
            ++pasosAcel;
            espera = 0.25f - 0.035f * static_cast<float>(pasosAcel);
        }
        co_await engine::WaitForSeconds(espera);
    }
}

// --- the stop panel ------------------------------------------------------------------------------------

void Management_game::switchRecorrerFiguras() {
    if (valiToExplote) return;
    auto* cp = refCreditoPremio.Get();
    auto* mult = refMultiplicador.Get();
    if (!cp || !mult) return;

    // count is one past the head here, as Recorrer leaves it. The coconut and blue pot branches
    // below overwrite count, so the head and its label are taken first.
    const int cabeza = count - 1;
    const std::string etiqueta = EtiquetaPanel(cabeza);
    struct Coco {
        const char* etiqueta;
        bool* flag;
        engine::Ref<engine::GameObject>* lamp;
        int panel;
    };
    const Coco cocos[5] = {{"CB1", &cocoAzulBool, &cocoAzul, 3},
                           {"CB2", &cocoAmarilloBool, &cocoAmarillo, 9},
                           {"CB3", &cocoVerdeBool, &cocoVerde, 13},
                           {"CB4", &cocoRojoBool, &cocoRojo, 17},
                           {"CB5", &cocoNaranjaBool, &cocoNaranja, 21}};
    for (const auto& coco : cocos) {
        if (etiqueta != coco.etiqueta) continue;
        *coco.flag = true;
        if (*coco.lamp) (*coco.lamp)->SetActive(true);
        // Checked before completoVerde is read: the coconut that completes the set turns it on in
        // there and starts the full-set routine, which keeps the single-coconut explosion below
        // from starting as well.
        cocosOnVerificador();
        validacionCocos = true;
        if (refBono && !refBono->completoVerde) {
            refBono->subContenedor = 0;
            count = coco.panel;
            if (bonoCocos) bonoCocos->Coco_Explota();
        }
    }
    if (etiqueta == "CBG") {
        count = 15;
        if (refBono) refBono->subContenedorAzul = refBono->contenedorBonus();
        validacionCocos = true;
        validacionBonoAzul = true;
        if (refBono) refBono->startCoroutineBonus();
    }
    // Coconut and blue pot stops leave here: nothing is paid or saved by this method, and the
    // stakes are not reset.
    if (validacionCocos) return;

    const bool doble = resDobladoKaruvel == 1;
    // A double pays in two stages: the first amount is shown now, and KaruvelPlusAnima replaces it
    // with the second when the blink ends.
    const std::int32_t premio =
        doble ? (montosPremios.empty() ? 0 : montosPremios[0]) : jugadaPrincipal.credito_despues;
    cp->premioGanado = premio;
    cp->Premio();

    if (premio == 0) {
        mult->SonidoApagar(false);
        // Must be set before Juego_Bucleado: with the play closed, that method skips its
        // ComenzarJuego call, and Comenzar_bucle goes on only when isFinished is true.
        isFinished = true;
        if (animacion) animacion->pararAnimacion();
        SonarEn(pierdeSound, 0.08f);
        if (CreditoApuestas() == 0) {
            Invoke("perderReiniciar", 2.0f);
            SonarEn(sonidoInicial1, 5.0f);
        }
        mult->isActive = false;
        reiniciarVariablesPerder();
        // Braking leaves a wait of more than half a second in tempoPaneles, and Recorrer waits
        // that long before its first step.
        tempoPaneles = 0.017f;
        Invoke("habilitarBoton_pierde", 1.5f);
        Juego_Bucleado();
        Guardar_Jugada();
    } else {
        animacionGanar = true;
        ultimoCredito = cp->creditoVirtual;
        ultimoGanado = premio;
        if (doble) {
            countFuncioPlus = 0;
            countFuncioPlus2 = 0;
            // Twenty calls 0.1 s apart, so the blink lasts about two seconds.
            InvokeRepeating("KaruvelPlusAnima", 0.1f, 0.1f);
            if (doblado_karuvel) doblado_karuvel->Play();
            // The doubled amount is shown and the play saved when the blink ends; the stakes must
            // still be there for its win digits.
            return;
        }
        cp->credito_despues = premio;
        arrayNumeroDigital();
        Invoke("Animacion_panel", 0.15f);
        Conf_juego_principal();
        Juego_Bucleado();
        Guardar_Jugada();
    }
    VariablesApuestas();
}

void Management_game::cocosOnVerificador() {
    // One dark coconut is enough to leave, so the bonus is read and its routine started only with
    // all five lit.
    if (!(cocoAmarilloBool && cocoVerdeBool && cocoRojoBool && cocoNaranjaBool && cocoAzulBool) || !refBono) return;
    refBono->subContenedor = refBono->contenedorBonoCoco();
    refBono->completoVerde = true;
    refBono->completoVerde2 = true;
    refBono->startCoroutineVerde();
}

void Management_game::KaruvelPlusAnima() {
    ++countFuncioPlus;
    auto* artwork = animacion ? animacion->karuvel.Get() : nullptr;
    ++countFuncioPlus2;
    // Odd calls hide the artwork and even ones show it. Both counters start at 0, so call 20, the
    // last, leaves it visible.
    if (artwork) artwork->SetActive(countFuncioPlus2 % 2 == 0);
    if (countFuncioPlus < 20) return;

    auto* cp = refCreditoPremio.Get();
    if (doblado_karuvel) doblado_karuvel->Stop();
    // Ends the repeat, and has to come before the Invoke calls below and in Juego_Bucleado, or
    // those would be cancelled with it.
    CancelInvoke();
    if (!cp) return;
    const std::int32_t premio = montosPremios.size() > 1 ? montosPremios[1] : cp->premioGanado;
    cp->premioGanado = premio;
    ultimoGanado = premio;
    cp->Premio();
    cp->credito_despues = premio;
    arrayNumeroDigital();
    Invoke("Animacion_panel", 0.15f);
    Juego_Bucleado();
    Guardar_Jugada();
    Conf_juego_principal();
    VariablesApuestas();
}

void Management_game::arrayNumeroDigital() {
    auto* mult = refMultiplicador.Get();
    if (!mult || !animacion) return;
    // The order must match multiplicador::figuras, which is read below with the same index. The
    // first value of each pair is a bit tested against figGanadora, so several symbols can win at
    // once.
    const std::pair<std::int32_t, engine::GameObject*> simbolos[8] = {
        {Cereza, mult->cerezaBtn.Get()},   {Pina, mult->pinaBtn.Get()},      {Limon, mult->limonBtn.Get()},
        {Manzana, mult->manzanaBtn.Get()}, {Pera, mult->peraBtn.Get()},      {Uva, mult->uvaBtn.Get()},
        {Sandia, mult->sandiaBtn.Get()},   {Karuvel, mult->karuvelBtn.Get()}};
    // Blinks of an earlier call may still run: they end here, or no later stop could reach them.
    for (auto& rutina : numeros_digitales)
        if (rutina.valid()) rutina.Stop();
    std::vector<std::int32_t> apuestas;
    std::vector<Figuras> figuras;
    for (int k = 0; k < 8; ++k) {
        if ((figGanadora & simbolos[k].first) == 0) continue;
        auto* boton = simbolos[k].second;
        auto* frutas = boton ? boton->GetComponent<FrutasBtn>() : nullptr;
        // A missing button still adds a 0, so that apuestas and figuras stay the same length and
        // entry k of one belongs to entry k of the other.
        apuestas.push_back(frutas ? frutas->digitalNumber : 0);
        figuras.push_back(multiplicador::figuras[static_cast<std::size_t>(k)]);
    }
    numeros_digitales = animacion->Animacion_Numero(apuestas, figuras);
    for (auto& rutina : numeros_digitales) animacion->StartRoutine(rutina);
}

void Management_game::arrayNumeroDigital2() { arrayNumeroDigital(); }

void Management_game::Animacion_panel() {
    if (animacion) {
        // After a normal run the stop panel is count - 1. animaExploter uses count itself, because
        // the bounce counts in real panel numbers.
        figura_animaciones = animacion->Animaciones_Panel({count - 1});
        for (auto& rutina : figura_animaciones) animacion->StartRoutine(rutina);
    }
    countFuncioPlus = 0;
    animacionGanar = true;
    if (animacion) animacion->ledAnimacion(Estado::Encendido);
}

void Management_game::animaExploter() {
    std::vector<std::int32_t> paneles;
    if (reward1 > 0) paneles.push_back(ultimoContador);
    if (reward2 > 0) paneles.push_back(count);
    if (animacion) {
        figura_animaciones = animacion->Animaciones_Panel(paneles);
        for (auto& rutina : figura_animaciones) animacion->StartRoutine(rutina);
    }
    countFuncioPlus = 0;
    animacionGanar = true;
    if (animacion && !(mayorMenor && mayorMenor->ledAnimacionOf)) animacion->ledAnimacion(Estado::Encendido);
}

// --- the mystery bounce --------------------------------------------------------------------------------

void Management_game::startCorrutinaExplota() {
    if (sonidoRM) {
        sonidoRM->loop = true;
        sonidoRM->Play();
    }
    // From here count is the lit panel itself, no longer one past it. ultimoContador keeps the
    // stop panel while count moves away.
    count = posicionSorteadaJp;
    contador2A = posicionSorteadaJp;
    ultimoContador = posicionSorteadaJp;
    sub_RandomExplota2 = sorteoFinalCr[0];
    flagCount = 0;
    corrutinaExplota = StartRoutine(CorrutinaExplota());
}

// A light runs backwards round the board from the stop panel, which stays lit, and explodes the target
// on its second lap.
engine::Routine Management_game::CorrutinaExplota() {
    while (valiToExplote) {
        Encender(count, true);
        // The light leaves the panel above it dark also in the step that explodes, so that nothing
        // of the run is left lit into the next play.
        const int arriba = count == 23 ? 0 : count + 1;
        if (arriba != ultimoContador) Encender(arriba, false);
        Encender(ultimoContador, true);
        // flagCount turns 1 only when the light passes below panel 0. With stop 5 and target 3,
        // the first pass over 3 is ignored and the light explodes there after 5 + 1 + 20 = 26
        // moves.
        if (flagCount == 1 && count == sub_RandomExplota2) {
            if (sonidoRM_explota) sonidoRM_explota->Play();
            if (sonidoRM) sonidoRM->Stop();
            auto* cp = refCreditoPremio.Get();
            std::int64_t suma = 0;
            if (bonoCocos) {
                bonoCocos->nArray = count;
                bonoCocos->explota_switch(0, montosPremios.size() > 1 ? montosPremios[1] : 0);
                reward2 = bonoCocos->premioGanado2;
                bonoCocos->premioGanado2 = 0;
                suma = bonoCocos->SumaPremios();
            }
            valiToExplote = false;
            if (!cp) co_return;
            if (suma > 0) {
                // The sum is kept in 64 bits and capped, since credito_despues holds only 32 and a
                // larger sum would not fit.
                cp->credito_despues = static_cast<std::int32_t>(std::min<std::int64_t>(suma, INT32_MAX));
                SonarEn(sonidoGana2, 0.8f);
                SonarEn(sonidoGana, 3.0f);
                ultimoCredito = cp->creditoVirtual;
                ultimoGanado = cp->premioGanado;
                arrayNumeroDigital();
                Invoke("animaExploter", 0.15f);
                Conf_juego_principal();
                Guardar_Jugada();
            } else {
                if (refMultiplicador) refMultiplicador->SonidoApagar(false);
                // Saved before VariablesApuestas and reiniciarVariablesPerder run, the same order
                // as a plain loss, which also saves before VariablesApuestas.
                Guardar_Jugada();
                SonarEn(pierdeSound, 0.5f);
                if (refMultiplicador) refMultiplicador->isActive = false;
                VariablesApuestas();
                reiniciarVariablesPerder();
                if (animacion) animacion->pararAnimacion();
                if (CreditoApuestas() == 0) Invoke("perderReiniciar", 2.0f);
                Invoke("habilitarBoton_pierde", 1.5f);
                // A lost bounce ends the play as a plain loss does.
                isFinished = true;
            }
            Juego_Bucleado();
            co_return;
        }
        --count;
        if (count < 0) {
            count = 23;
            flagCount = 1;
        }
        co_await engine::WaitForSeconds(0.07f);
    }
}

}  // namespace karuvel

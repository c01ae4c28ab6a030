/*
 * Runs the play cycle of the machine scene from the controller's side: a press either starts a new
 * play or collects a pending prize, and a finished play is cleared up for the next one.
 * ComenzarJuego clears the last play's marks, switches the controls off, starts the lamp routines
 * and hands the stakes to the server client. When a prize is waiting it goes through
 * TerminarJugada instead, which may refuse at the win limit. Awake gathers the sibling controllers
 * first, and later code tests those references before use, so a controller missing from the scene
 * drops its part of the work. The static isFinished flag and routine lists are shared by the whole
 * class.
 */
#include "machine/Management_game.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Bono_Cocos.h"
#include "machine/BotonPasar.h"
#include "machine/FrutasBtn.h"
#include "machine/Jackpot.h"
#include "machine/LucesRebote.h"
#include "machine/MayorMenor.h"
#include "machine/TablaPagos.h"
#include "machine/ValorLed.h"
#include "machine/ValorPaneles.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/db.h"
#include "machine/logica.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ScreenCapture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/threads/Workers.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "server/Servidor_Slim.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/PanelLuckyWheel.h"

#include <algorithm>
#include <memory>

namespace karuvel {
namespace {

constexpr float kFinFreno = 0.5764f;  // a brake step whose wait exceeds this is the last one

void Activar(const engine::Ref<engine::GameObject>& objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

void Sonar(const engine::Ref<engine::audio::AudioSource>& fuente) {
    if (fuente) fuente->Play();
}

void SonarEn(const engine::Ref<engine::audio::AudioSource>& fuente, float segundos) {
    if (fuente) fuente->PlayDelayed(segundos);
}

void Callar(const engine::Ref<engine::audio::AudioSource>& fuente) {
    if (fuente) fuente->Stop();
}

// Accepts a null object and returns null for it, so Awake can look up components even when
// scriptsObject or "dontDestroy" is absent.
template <typename T>
T* Hermano(engine::GameObject* objeto) {
    return objeto ? objeto->GetComponent<T>() : nullptr;
}

// Empty slots are skipped when stopping. The list is then put back to three empty slots, its size
// at start-up, so code that stores a routine by slot number still finds the slot.
void DetenerTodas(std::vector<engine::Routine>& rutinas) {
    for (auto& r : rutinas)
        if (r.valid()) r.Stop();
    rutinas.assign(3, engine::Routine());
}

}  // namespace

// Invoke finds a method by its text name: Conf_juego_principal schedules "habilitarBoton_gana"
// this way. Renaming a bound method means changing its string here and at the place that schedules
// it.
Management_game::Management_game() {
    Bind("ComenzarJuego", &Management_game::ComenzarJuego);
    Bind("Comenzar_bucle", &Management_game::Comenzar_bucle);
    Bind("habilitarBoton_gana", &Management_game::habilitarBoton_gana);
    Bind("habilitarBoton_pierde", &Management_game::habilitarBoton_pierde);
    Bind("perderReiniciar", &Management_game::perderReiniciar);
    Bind("postAnimacion", &Management_game::postAnimacion);
    Bind("Animacion_panel", &Management_game::Animacion_panel);
    Bind("animaExploter", &Management_game::animaExploter);
    Bind("KaruvelPlusAnima", &Management_game::KaruvelPlusAnima);
    Bind("Recorrer", &Management_game::Recorrer);
}

const std::array<std::string, Management_game::kPaneles>& Management_game::NombresPaneles() {
    return TablaPagos::NombresPaneles();
}

// --- life cycle ----------------------------------------------------------------------------------------

void Management_game::Awake() {
    if (boton_Jugar && !btn_jugar_obj) btn_jugar_obj = boton_Jugar->gameObject();
    isFinished = true;

    auto* scripts = scriptsObject.Get();
    if (!scripts) engine::LogWarning("Management_game: no scriptsObject wired");
    // A component that is not on the object leaves its reference null.
    mayorMenor = Hermano<MayorMenor>(scripts);
    animacion = Hermano<animacionInicial>(scripts);
    refMultiplicador = Hermano<multiplicador>(scripts);
    refBono = Hermano<bono>(scripts);
    monedero = Hermano<Monedero_class>(scripts);
    botonPasar = Hermano<BotonPasar>(scripts);
    bonoCocos = Hermano<Bono_Cocos>(scripts);
    refLogica = Hermano<logica>(scripts);
    jackpot = Hermano<Jackpot>(scripts);
    clubVeralto = Hermano<Club_veralto>(scripts);
    manageLuckyWheel = Hermano<ManageLuckyWheel>(scripts);
    auto* persistente = engine::Find("dontDestroy");
    dontDestroy = Hermano<Dont_Destroy_datos>(persistente);
    config = Hermano<Config>(persistente);

    // Back references to this controller, set here because the siblings are looked up from this
    // side.
    if (mayorMenor) mayorMenor->managementGame = this;
    if (animacion) animacion->refmanagement_game = this;
    if (bonoCocos) {
        bonoCocos->managementGame = this;
        bonoCocos->refCreditoPremio = refCreditoPremio.Get();
    }

    // Reads the persistent data, so it has to come after dontDestroy is assigned above.
    CombinacionCocosResultado();
    cocoArray = {cocoAmarillo, cocoVerde, cocoRojo, cocoNaranja, cocoAzul};
    jugadaPrincipal = JugadaPrincipal{};

    for (int tipo = 1; tipo <= 8; ++tipo) {
        if (static_cast<std::size_t>(tipo - 1) < spritesAcrilico.size())
            juegoSpriteAcrilico[tipo] = spritesAcrilico[static_cast<std::size_t>(tipo - 1)];
        // Types 1 to 4 have a picture each and types 5 to 8 share the fifth. Type 6, for example,
        // takes spritesAcrilico[5] but spritesTipoJuego[4]. If a list is too short, that type gets
        // no map entry.
        const std::size_t entrada = tipo <= 4 ? static_cast<std::size_t>(tipo - 1) : 4;
        if (entrada < spritesTipoJuego.size()) tipojuegoSprite[tipo] = spritesTipoJuego[entrada];
    }
    // A game type without artwork leaves whatever the scene shows.
    const int idJuego = dontDestroy ? dontDestroy->idJuego : 0;
    if (auto it = juegoSpriteAcrilico.find(idJuego); it != juegoSpriteAcrilico.end() && acrilicoKaruvel)
        acrilicoKaruvel->sprite = it->second;
    if (auto it = tipojuegoSprite.find(idJuego); it != tipojuegoSprite.end() && tipoJuegoKaruvel)
        for (auto* imagen : tipoJuegoKaruvel->GetComponentsInChildren<engine::ui::Image>(true))
            imagen->sprite = it->second;
}

// In the stop table, panel 0 gets 18, panel 6 gets 24, panel 7 gets 1 and panel 23 gets 17: the
// panel number less six, wrapped into 1 to 24.
void Management_game::Start() {
    if (config && config->modeDebug) PrepararDebug();
    EventoBtnJugar(0);
    // The stop table: the value of `count` at which braking must begin for the head to stop on a
    // panel, braking taking seven steps.
    for (int panel = 0; panel < kPaneles; ++panel)
        arrayRandomCount[static_cast<std::size_t>(panel)] = panel < 7 ? panel + 18 : panel - 6;
    // The board run is created here but not started; ComenzarJuego passes it to StartRoutine.
    corrutinaRecorrer = Recorrer();
    if (auto* persistente = engine::Find("dontDestroy"))
        if (auto* datos = persistente->GetComponent<Dont_Destroy_datos>()) Dont_Destroy_datos::instance = datos;
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
}

void Management_game::Update() {
    // A one-way latch: this method sets the flag and does not clear it. ComenzarJuego clears both
    // this flag and the one in mayorMenor, because clearing just this one would let the next
    // Update set it again.
    if (mayorMenor && mayorMenor->startDesacAyuda) startDesacAyuda2 = true;
}

// --- small helpers -------------------------------------------------------------------------------------

std::int32_t Management_game::CreditoApuestas() const {
    // Without the credit counters the answer is 0, which callers treat as having nothing to bet.
    if (!refCreditoPremio) return 0;
    return refCreditoPremio->MonedaActual == TipoMoneda::Virtual ? refCreditoPremio->creditoVirtual
                                                                 : refCreditoPremio->creditoPromocional;
}

// A panel number outside the board is ignored, so callers can pass a computed position without
// checking it.
void Management_game::Encender(int panel, bool encendido) {
    if (panel < 0 || panel >= static_cast<int>(figuras_frutas.size())) return;
    Activar(figuras_frutas[static_cast<std::size_t>(panel)], encendido);
}

// The label sits on the lamp's parent. The result is empty for a number outside the board, an
// unwired lamp, a lamp without a parent or a parent without ValorPaneles.
std::string Management_game::EtiquetaPanel(int panel) const {
    if (panel >= 0 && panel < static_cast<int>(figuras_frutas.size())) {
        auto* lamp = figuras_frutas[static_cast<std::size_t>(panel)].Get();
        if (auto* valor = lamp && lamp->parent() ? lamp->parent()->GetComponent<ValorPaneles>() : nullptr)
            return valor->etiqueta;
    }
    return {};
}

void Management_game::EventoBtnJugar(int state) {
    if (boton_Jugar && !boton_Jugar->triggers.empty()) boton_Jugar->SetListenerState(0, 0, state);
}

// --- pressing play -------------------------------------------------------------------------------------

void Management_game::ComenzarJuego() {
    // A take-out to the wallet sets the block to have the pending prize collected before it takes its
    // credits: that collection does not wait for the play enable, or the take-out would take credits
    // the machine does not hold yet.
    if (!habilitar && !transferencia_block) return;
    auto* cp = refCreditoPremio.Get();
    auto* mult = refMultiplicador.Get();
    if (!cp || !mult) {
        engine::LogWarning("Management_game: credit counters or bet panel not wired");
        return;
    }
    mult->Cancelar_Invoke_ap();
    if (botonPasar) botonPasar->Cancelar_Invoke();
    // From here postAnimacion stops short after silencing its sound, so a late idle call cannot
    // redraw the board over a running play. perderReiniciar clears the flag when the credit has
    // run out.
    desabilitar = true;

    // Decides what the press means: with a prize of at least 1 it collects, otherwise it begins a
    // new play. The last play's marks and lamps are reset just in the second case.
    const bool premioPendiente = cp->premioGanado >= 1;
    if (!premioPendiente) {
        if (mayorMenor)
            for (auto& panel : mayorMenor->panelDoblar) Activar(panel, false);
        JuegosRestart();
    }

    // Nothing staked: the last play's stakes go again when the credit covers them.
    if (mult->totalapuesta > 0 || premioPendiente) {
        mult->SonidoApagar(false);
    } else {
        const std::int32_t credito = CreditoApuestas();
        // Leaves before the controls are switched off or anything is sent. With sumaArray at 8 and
        // a credit of 5 the press ends here, while a credit of 8 goes on; a sum of 0 means there
        // are no earlier stakes to repeat.
        if (credito < mult->sumaArray || mult->sumaArray == 0) return;
        mult->SonidoApagar(true);
        mult->cargarJugada();
    }

    // While the transfer block is set no play starts, even with no prize pending: such a press is
    // there to collect.
    if (!premioPendiente && !transferencia_block) {
        if (refBono) {
            refBono->subContenedor = 0;
            refBono->subContenedorAzul = 0;
        }
        if (monedero) monedero->Delete();
        isFinished = false;

        // The controls come back through habilitarBoton_gana, habilitarBoton_pierde,
        // TerminarJugada or DevolverControles. The wheel is an exception: the first three leave it
        // alone, and Guardar_Jugada or DevolverControles switches it on again.
        if (mayorMenor) mayorMenor->EventBtnMayMen(0);
        if (botonPasar) botonPasar->Evento_btn_pasar(0);
        EventoBtnJugar(0);
        mult->EventoBtnApuesta(0);
        if (monedero) monedero->Evento_btn_monedero(0);
        if (manageLuckyWheel) manageLuckyWheel->BtnRuleta(0);
        if (clubVeralto) clubVeralto->Evento_btn_club_c(0);

        // The brake signals and the bounce mark of the last play are spent.
        valiToExplote2 = false;
        startDesacLed = false;
        startDesacLed2 = false;
        startDesacAyuda2 = false;
        if (mayorMenor) mayorMenor->startDesacAyuda = false;
        // The routine receives pointers to this object's counters, so those members must outlive
        // it. The counters are not reset here, and the handles are kept so that Parar_Jugada can
        // hold and resume both groups.
        m_corrutinaLedA =
            StartRoutine(MultiplicadorLed(ledsGrupoA, &lastCountLedA, &lastFlagLedA, Direction::Izquierda, 0));
        m_corrutinaLedB =
            StartRoutine(MultiplicadorLed(ledsGrupoB, &lastCountLedB, &lastFlagLedB, Direction::Derecha, 1));
        if (mayorMenor) mayorMenor->IniciarRecorridoAyuda();
        // A finished run cannot be continued, so a new one is made. A run that was merely held, as
        // after SuspenderJugada, is kept and goes on from where it stood.
        if (!corrutinaRecorrer.valid() || corrutinaRecorrer.IsDone()) corrutinaRecorrer = Recorrer();
        StartRoutine(corrutinaRecorrer);

        Servidor_Slim::stateConnection = false;

        // The total is added up from the same eight saved stakes that are sent as text below, so
        // the two agree: 2 on karuSave_BP and 3 on cerSave_BP, with the rest at 0, give 5.
        const std::int32_t suma = mult->karuSave_BP + mult->sandSave_BP + mult->uvaSave_BP + mult->perSave_BP +
                                  mult->manSave_BP + mult->limSave_BP + mult->pinSave_BP + mult->cerSave_BP;
        // The values are matched by position, so the order of this list is part of the request.
        Servidor_Slim::ApuestasJugada apuestas{std::to_string(mult->karuSave_BP), std::to_string(mult->sandSave_BP),
                                               std::to_string(mult->uvaSave_BP),  std::to_string(mult->perSave_BP),
                                               std::to_string(mult->manSave_BP),  std::to_string(mult->limSave_BP),
                                               std::to_string(mult->pinSave_BP),  std::to_string(mult->cerSave_BP)};
        const std::int32_t ayuda = engine::Random::Range(0, 4);
        if (servidorSlim) servidorSlim->StartAddJugada(std::move(apuestas), suma, ayuda);
        else engine::LogWarning("Management_game: no game-server client wired");
    }

    // TerminarJugada has side effects and is reached just when a prize is pending. It must run
    // before the credits change, because its limit check adds credit and prize together. If it
    // refuses, the prize stays pending.
    if (premioPendiente && TerminarJugada()) {
        if (refBono) {
            refBono->subContenedor = 0;
            refBono->subContenedorAzul = 0;
        }
        // The prize goes into creditoVirtual whichever currency the bets draw from. It is added
        // before premioGanado is zeroed, since the other order would lose it, and the displays are
        // refreshed once both values are final.
        cp->creditoVirtual += cp->premioGanado;
        cp->premioGanado = 0;
        cp->SetDigitalCreditVirtual(cp->creditoVirtual);
        cp->Premio();
    }
}

// Undoes what the last play's outcome left on the board. Which lamp stays lit depends on the marks
// of that outcome, so each block reads its marks before clearing them.
void Management_game::JuegosRestart() {
    validacionCocos = false;
    valiToExplote = false;
    if (bonoCocos) {
        bonoCocos->explAleatorio = false;
        bonoCocos->explTren = false;
        bonoCocos->explNormal = false;
    }
    if (botonPasar) botonPasar->valiBotonDoblar = false;
    if (bonoCocos && bonoCocos->aleatorio_Vali) {
        bonoCocos->aleatorio_Vali = false;
        for (int p = 0; p < kPaneles; ++p) Encender(p, false);
    }
    // Leaves just the lamp at nArrayT1 lit, which is why nArrayT1 is zeroed further down and not
    // before this.
    if (bonoCocos && bonoCocos->trenValidacion) {
        bonoCocos->trenValidacion = false;
        for (int p = 0; p < kPaneles; ++p) Encender(p, p == bonoCocos->nArrayT1);
    }
    // After one of these three animations the board goes dark except for the lamp at ultimoCount3.
    if (animacion && bonoCocos && (animacion->vali1 || animacion->vali2 || animacion->vali3)) {
        for (int p = 0; p < kPaneles; ++p) Encender(p, false);
        Encender(bonoCocos->ultimoCount3, true);
        animacionGanar = false;
        animacion->vali1 = animacion->vali2 = animacion->vali3 = false;
    }
    if (bonoCocos) bonoCocos->nArrayT1 = 0;
    // Relies on valiToExplote2 still holding the last play's value; ComenzarJuego clears it after
    // this method has returned.
    if (valiToExplote2) Encender(ultimoContador, false);
}

// --- win limit and the end of a play -----------------------------------------------------------------

bool Management_game::LimiteGanancia() {
    if (!config || !refCreditoPremio) return false;
    // Added as doubles, so two large 32-bit amounts cannot overflow the sum.
    const double total =
        static_cast<double>(refCreditoPremio->creditoVirtual) + static_cast<double>(refCreditoPremio->premioGanado);
    // The comparison is strict. With a limit of 1000, a credit of 900 and a prize of 100 pass,
    // while a prize of 150 makes 1050 and is refused. The refusal holds even when there is no
    // wallet to show the message.
    if (config->limite_pago < total && !transferencia_block) {
        if (monedero) {
            // The button's action keeps its own copy of the reference and tests it when pressed,
            // as that happens after this method has returned.
            engine::Ref<Monedero_class> cartera = monedero;
            monedero->PanelMsjMonedero(true, "Limite de ganancia alcanzada\nDebe transferir su credito a su billetera",
                                       {"", "Despositar en \nBilletera"},
                                       {Monedero_class::Accion(),
                                        [cartera] {
                                            if (cartera) cartera->Panel_monedero("abrir");
                                        }},
                                       {false, true}, false);
        }
        return true;
    }
    return false;
}

// The limit is checked before anything is touched, so a false result leaves the play as it was.
// True means the play has been closed and its stakes and run counters cleared.
bool Management_game::TerminarJugada() {
    if (LimiteGanancia()) return false;
    isFinished = true;

    EventoBtnJugar(2);
    if (refMultiplicador) refMultiplicador->EventoBtnApuesta(2);
    if (monedero) monedero->Evento_btn_monedero(2);
    if (clubVeralto) clubVeralto->Evento_btn_club_c(2);
    // Collecting the prize, the double-up and passing need a pending prize, so they go off while
    // the betting controls above come on.
    if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(0);
    if (mayorMenor) {
        mayorMenor->EventBtnMayMen(0);
        mayorMenor->isEnabledSecondGame = false;
    }
    if (botonPasar) botonPasar->Evento_btn_pasar(0);
    // Cleared after LimiteGanancia has read it, so the exemption from the limit covers this one
    // collection and not the next.
    transferencia_block = false;

    // Animations and digit routines are stopped before the values below are reset, so that none of
    // them goes on working with values from the closed play.
    if (animacion) animacion->stopCorrutinaAll();
    DetenerTodas(numeros_digitales);
    Parar_animacion_panel();
    if (mayorMenor) mayorMenor->Parar_animacion_panel();
    if (animacion) animacion->Parar_animacion_panel();
    if (bonoCocos) bonoCocos->pararAnimacionDelay();
    if (mayorMenor)
        for (auto& panel : mayorMenor->panelDoblar) Activar(panel, false);

    if (bonoCocos) bonoCocos->ResetAllValues();
    if (refBono) {
        refBono->bonoAzul(refBono->contenedorBonus());
        refBono->bonoVerde(refBono->contenedorBonoCoco());
    }
    if (mayorMenor) mayorMenor->vecesGanado = 1;
    if (animacion) animacion->pararAnimacion();
    Callar(sonidoGana);

    VariablesApuestas();
    animacionGanar = false;
    reiniciarVariablesPerder();
    return true;
}

void Management_game::Guardar_Jugada() {
    if (refMultiplicador) refMultiplicador->apuestaJugada = 0;
    // The number advances once per saved play, and the same text goes to the database object, the
    // stored setting and the screenshot. After 41, all three receive "42".
    ++cont_cap_pantall;
    const std::string contador = std::to_string(cont_cap_pantall);
    const std::string ciUsu = dontDestroy ? dontDestroy->User.ciUsu : std::string();
    if (refDb) refDb->contador_jugada = contador;
    engine::PlayerPrefs::SetString(Config::keyUltimaJugada + ciUsu, contador);
    StartRoutine(CapturaPantalla(contador, ciUsu));
    if (jackpot && jackpot->winAction) {
        // Taken out and disarmed before the call, so a promotion plays once and the action may arm
        // another. The explicit null is needed because a moved-from std::function has no defined
        // content.
        auto accion = std::move(jackpot->winAction);
        jackpot->winAction = nullptr;
        accion();
    }
    if (manageLuckyWheel) manageLuckyWheel->BtnRuleta(2);
    // Each saved play counts towards the play-count wheels.
    if (manageLuckyWheel && manageLuckyWheel->PanelLuckyWheel) manageLuckyWheel->PanelLuckyWheel->AddProgresoJugada(1);
}

// The win path: the controls return after 1.5 s, and the second sound starts 0.3 s after that.
// TerminarJugada stops that sound, so collecting early cuts it short.
void Management_game::Conf_juego_principal() {
    Invoke("habilitarBoton_gana", 1.5f);
    if (mayorMenor) mayorMenor->CountWinDoblar(mayorMenor->vecesGanado, 6);
    Sonar(sonidoGana2);
    SonarEn(sonidoGana, 1.8f);
}

// The bet panel is left off here, because the prize has to be dealt with before new stakes can be
// placed. TerminarJugada switches it on.
void Management_game::habilitarBoton_gana() {
    EventoBtnJugar(2);
    if (monedero) monedero->Evento_btn_monedero(2);
    if (clubVeralto) clubVeralto->Evento_btn_club_c(2);
    if (mayorMenor) mayorMenor->EventBtnMayMen(2);
    if (botonPasar) botonPasar->Evento_btn_pasar(2);
    if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(2);
}

// Wallet and club return even at zero credit, so the player can still reach them. Betting and play
// need credit: with 0 they stay as they are, and that case belongs to perderReiniciar.
void Management_game::habilitarBoton_pierde() {
    if (monedero) monedero->Evento_btn_monedero(2);
    if (clubVeralto) clubVeralto->Evento_btn_club_c(2);
    if (CreditoApuestas() > 0) {
        if (refMultiplicador) refMultiplicador->EventoBtnApuesta(2);
        EventoBtnJugar(2);
        if (mayorMenor) mayorMenor->EventBtnMayMen(0);
        if (botonPasar) botonPasar->Evento_btn_pasar(0);
        if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(0);
    }
}

// The counterpart of habilitarBoton_pierde for an exhausted credit: with anything left it does
// nothing, otherwise it restarts the idle animation.
void Management_game::perderReiniciar() {
    if (CreditoApuestas() != 0) return;
    habilitar = false;
    animacionGanar = false;
    desabilitar = false;
    if (animacion) {
        // These fields are the animation's starting values and have to be in place before inicio()
        // is called.
        animacion->i = 0;
        animacion->active = true;
        animacion->culminado = false;
        animacion->desc = 23;
        animacion->inicio();
    }
    if (refMultiplicador) refMultiplicador->isActive = false;
    // Panel 7 is the resting place of the head, the same lamp that postAnimacion leaves lit.
    count = 7;
    EventoBtnJugar(0);
    if (mayorMenor) mayorMenor->EventBtnMayMen(0);
    if (botonPasar) botonPasar->Evento_btn_pasar(0);
}

void Management_game::reiniciarVariablesPerder() {
    if (mayorMenor) mayorMenor->pasarBonusTime = 0.09f;
    countClass = 0;
    frenoEncendido = false;
    countPanel = 0;
    countPanel2 = 0;
    startWorm = 0;
    desacBool = false;
    if (auto* mult = refMultiplicador.Get()) {
        mult->noRepeatBool = false;
        mult->noRepeatInt = 0;
        // With the total at 0, the next press without new stakes takes the repeat branch of
        // ComenzarJuego, which uses sumaArray. That sum is not touched here for this reason.
        mult->totalapuesta = 0;
        for (auto* c : {&mult->cerezaCount, &mult->pinaCount, &mult->limonCount, &mult->manzanaCount, &mult->peraCount,
                        &mult->uvaCount, &mult->sandiaCount, &mult->karuvelCount})
            *c = 0;
    }
}

// Zeroes the stake shown on the bet buttons, which the win digits read at the end of a play.
// TerminarJugada therefore stops the digit routines first. Buttons that are unwired or lack
// FrutasBtn are skipped.
void Management_game::VariablesApuestas() {
    if (auto* mult = refMultiplicador.Get())
        for (auto* boton : {mult->cerezaBtn.Get(), mult->pinaBtn.Get(), mult->limonBtn.Get(), mult->manzanaBtn.Get(),
                            mult->peraBtn.Get(), mult->uvaBtn.Get(), mult->sandiaBtn.Get(), mult->karuvelBtn.Get()})
            if (auto* frutas = boton ? boton->GetComponent<FrutasBtn>() : nullptr) frutas->digitalNumber = 0;
    tempoPaneles = 0.25f;
    if (auto* b = bonoCocos.Get())
        for (auto* c : {&b->pinaDn, &b->limonDn, &b->manzanaDn, &b->peraDn, &b->uvaDn, &b->sandiaDn, &b->pinaSmall,
                        &b->limonSmall, &b->manzanaSmall, &b->peraSmall, &b->uvaSmall, &b->sandiaSmall, &b->cerezaDn})
            *c = 0;
}

// --- idle board, coconut lamps, sound ------------------------------------------------------------------

void Management_game::postAnimacion() {
    // Silenced ahead of the check, so the opening sound ends even when a play has already begun
    // and the board must be left alone.
    Callar(sonidoInicial1);
    if (desabilitar) return;
    count = 7;
    for (int p = 0; p < kPaneles; ++p) Encender(p, p == 7);
    LucesRebote::Apagar(ledsGrupoA);
    for (auto& coco : cocoArray) Activar(coco, false);
    CombinacionCocosOn(5);
}

// Type 5 shows the coconut flags as they stand, and type 6 clears them first, so the five lamps go
// dark. Other types change nothing.
void Management_game::CombinacionCocosOn(int tipo) {
    if (tipo == 6) cocoAmarilloBool = cocoVerdeBool = cocoRojoBool = cocoNaranjaBool = cocoAzulBool = false;
    if (tipo != 5 && tipo != 6) return;
    // Flags and lamps are paired by position, so both lists must keep the same colour order.
    // CombinacionCocosResultado relies on that order too.
    const bool flags[5] = {cocoAmarilloBool, cocoVerdeBool, cocoRojoBool, cocoNaranjaBool, cocoAzulBool};
    const engine::Ref<engine::GameObject>* lamps[5] = {&cocoAmarillo, &cocoVerde, &cocoRojo, &cocoNaranja, &cocoAzul};
    for (int k = 0; k < 5; ++k) Activar(*lamps[k], flags[k]);
}

void Management_game::CombinacionCocosResultado() {
    if (!dontDestroy) return;
    bool* flags[5] = {&cocoAmarilloBool, &cocoVerdeBool, &cocoRojoBool, &cocoNaranjaBool, &cocoAzulBool};
    const auto& textos = dontDestroy->combinacion_coco;
    // Texts other than "0" and "1" leave their flag unchanged, as does a list shorter than five.
    // The texts "1" and "0" alone turn yellow on and green off and do not touch red, orange or
    // blue.
    for (std::size_t k = 0; k < 5 && k < textos.size(); ++k) {
        if (textos[k] == "0") *flags[k] = false;
        else if (textos[k] == "1") *flags[k] = true;
    }
}

void Management_game::CambiarSonidoJPrincipal(float db) {
    engine::audio::AudioMixer::Main().SetFloat("juegoPrincipal", db);
}
void Management_game::CambiarSonidoJDoblado(float db) {
    engine::audio::AudioMixer::Main().SetFloat("juegoDoblado", db);
}
void Management_game::CambiarSonidoSFX(float db) { engine::audio::AudioMixer::Main().SetFloat("sfx", db); }
void Management_game::CambiarSonidoMaster(float db) { engine::audio::AudioMixer::Main().SetFloat("master", db); }

// Stopping keeps the handles, so a later call with another state starts the same routines again.
// DetenerTodas differs in that it throws its routines away.
void Management_game::Parar_Jugada(Estado estado) {
    engine::Routine* rutinas[3] = {&m_corrutinaLedA, &m_corrutinaLedB, &corrutinaRecorrer};
    for (auto* r : rutinas) {
        if (!r->valid()) continue;
        if (estado == Estado::Apagado) r->Stop();
        else StartRoutine(*r);
    }
    // The help run belongs to mayorMenor, so it is started on that component and not on this one.
    if (mayorMenor && mayorMenor->corrutinaAyuda.valid()) {
        if (estado == Estado::Apagado) mayorMenor->corrutinaAyuda.Stop();
        else mayorMenor->StartRoutine(mayorMenor->corrutinaAyuda);
    }
}

// The board run keeps its handle and is resumed by the next press in ComenzarJuego, whereas the
// two multiplier routines are replaced by new ones there.
void Management_game::SuspenderJugada() {
    Parar_Jugada(Estado::Apagado);
    isFinished = true;
    DevolverControles();
}

void Management_game::CobrarParaRetirar() {
    // Set before the call because both the entry check of ComenzarJuego and the win limit read it.
    transferencia_block = true;
    ComenzarJuego();
}

void Management_game::ApagarControles() {
    if (mayorMenor) mayorMenor->EventBtnMayMen(0);
    if (botonPasar) botonPasar->Evento_btn_pasar(0);
    EventoBtnJugar(0);
    if (refMultiplicador) refMultiplicador->EventoBtnApuesta(0);
    if (monedero) monedero->Evento_btn_monedero(0);
    if (manageLuckyWheel) manageLuckyWheel->BtnRuleta(0);
    if (clubVeralto) clubVeralto->Evento_btn_club_c(0);
    if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(0);
}

// Brings back betting, play, wallet, club and wheel, but leaves collecting, double-up and passing
// off, as fits a machine with no prize pending.
void Management_game::DevolverControles() {
    EventoBtnJugar(2);
    if (refMultiplicador) refMultiplicador->EventoBtnApuesta(2);
    if (monedero) monedero->Evento_btn_monedero(2);
    if (clubVeralto) clubVeralto->Evento_btn_club_c(2);
    if (manageLuckyWheel) manageLuckyWheel->BtnRuleta(2);
    if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(0);
    if (mayorMenor) mayorMenor->EventBtnMayMen(0);
    if (botonPasar) botonPasar->Evento_btn_pasar(0);
}

// The list is class-wide, so this also ends panel animations that other controllers have stored in
// it.
void Management_game::Parar_animacion_panel() { DetenerTodas(figura_animaciones); }

}  // namespace karuvel

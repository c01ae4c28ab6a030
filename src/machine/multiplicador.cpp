/*
 * Turns presses on eight symbols into stakes, one credit each. Per-symbol state is reached through
 * tables of member pointers that share one index, so one set of routines serves every symbol.
 * Taps, held buttons and replayed plays all go through Apostar, which checks credit and limit,
 * raises the count, copies it to the saved stakes, rebuilds playSave and debits the wallet. Update
 * then compares the summed counts with the last recorded sum to notice when the counts were
 * cleared from outside.
 */
#include "machine/multiplicador.h"

#include "core/Config.h"
#include "machine/FrutasBtn.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"

namespace karuvel {
namespace {

using Entero = std::int32_t multiplicador::*;

// The per-symbol fields, in panel order.
constexpr std::array<Entero, multiplicador::kSimbolos> kCount{
    &multiplicador::cerezaCount, &multiplicador::pinaCount, &multiplicador::limonCount,  &multiplicador::manzanaCount,
    &multiplicador::peraCount,   &multiplicador::uvaCount,  &multiplicador::sandiaCount, &multiplicador::karuvelCount};
// Entry i must name the same symbol here as in kCount and figuras: Apostar copies a count into
// this table by index alone, so a swapped pair would record the stake under another fruit.
constexpr std::array<Entero, multiplicador::kSimbolos> kSave{
    &multiplicador::cerSave, &multiplicador::pinSave, &multiplicador::limSave,  &multiplicador::manSave,
    &multiplicador::perSave, &multiplicador::uvaSave, &multiplicador::sandSave, &multiplicador::karuSave};
constexpr std::array<Entero, multiplicador::kSimbolos> kSaveBP{
    &multiplicador::cerSave_BP, &multiplicador::pinSave_BP, &multiplicador::limSave_BP,  &multiplicador::manSave_BP,
    &multiplicador::perSave_BP, &multiplicador::uvaSave_BP, &multiplicador::sandSave_BP, &multiplicador::karuSave_BP};
constexpr std::array<engine::audio::AudioClip multiplicador::*, multiplicador::kSimbolos> kClip{
    &multiplicador::cereza_clip, &multiplicador::pina_clip, &multiplicador::limon_clip,  &multiplicador::manzana_clip,
    &multiplicador::pera_clip,   &multiplicador::uva_clip,  &multiplicador::sandia_clip, &multiplicador::karuvel_clip};
constexpr std::array<engine::Ref<engine::audio::AudioSource> multiplicador::*, multiplicador::kSimbolos> kSound{
    &multiplicador::cerezaSound, &multiplicador::pinaSound, &multiplicador::limonSound,  &multiplicador::manzanaSound,
    &multiplicador::peraSound,   &multiplicador::uvaSound,  &multiplicador::sandiaSound, &multiplicador::karuvelSound};
constexpr std::array<engine::Ref<engine::GameObject> multiplicador::*, multiplicador::kSimbolos> kBtn{
    &multiplicador::cerezaBtn, &multiplicador::pinaBtn, &multiplicador::limonBtn,  &multiplicador::manzanaBtn,
    &multiplicador::peraBtn,   &multiplicador::uvaBtn,  &multiplicador::sandiaBtn, &multiplicador::karuvelBtn};
// Follows panel order, not declaration order: the header declares sandiaIenum before uvaIenum, yet
// index 5 has to be Uva here.
constexpr std::array<engine::Routine multiplicador::*, multiplicador::kSimbolos> kIenum{
    &multiplicador::cerezaIenum, &multiplicador::pinaIenum, &multiplicador::limonIenum,  &multiplicador::manzaIenum,
    &multiplicador::peraIenum,   &multiplicador::uvaIenum,  &multiplicador::sandiaIenum, &multiplicador::karuvIenum};
constexpr std::array<std::string_view, multiplicador::kSimbolos> kNombres{"Cereza", "Pina", "Limon",  "Manzana",
                                                                          "Pera",   "Uva",  "Sandia", "Karuvel"};

}  // namespace

// The bound names are the same eight strings that kNombres holds for Invok_Apuesta.
multiplicador::multiplicador() {
    Bind("Cereza", &multiplicador::Cereza);
    Bind("Pina", &multiplicador::Pina);
    Bind("Limon", &multiplicador::Limon);
    Bind("Manzana", &multiplicador::Manzana);
    Bind("Pera", &multiplicador::Pera);
    Bind("Uva", &multiplicador::Uva);
    Bind("Sandia", &multiplicador::Sandia);
    Bind("Karuvel", &multiplicador::Karuvel);
}

void multiplicador::Awake() {
    // Both clocks start at creation, so a wait measured from the last press has a starting point
    // before anything is staked.
    ultimaApuestaTiempo = engine::LocalTime::Now();
    ultimaApuestaUs = engine::Time::unscaledTimeUs();
    if (engine::GameObject* persistente = engine::Find("dontDestroy")) config = persistente->GetComponent<Config>();
    // The panel still works without a Config; Apostar then caps each symbol at 30.
    if (!config) engine::LogWarning("multiplicador: no Config on \"dontDestroy\"");
}

// Runs each frame instead of at a press, because the counts are public and can be cleared without
// any method here being called.
void multiplicador::Update() { TotalApostado(); }

void multiplicador::Cereza() { Apostar(0); }
void multiplicador::Pina() { Apostar(1); }
void multiplicador::Limon() { Apostar(2); }
void multiplicador::Manzana() { Apostar(3); }
void multiplicador::Pera() { Apostar(4); }
void multiplicador::Uva() { Apostar(5); }
void multiplicador::Sandia() { Apostar(6); }
void multiplicador::Karuvel() { Apostar(7); }

void multiplicador::StartCerezaApuesta() { IniciarRepeticion(0); }
void multiplicador::StartPinaApuesta() { IniciarRepeticion(1); }
void multiplicador::StartLimonApuesta() { IniciarRepeticion(2); }
void multiplicador::StartManzanaApuesta() { IniciarRepeticion(3); }
void multiplicador::StartPeraApuesta() { IniciarRepeticion(4); }
void multiplicador::StartUvaApuesta() { IniciarRepeticion(5); }
void multiplicador::StartSandiaApuesta() { IniciarRepeticion(6); }
void multiplicador::StartKaruvelApuesta() { IniciarRepeticion(7); }
void multiplicador::StopCerezaApuesta() { DetenerRepeticion(0); }
void multiplicador::StopPinaApuesta() { DetenerRepeticion(1); }
void multiplicador::StopLimonApuesta() { DetenerRepeticion(2); }
void multiplicador::StopManzanaApuesta() { DetenerRepeticion(3); }
void multiplicador::StopPeraApuesta() { DetenerRepeticion(4); }
void multiplicador::StopUvaApuesta() { DetenerRepeticion(5); }
void multiplicador::StopSandiaApuesta() { DetenerRepeticion(6); }
void multiplicador::StopKaruvelApuesta() { DetenerRepeticion(7); }

// Only the balance of the currency in use counts: with Virtual selected, a promotional balance of
// 50 does not allow a press while creditoVirtual is 0. Without a wallet no bet is valid.
bool multiplicador::IsValidBet() const {
    if (!refPremioCredito) return false;
    if (refPremioCredito->MonedaActual == TipoMoneda::Virtual) return refPremioCredito->creditoVirtual > 0;
    return refPremioCredito->creditoPromocional > 0;
}

// Both refusals come before any change, so a rejected press leaves count, sound, saved stakes and
// credit untouched. The balance was at least 1 on entry, so the debit at the end cannot take it
// below 0.
void multiplicador::Apostar(int simbolo) {
    if (!IsValidBet()) return;
    const std::int32_t maximo = config ? config->maximoApuestaFig : 30;
    std::int32_t& cuenta = this->*kCount[simbolo];
    // The limit is per symbol, not for the whole play: with a maximum of 30, the press that finds
    // 29 is accepted and the next one is refused.
    if (cuenta >= maximo) return;

    isActive = true;
    ++cuenta;
    if (engine::audio::AudioSource* sonido = (this->*kSound[simbolo]).Get()) sonido->PlayOneShot(this->*kClip[simbolo]);
    SetNumberDigital(cuenta, figuras[simbolo], Estado::Encendido);

    std::int32_t mostrado = cuenta;
    if (engine::GameObject* boton = (this->*kBtn[simbolo]).Get()) {
        if (auto* fruta = boton->GetComponent<FrutasBtn>()) {
            fruta->digitalNumber = cuenta;
            mostrado = fruta->digitalNumber;
        }
    }
    // Must precede GuardarJugada, which rebuilds the play from these fields and would otherwise
    // miss this press.
    this->*kSave[simbolo] = cuenta;
    this->*kSaveBP[simbolo] = mostrado;
    GuardarJugada();
    RestaCredito();
}

// Rebuilds all eight entries from the saved stakes instead of adding one, so playSave, sumaArray
// and apuestaJugada agree after each call. Saved stakes of 2 on Cereza and 1 on Uva give
// {2,0,0,0,0,1,0,0} and a sum of 3.
void multiplicador::GuardarJugada() {
    std::array<std::int32_t, kSimbolos> nueva{};
    std::int32_t suma = 0;
    for (int i = 0; i < kSimbolos; ++i) {
        nueva[i] = this->*kSave[i];
        suma += nueva[i];
    }
    playSave = nueva;
    sumaArray = suma;
    apuestaJugada = suma;
}

// Debits one credit without checking the balance; Apostar has already done so through IsValidBet.
// It also redraws the matching balance text and restarts both last-press clocks.
void multiplicador::RestaCredito() {
    if (creditoPremio* credito = refPremioCredito.Get()) {
        if (credito->MonedaActual == TipoMoneda::Virtual) {
            --credito->creditoVirtual;
            creditoPremio::DigitosNumero(credito->creditoVirtual, credito->txtCredito.Get(), Estado::Encendido);
        } else if (credito->MonedaActual == TipoMoneda::Promocional) {
            --credito->creditoPromocional;
            creditoPremio::DigitosNumero(credito->creditoPromocional, credito->txtBono.Get(), Estado::Encendido);
        }
    }
    ultimaApuestaTiempo = engine::LocalTime::Now();
    ultimaApuestaUs = engine::Time::unscaledTimeUs();
}

// While a bet is being built the counts add up to sumaArray and nothing is cleared. After a play
// of 5 credits has its counts set to 0, the total 0 differs from 5 and the saved stakes are
// zeroed; the next press on Limon then records a play of just 1.
void multiplicador::TotalApostado() {
    std::int32_t total = 0;
    for (Entero cuenta : kCount) total += this->*cuenta;
    totalapuesta = total;
    // Once the play controller has cleared the counts, the next press starts from zero while playSave
    // still holds the last play for a repeat.
    if (totalapuesta != sumaArray)
        for (Entero save : kSave) this->*save = 0;
}

// Presses first and waits afterwards. With the defaults the gaps are 0.4 s three times, then
// 0.385, 0.37 and so on, since the gap shrinks only after repeticiones has reached 0. The loop has
// no exit of its own and keeps calling Apostar even when presses are refused, until the routine is
// stopped.
engine::Routine multiplicador::Corrutina(int simbolo) {
    float espera = tApuestaInicial;
    std::int32_t repeticiones = retarInidApuesta;
    while (true) {
        Apostar(simbolo);
        // Compared with exactly 0, so valDecremRApuest must step retarInidApuesta onto 0: from 2
        // in steps of 1 it does, while 3 in steps of 2 would pass from 1 to -1 and the gap would
        // never shrink.
        const bool sinRepeticiones = repeticiones == 0;
        co_await engine::WaitForSeconds(espera);  // a gap of 0 or less waits one frame
        if (!sinRepeticiones) repeticiones -= valDecremRApuest;
        else espera -= valDecremTApuest;
    }
}

void multiplicador::IniciarRepeticion(int simbolo) {
    if (!Servidor_Slim::isFullInitiate) return;
    engine::Routine& rutina = this->*kIenum[simbolo];
    // A second press without its release must not leave the first repeat running unreachable.
    if (rutina.valid()) StopRoutine(rutina);
    rutina = StartRoutine(Corrutina(simbolo));
}

// A release can arrive with no repeat started, for instance when IniciarRepeticion refused the
// press, hence the check.
void multiplicador::DetenerRepeticion(int simbolo) {
    engine::Routine& rutina = this->*kIenum[simbolo];
    if (rutina.valid()) StopRoutine(rutina);
}

void multiplicador::Cancelar_Invoke_ap() { StopAllRoutines(); }

void multiplicador::EventoBtnApuesta(int state) {
    // Stops the repeats before the listeners go off, so no held button keeps staking in between.
    if (state == engine::ui::kListenerOff) Cancelar_Invoke_ap();
    for (auto boton : kBtn) {
        engine::GameObject* objeto = (this->*boton).Get();
        auto* trigger = objeto ? objeto->GetComponent<engine::ui::EventTrigger>() : nullptr;
        if (!trigger) continue;
        trigger->SetListenerState(0, 0, state);
        trigger->SetListenerState(1, 0, state);
    }
}

void multiplicador::SonidoApagar(bool silencio) {
    for (auto sonido : kSound)
        if (engine::audio::AudioSource* fuente = (this->*sonido).Get()) fuente->SetMute(silencio);
}

// Replays through ordinary presses, so the repeated stakes are checked and charged like new ones.
void multiplicador::cargarJugada() { ApostarJugada(playSave); }

// Adds to whatever is already on the panel and serves symbols in panel order. If credit runs short
// the later ones lose: 3 on Cereza and 3 on Pina with 4 credits place 3 and 1.
void multiplicador::ApostarJugada(std::array<std::int32_t, kSimbolos> apuestas) {
    // Taken by value: each press replaces playSave, which may be what was passed.
    for (int i = 0; i < kSimbolos; ++i)
        if (apuestas[i] > 0) Invok_Apuesta(kNombres[i], apuestas[i]);
}

void multiplicador::QuitarApuestas() {
    for (int i = 0; i < kSimbolos; ++i) {
        this->*kCount[i] = 0;
        this->*kSave[i] = 0;
        this->*kSaveBP[i] = 0;
        if (engine::GameObject* boton = (this->*kBtn[i]).Get())
            if (auto* fruta = boton->GetComponent<FrutasBtn>()) fruta->digitalNumber = 0;
        SetNumberDigital(0, figuras[i], Estado::Encendido);
    }
    // With every saved stake at 0 this also empties playSave and sumaArray, so a later
    // cargarJugada places nothing.
    GuardarJugada();
    totalapuesta = 0;
}

// The quantity is a number of attempts, not a guaranteed stake: 5 presses on a symbol standing at
// 28 with a maximum of 30 add 2. Zero or a negative quantity presses nothing.
void multiplicador::Invok_Apuesta(std::string_view nombre, int cantidad) {
    for (int i = 0; i < kSimbolos; ++i) {
        if (kNombres[i] != nombre) continue;
        for (int n = 0; n < cantidad; ++n) Apostar(i);
        return;
    }
}

// Figuras values are not panel positions (Pera is 8 but sits at index 4), so the text is found by
// searching figuras instead of indexing with the value.
void multiplicador::SetNumberDigital(std::int32_t numero, Figuras figura, Estado estado) {
    for (int i = 0; i < kSimbolos; ++i)
        if (figuras[i] == figura) creditoPremio::DigitosNumero(numero, textsApuestas[i].Get(), estado);
}

std::array<FrutasBtn*, multiplicador::kSimbolos> multiplicador::Botones() const {
    std::array<FrutasBtn*, kSimbolos> botones{};
    for (int i = 0; i < kSimbolos; ++i) {
        engine::GameObject* objeto = (this->*kBtn[i]).Get();
        // A missing button keeps its null slot, so index i still means symbol i.
        botones[i] = objeto ? objeto->GetComponent<FrutasBtn>() : nullptr;
    }
    return botones;
}

}  // namespace karuvel

/*
 * Keeps the two bonus pots, blue and coconut, shows them on their displays and pays them out.
 * Awake takes the start values and increments from the session store, and Start then needs them to
 * check the amounts the server gave. A payout is a routine that fixes the amount at its start,
 * plays light shows for as long as its bell and music last, and then counts the pot down on the
 * display while the prize in creditoPremio counts up. One second later a method called by name
 * refills the pot and hands over to Bono_Cocos.
 */
#include "machine/bono.h"

#include "core/Dont_Destroy_datos.h"
#include "machine/Bono_Cocos.h"
#include "machine/Management_game.h"
#include "machine/Sonidos.h"
#include "machine/animacionInicial.h"
#include "machine/creditoPremio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fx/Animator.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace karuvel {
namespace {

// A step "every frame": the shortest wait the payouts use.
constexpr float kCadaCuadro = 0.0000001f;

// Looks the store up afresh on each call and gives null when neither the instance nor the named
// object exists, so callers have to test the result.
Dont_Destroy_datos* Datos() {
    if (auto* datos = Dont_Destroy_datos::instance.Get()) return datos;
    auto* objeto = engine::Find("dontDestroy");
    return objeto ? objeto->GetComponent<Dont_Destroy_datos>() : nullptr;
}

void Activar(const engine::Ref<engine::GameObject>& objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

// A payout clip plays once: it is never looped, and a phase that waits on it also ends once its
// declared length has passed, so a clip that keeps reporting itself busy cannot hold a payout.
struct Toque {
    engine::audio::AudioSource* fuente{nullptr};
    std::int64_t inicioUs{0};

    static Toque Sonar(const engine::Ref<engine::audio::AudioSource>& ref) {
        Toque t{ref.Get(), engine::Time::unscaledTimeUs()};
        if (t.fuente) {
            t.fuente->loop = false;
            t.fuente->Play();
        }
        return t;
    }
    // With no source this is false from the start, so the phase that waits on it is skipped
    // altogether. The time is unscaled: a clip declared as 3 s ends its phase after 3 real seconds
    // at the latest, even if the game clock is slowed.
    bool Sonando() const {
        if (!fuente || !fuente->isPlaying()) return false;
        const double pasado = static_cast<double>(engine::Time::unscaledTimeUs() - inicioUs) / 1e6;
        return pasado < fuente->clip.length;
    }
};

using sonidos::Callar;

// prize + step, never above the pot.
std::int32_t Sumar(std::int32_t premio, std::int32_t paso, std::int32_t pote) {
    // The sum is made in 64 bits so it cannot overflow before the cap applies. A prize of 500 plus
    // a step of 20 against a pot of 510 gives 510.
    return static_cast<std::int32_t>(std::min<std::int64_t>(pote, static_cast<std::int64_t>(premio) + paso));
}

}  // namespace

bono::bono() {
    // These names must match the strings the payouts pass to Invoke, or the pots would not be
    // refilled after a payout.
    Bind("ExplotaBonus", &bono::ExplotaBonus);
    Bind("explota_bono_cocos", &bono::explota_bono_cocos);
}

// --- pots and bounds ------------------------------------------------------------------------------------

std::int32_t bono::Acotar(std::int64_t valor, std::int32_t inicial, std::int32_t incremento, std::int32_t veces) {
    // The highest value allowed is the start value plus all the increments. Anything outside falls
    // back to the start value instead of being clamped: with start 1000, increment 10 and 50
    // times, 1500 is kept but 1501 becomes 1000.
    const std::int64_t tope = static_cast<std::int64_t>(inicial) + static_cast<std::int64_t>(veces) * incremento;
    if (valor < inicial || valor > tope || valor > std::numeric_limits<std::int32_t>::max()) return inicial;
    return static_cast<std::int32_t>(valor);
}

std::int64_t bono::ValorServidor(const std::string& texto, std::int32_t inicial) {
    std::int64_t valor = 0;
    const char* fin = texto.data() + texto.size();
    const auto [resto, ec] = std::from_chars(texto.data(), fin, valor);
    // The whole text has to be a number. An empty text, "120abc", a leading space or a value too
    // large for 64 bits all give the start value.
    if (texto.empty() || ec != std::errc() || resto != fin) return inicial;
    return valor;
}

std::int32_t bono::PasoPago(std::int32_t pote) {
    // Bigger pots take bigger steps to keep the count short: 499 takes 499 steps, 500 takes 25,
    // 6000 takes 300 and 6001 only 7.
    if (pote < 500) return 1;
    if (pote <= 6000) return 20;
    return 1000;
}

void bono::contenedorBonus(std::int64_t valor) {
    m_contenedorBonus = Acotar(valor, valorInicialBonus, incr_bonus, n_incremento_bonus);
}

std::int32_t bono::InicialBonoCoco() const {
    // The coconut pot's floor is the session store's start value, as the server last gave it.
    auto* datos = Datos();
    // The copy made in Awake serves only when there is no store. The blue pot, by contrast, keeps
    // to its copy.
    return datos ? datos->bonoCocoInicial : valorInicialBonoCoco;
}

void bono::contenedorBonoCoco(std::int64_t valor) {
    m_contenedorBonoCoco = Acotar(valor, InicialBonoCoco(), incr_bono_coco, n_incremento_bono_coco);
}

// --- life cycle -----------------------------------------------------------------------------------------

void bono::Awake() {
    // Without a store the members keep the values they already had.
    if (auto* datos = Datos()) {
        n_incremento_bonus = datos->vecesIncrBonus;
        incr_bonus = datos->valorIncrBonus;
        valorInicialBonus = datos->bonusInicial;
        valorInicialBonoCoco = datos->bonoCocoInicial;
        incr_bono_coco = datos->valorIncrBonoCoco;
        n_incremento_bono_coco = datos->vecesIncrBonoCoco;
    }
    // The sibling controllers sit on the same object unless the scene says otherwise.
    if (!refBono_Cocos) refBono_Cocos = GetComponent<Bono_Cocos>();
    if (!refCreditoPremio) refCreditoPremio = GetComponent<creditoPremio>();
    if (!refmanagement_game) refmanagement_game = GetComponent<Management_game>();
    if (!ref_animacion) ref_animacion = GetComponent<animacionInicial>();
}

void bono::Start() {
    if (auto* datos = Datos()) {
        contenedorBonoCoco(ValorServidor(datos->bono_cocos_servidor, InicialBonoCoco()));
        contenedorBonus(ValorServidor(datos->bonus_servidor, valorInicialBonus));
    }
    // Drawn outside the test, so the displays show the current pots even when there is no store.
    bonoAzul(m_contenedorBonus);
    bonoVerde(m_contenedorBonoCoco);
}

// --- displays -------------------------------------------------------------------------------------------

void bono::DigitosNumero(std::int32_t numero, engine::ui::Text* texto, Estado estado) {
    creditoPremio::DigitosNumero(numero, texto, estado);
}

void bono::bonoAzul(std::int32_t valor) { DigitosNumero(valor, textBonus.Get(), Estado::Encendido); }
void bono::bonoVerde(std::int32_t valor) { DigitosNumero(valor, textBonoCoco.Get(), Estado::Encendido); }

void bono::EncenderPanel(int panel, bool encendido) {
    auto* juego = refmanagement_game.Get();
    // A panel outside the list is ignored, so the loops over kPaneles do not depend on how many
    // panels the scene has wired.
    if (!juego || panel < 0 || panel >= static_cast<int>(juego->figuras_frutas.size())) return;
    Activar(juego->figuras_frutas[static_cast<std::size_t>(panel)], encendido);
}

void bono::Alternar(bool paresEncendidos) {
    // With true the panels 0, 2, 4 and so on are lit and the odd ones dark; with false it is the
    // other way round.
    for (int p = 0; p < Management_game::kPaneles; ++p) EncenderPanel(p, (p % 2 == 0) == paresEncendidos);
}

// --- the blue pot ---------------------------------------------------------------------------------------

void bono::startCoroutineBonus() {
    coroutineBonus = StartRoutine(BonusPanel());
    // The bursts run beside the payout on the animation component; neither routine waits for the
    // other.
    if (ref_animacion) ref_animacion->StartRoutine(ref_animacion->ExplosionParticula(6, particulaBonus));
}

engine::Routine bono::BonusPanel() {
    // The amount is fixed here, so a change to the pot while the payout runs does not alter what
    // is paid.
    const std::int32_t pote = contenedorBonus();
    const std::int32_t paso = PasoPago(pote);
    std::int32_t resto = pote;
    const Toque campana = Toque::Sonar(campana_bonus);
    StartRoutine(ContadorBonus());

    for (bool encendido = true; campana.Sonando(); encendido = !encendido) {
        Activar(karuvelLuz, encendido);
        DigitosNumero(resto, textBonus.Get(), encendido ? Estado::Encendido : Estado::Apagado);
        // The lit half switches on the odd panels only, while the dark half switches off the whole
        // board. Even panels that were lit before therefore go out at the first dark half and stay
        // out.
        for (int p = 0; p < Management_game::kPaneles; ++p)
            if (!encendido || p % 2 == 1) EncenderPanel(p, encendido);
        co_await engine::WaitForSeconds(0.5f);
        co_await engine::NextFrame{};
    }

    bonoAzul(resto);
    const Toque musica = Toque::Sonar(musicaBonus);
    for (bool pares = true; musica.Sonando(); pares = !pares) {
        Alternar(pares);
        co_await engine::WaitForSeconds(0.25f);
        co_await engine::NextFrame{};
    }

    // Counted out a step per frame, within a limit from the end of the music.
    const float finMusica = engine::Time::time();
    // The first wait is the longer one left in tiempoBonus; every later one lasts a frame, since
    // the loop shortens it at its end.
    for (bool primero = true;; primero = false) {
        co_await engine::WaitForSeconds(tiempoBonus);
        // Leaving on the time limit loses nothing, because the full pot is credited after the
        // loop.
        if (resto == 0 || engine::Time::time() - finMusica > kLimitePago) break;
        Callar(musicaBonus);
        if (primero && monedaSonidoBonus) monedaSonidoBonus->Play();
        if (resto > 0) {
            EncenderPanel(15, true);
            resto = std::max(resto - paso, 0);
            if (auto* cp = refCreditoPremio.Get()) {
                // The last step may be larger than what is left, and the cap absorbs the
                // difference. From a prize of 0, a pot of 510 reaches 500 after 25 steps, and the
                // 26th adds only 10.
                cp->premioGanado = Sumar(cp->premioGanado, paso, pote);
                cp->Premio();
            }
            bonoAzul(resto);
        }
        tiempoBonus = kCadaCuadro;
    }

    EncenderPanel(15, true);
    bonoAzul(0);
    if (auto* cp = refCreditoPremio.Get()) {
        // Assigned, not added: whatever the count reached, the prize ends as exactly the pot.
        cp->premioGanado = pote;
        cp->Premio();
    }
    Callar(monedaSonidoBonus);
    Invoke("ExplotaBonus", 1.0f);
}

// The pot's message counts up to the amount paid; the pot itself may already have been refilled.
engine::Routine bono::ContadorBonus() {
    const std::int64_t pagado = contenedorBonus();
    Activar(animacionCompletaBonus, true);
    if (mensajeCompletaBonusAni) mensajeCompletaBonusAni->SetTrigger("iniciAnimacion");
    // Steps of 50 every 0.05 s run at about 1000 a second. The loop stops short of the total, so
    // the exact amount is written after it: 120 shows as 0, 50, 100 and then 120.
    for (std::int64_t contador = 0; contador < pagado; contador += 50) {
        if (mensajeMontoBonus) mensajeMontoBonus->text = std::to_string(contador);
        co_await engine::WaitForSeconds(0.05f);
    }
    if (mensajeMontoBonus) mensajeMontoBonus->text = std::to_string(pagado);
    co_await engine::WaitForSeconds(3.0f);
    Activar(animacionCompletaBonus, false);
}

void bono::ExplotaBonus() {
    // Restores the longer first wait that the countdown had cut to a frame, ready for the next
    // payout.
    tiempoBonus = 0.5f;
    // The new pot is what subContenedorAzul holds plus one increment, added in 64 bits. It goes
    // through the setter, so a sum above the limit starts the pot over at its start value.
    contenedorBonus(static_cast<std::int64_t>(subContenedorAzul) + incr_bonus);
    if (auto* cocos = refBono_Cocos.Get()) {
        cocos->randonStop3 = 3;
        cocos->Coco_Explota();
    }
}

// --- the coconut pot ------------------------------------------------------------------------------------

void bono::startCoroutineVerde() {
    coroutineVerde = StartRoutine(bonoVerdeCompletado());
    if (ref_animacion) ref_animacion->StartRoutine(ref_animacion->ExplosionParticula(12, particulaCocosComple));
}

engine::Routine bono::bonoVerdeCompletado() {
    const std::int32_t pote = contenedorBonoCoco();
    const std::int32_t paso = PasoPago(pote);
    std::int32_t resto = pote;
    const Toque campana = Toque::Sonar(campanaBonoCoco);
    if (mensajeMontoBonoCoco) mensajeMontoBonoCoco->text = std::to_string(pote);
    Activar(animacionCompletaCocos, true);
    if (mensajeCompletaCocoAni) mensajeCompletaCocoAni->SetTrigger("iniciaMensaje");

    for (bool encendido = true; campana.Sonando(); encendido = !encendido) {
        // Only the even panels blink during the bell; the odd ones keep the state they had.
        for (int p = 0; p < Management_game::kPaneles; p += 2) EncenderPanel(p, encendido);
        co_await engine::WaitForSeconds(0.5f);
        co_await engine::NextFrame{};
    }

    const Toque musica = Toque::Sonar(musicaCompleBonoCoco);
    auto* juego = refmanagement_game.Get();
    for (bool fase = true; musica.Sonando(); fase = !fase) {
        Alternar(fase);
        DigitosNumero(resto, textBonoCoco.Get(), fase ? Estado::Encendido : Estado::Apagado);
        // The coconuts and the pot's digits share one phase, so they light and go dark together.
        // The Karuvel lamp is simply held on.
        if (juego)
            for (auto& coco : juego->cocoArray) Activar(coco, fase);
        Activar(karuvelLuz, true);
        co_await engine::WaitForSeconds(0.5f);
        co_await engine::NextFrame{};
    }

    Activar(animacionCompletaCocos, false);
    tiempoVerde = 0.25f;
    co_await engine::WaitForSeconds(tiempoVerde);
    // Unlike the blue count this one has no time limit and ends only when nothing is left. An
    // empty pot skips it, and the closing steps still run.
    for (bool primero = true; resto > 0; primero = false) {
        Callar(musicaCompleBonoCoco);
        Callar(campanaBonoCoco);
        if (primero && monedaSonidoBonus) monedaSonidoBonus->Play();
        resto = std::max(resto - paso, 0);
        if (auto* cp = refCreditoPremio.Get()) {
            // No final assignment is needed here: the steps together cover at least the whole pot,
            // so a prize starting at 0 arrives at the cap.
            cp->premioGanado = Sumar(cp->premioGanado, paso, pote);
            cp->Premio();
        }
        bonoVerde(resto);
        tiempoVerde = kCadaCuadro;
        // The wait comes after the step, so the last step is also followed by one before the coin
        // sound is silenced.
        co_await engine::WaitForSeconds(tiempoVerde);
    }
    bonoVerde(resto);
    Callar(monedaSonidoBonus);
    Invoke("explota_bono_cocos", 1.0f);
}

void bono::explota_bono_cocos() {
    auto* juego = refmanagement_game.Get();
    if (juego) {
        // All the coconuts go dark first, which clears whatever phase the blinking ended in before
        // CombinacionCocosOn is called.
        for (auto& coco : juego->cocoArray) Activar(coco, false);
        juego->CombinacionCocosOn(6);
    }
    completoVerde = false;
    contenedorBonoCoco(static_cast<std::int64_t>(subContenedor) + incr_bono_coco);
    tiempoVerde = 0.5f;
    if (auto* cocos = refBono_Cocos.Get()) {
        cocos->randonStop3 = 3;
        cocos->Coco_Explota();
    }
}

}  // namespace karuvel

// The win animations: panel and bet-display blinks, the double-up lamp chases, the help animation that
// proposes a side of the double-up, the coconut blink and the particle bursts.

#include "machine/Bono_Cocos.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ParticleSystem.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

namespace karuvel {
namespace {

constexpr float kPasoParpadeo = 0.08f;
constexpr float kPasoPersecucion = 0.033f;
constexpr float kPasoAyuda = 0.5f;
constexpr float kPasoCocos = 0.15f;
constexpr int kPasosCocos = 12;

// Empty slots in a lamp list are skipped, so a partly wired list still switches the lamps it has.
void Encender(const animacionInicial::Lamparas& lamparas, bool encendidas) {
    for (const auto& lampara : lamparas)
        if (lampara) lampara->SetActive(encendidas);
}

void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

}  // namespace

// --- blinks ----------------------------------------------------------------------------------------

std::vector<engine::Routine> animacionInicial::Animaciones_Panel(const std::vector<std::int32_t>& numero) {
    // The result has three slots in each case, so callers test valid() before starting one. Two
    // panels fill slots 0 and 1 and leave slot 2 empty; four panels leave all three empty.
    std::vector<engine::Routine> rutinas(3);
    if (numero.size() > rutinas.size()) return rutinas;
    for (std::size_t n = 0; n < numero.size(); ++n) rutinas[n] = Corrutina_Panel(numero[n]);
    return rutinas;
}

engine::Routine animacionInicial::Corrutina_Panel(std::int32_t numero) {
    // The panel is noted here so that Parar_animacion_panel can light it when the blink is cut
    // short. The loop has no end of its own and runs until it is stopped.
    paneles_animacion.push_back(numero);
    // Two waits hold the first change back 0.16 s; after that the panel is lit for 0.08 s and dark
    // for 0.08 s.
    co_await engine::WaitForSeconds(kPasoParpadeo);
    co_await engine::WaitForSeconds(kPasoParpadeo);
    while (true) {
        Panel(numero, true);
        co_await engine::WaitForSeconds(kPasoParpadeo);
        Panel(numero, false);
        co_await engine::WaitForSeconds(kPasoParpadeo);
    }
}

std::vector<engine::Routine> animacionInicial::Animacion_Numero(const std::vector<std::int32_t>& numero,
                                                                const std::vector<Figuras>& figuras) {
    std::vector<engine::Routine> rutinas(3);
    // Bets and symbols are paired by position and the longer list's surplus is ignored: three bets
    // with two symbols give two blinks. The limit of three applies to the pairs, not to either
    // list alone.
    const std::size_t pares = std::min(numero.size(), figuras.size());
    if (pares > rutinas.size()) return rutinas;
    for (std::size_t n = 0; n < pares; ++n) rutinas[n] = Corrutina_Numero(numero[n], figuras[n]);
    return rutinas;
}

engine::Routine animacionInicial::Corrutina_Numero(std::int32_t numero, Figuras figura) {
    co_await engine::WaitForSeconds(kPasoParpadeo);
    while (true) {
        if (ref_multiplicador) ref_multiplicador->SetNumberDigital(numero, figura, Estado::Encendido);
        co_await engine::WaitForSeconds(kPasoParpadeo);
        if (ref_multiplicador) ref_multiplicador->SetNumberDigital(numero, figura, Estado::Apagado);
        co_await engine::WaitForSeconds(kPasoParpadeo);
    }
}

void animacionInicial::Parar_animacion_panel() {
    // The blinks stop before the panels are lit, because a blink still running could darken its
    // panel again.
    for (engine::Routine& r : Management_game::figura_animaciones)
        if (r.valid()) r.Stop();
    // A won panel ends lit, whichever half of its blink it was in.
    for (std::int32_t panel : paneles_animacion) Panel(panel, true);
    // Without this, the next stop would also light the panels of an earlier win.
    paneles_animacion.clear();
    for (engine::Routine& r : Management_game::numeros_digitales)
        if (r.valid()) r.Stop();
    ganarLedCorrutina.Stop();
    // A fresh chase is prepared but not started; ledAnimacion starts it. The lamp position and
    // direction live in p and contador4, not in the routine, so the new chase goes on from the
    // lamp where the old one stopped.
    ganarLedCorrutina = GanarLed();
}

// --- the double-up lamp chases ----------------------------------------------------------------------

void animacionInicial::ledAnimacion(Estado estado) {
    if (estado == Estado::Encendido) {
        if (!ganarLedCorrutina.valid()) ganarLedCorrutina = GanarLed();
        StartRoutine(ganarLedCorrutina);
        return;
    }
    ganarLedCorrutina.Stop();
    ganarLedCorrutina = GanarLed();
}

engine::Routine animacionInicial::GanarLed() {
    while (true) {
        co_await engine::WaitForSeconds(kPasoPersecucion);
        // Over lamps 0 to 3 the light goes 0, 1, 2, 3, 2, 1, 0, so one round trip is six steps,
        // about 0.2 s.
        if (refMayorMenor) Rebote(refMayorMenor->panelDoblar, p, contador4, 3);
    }
}

engine::Routine animacionInicial::GanarLedAbajo() {
    while (true) {
        co_await engine::WaitForSeconds(kPasoPersecucion);
        // This chase has its own position and direction, p2 and contador5, so it can run beside
        // GanarLed without disturbing it.
        Rebote(ledMayorMenorDown, p2, contador5, 3);
    }
}

// --- the help animation ----------------------------------------------------------------------------

void animacionInicial::LamparaAyuda(bool encendida) const {
    Management_game* juego = refmanagement_game.Get();
    MayorMenor* mm = refMayorMenor.Get();
    // The lamp index comes from another component, so a negative or too large value leaves all
    // lamps alone instead of reading past the list.
    if (!juego || !mm || mm->lugarPara2 < 0 || mm->lugarPara2 >= static_cast<int>(juego->figAyudaDoblar.size())) return;
    Mostrar(juego->figAyudaDoblar[static_cast<std::size_t>(mm->lugarPara2)], encendida);
}

void animacionInicial::MostrarVecesGanado() const {
    if (refMayorMenor) refMayorMenor->CountWinDoblar(refMayorMenor->vecesGanado, 6);
}

// Blinks the help lamp for 2.5 s, then proposes a side of the double-up and leaves the lamp lit while
// the player chooses. The same routine is resumed for every later help, so those start with a toggle.
engine::Routine animacionInicial::AnimacionPanelAyuda() {
    co_await engine::WaitForSeconds(kPasoAyuda);
    while (true) {
        // ayudaContFuncion counts the passes and ayudaContador holds the next half of the blink.
        // From zero, passes 0 to 4 go dark, lit, dark, lit, dark, and the sixth pass makes the
        // proposal. stopCorrutinaAll must zero both before another help; with the count left at 6,
        // the resumed routine would propose at once without blinking.
        if (ayudaContFuncion <= 4) {
            if (ayudaContador == 0) {
                if (refBono) creditoPremio::DigitosNumero(0, refBono->textBonoCoco.Get(), Estado::Apagado);
                LamparaAyuda(false);
                ayudaContador = 1;
            } else {
                MostrarVecesGanado();
                LamparaAyuda(true);
                ayudaContador = 0;
            }
            ++ayudaContFuncion;
        } else {
            MostrarVecesGanado();
            LamparaAyuda(true);
            MayorMenor* mm = refMayorMenor.Get();
            // The upper lamps go dark so that only the proposed pair, lit further down, shows.
            if (mm) Encender(mm->panelDoblar, false);
            ledAnimacion(Estado::Apagado);
            // The routine stops itself here, yet the rest of this pass still runs; the stop takes
            // hold at the wait that closes the loop. A later start resumes after that wait.
            animaAyudaCorrutina.Stop();
            if (!ganarLedAbajoCorrutina.valid()) ganarLedAbajoCorrutina = GanarLedAbajo();
            StartRoutine(ganarLedAbajoCorrutina);
            animacionWinDos();
            // The chase touches only the two lamps that change at a step, so lamps left lit here
            // would stay lit beside the moving light until it reached them.
            Encender(ledMayorMenorDown, false);
            if (mm) {
                Mostrar(mm->mayor, true);
                Mostrar(mm->menor, true);
                // A RandomDoblado of 0 or 1 lights lamps 0 and 1; 2 or more lights lamps 2 and 3.
                // The size test in the loop keeps a shorter lamp list within bounds.
                const std::size_t lado = mm->RandomDoblado <= 1 ? 0 : 2;
                for (std::size_t n = lado; n < lado + 2 && n < mm->panelDoblar.size(); ++n)
                    Mostrar(mm->panelDoblar[n], true);
                if (mm->sonidoMa1) mm->sonidoMa1->Play();
                if (mm->sonido_ayuda) mm->sonido_ayuda->Stop();
            }
            if (refmanagement_game) refmanagement_game->Guardar_Jugada();
            ++ayudaContFuncion;
        }
        co_await engine::WaitForSeconds(kPasoAyuda);
    }
}

void animacionInicial::startAnimacionAyuda() {
    if (!animaAyudaCorrutina.valid()) animaAyudaCorrutina = AnimacionPanelAyuda();
    // A start while it runs leaves it alone: the engine never runs one routine twice.
    StartRoutine(animaAyudaCorrutina);
}

void animacionInicial::stopCorrutinaAll() {
    // Zeroing the counters makes the next help begin with a full blink, its first toggle dark. The
    // help lamp and the lower LEDs are left lit, whatever phase they were stopped in.
    ayudaContador = 0;
    ayudaContFuncion = 0;
    LamparaAyuda(true);
    MostrarVecesGanado();
    ganarLedAbajoCorrutina.Stop();
    animaAyudaCorrutina.Stop();
    if (MayorMenor* mm = refMayorMenor.Get()) {
        Mostrar(mm->mayor, false);
        Mostrar(mm->menor, false);
    }
    Encender(ledMayorMenorDown, true);
}

void animacionInicial::animacionWinDos() {
    Management_game* juego = refmanagement_game.Get();
    if (!juego) return;
    juego->animacionGanar = true;
    // One celebration is chosen, in this order: the coconut explosion, then animaExploter, and
    // otherwise the blink of a single panel.
    if (juego->validacionCocos) {
        if (refBono_Cocos) refBono_Cocos->animacionExplota();
    } else if (juego->valiToExplote2) {
        juego->animaExploter();
    } else {
        // Panels are indexed from 0 while count is one higher, so a count of 8 blinks panel 7. The
        // list is kept in Management_game because Parar_animacion_panel stops the blinks from
        // there.
        Management_game::figura_animaciones = Animaciones_Panel({juego->count - 1});
        for (engine::Routine& r : Management_game::figura_animaciones)
            if (r.valid()) StartRoutine(r);
    }
    MayorMenor* mm = refMayorMenor.Get();
    // From the sixth win on, the calls below are skipped, so this method does not switch the
    // controls on; with vecesGanado at 5 it still does.
    if (mm && mm->vecesGanado > 5) return;
    juego->EventoBtnJugar(2);
    if (mm) mm->EventBtnMayMen(2);
    if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(2);
    if (ref_monedero) ref_monedero->Evento_btn_monedero(2);
    if (ref_club_Veralto) ref_club_Veralto->Evento_btn_club_c(2);
}

// --- coconuts ----------------------------------------------------------------------------------------

engine::Routine animacionInicial::ParpadeoCocosActivos() {
    // Only the coconuts lit when it starts blink; the dark ones stay dark throughout.
    Lamparas encendidos;
    if (refmanagement_game)
        for (const auto& coco : refmanagement_game->cocoArray)
            if (coco && coco->activeSelf()) encendidos.push_back(coco);
    if (cocoParpadea) cocoParpadea->Play();
    bool estado = false;
    Encender(encendidos, estado);
    // The first dark step is set above, so eleven toggles follow and the last one leaves the
    // coconuts lit. kPasosCocos has to stay even for that: an odd number would end on dark.
    for (int paso = 1; paso < kPasosCocos; ++paso) {
        co_await engine::WaitForSeconds(kPasoCocos);
        estado = !estado;
        Encender(encendidos, estado);
    }
    // The last lit step is held for its full time too, which makes the routine last 12 x 0.15 =
    // 1.8 s.
    co_await engine::WaitForSeconds(kPasoCocos);
}

void animacionInicial::animacionCocos2() {
    // Only the odd panels are lit; the even ones keep the state they had.
    for (int n = 1; n < Management_game::kPaneles; n += 2) Panel(n, true);
}

// --- bursts ------------------------------------------------------------------------------------------

engine::Routine animacionInicial::ExplosionParticula(int duracion, engine::Ref<engine::GameObject> plantilla) {
    for (int n = 0; n < duracion; ++n) {
        // The template is tested on every round because it may be destroyed during the one-second
        // wait. A `duracion` of zero or less makes no burst.
        if (!plantilla) {
            engine::LogWarning("animacionInicial: no burst template");
            co_return;
        }
        const float x = static_cast<float>(engine::Random::Range(-3, 5));
        const float y = static_cast<float>(engine::Random::Range(3, 11));
        engine::Ref<engine::GameObject> copia(
            engine::Instantiate(plantilla.Get(), plantilla->parent(), engine::Vector3{x, y, -4.4f}));
        co_await engine::WaitForSeconds(1.0f);
        // The copy may have been removed during the wait; the shake and the bang follow even then.
        // Removal runs as a separate routine, so a long burst does not delay the next one.
        if (copia) {
            copia->SetActive(true);
            if (auto* sistema = copia->GetComponentInChildren<engine::fx::ParticleSystem>()) sistema->Play();
            StartRoutine(RetirarAlTerminar(copia.Get()));
        }
        CameraShake();
        if (as_explota) as_explota->PlayOneShot(explota_particula);
    }
}

engine::Routine animacionInicial::RetirarAlTerminar(engine::GameObject* objeto) {
    // The raw pointer is put into a reference before the first wait, so a copy destroyed elsewhere
    // in the meantime is noticed. A copy without a particle system is removed with no wait.
    engine::Ref<engine::GameObject> copia(objeto);
    engine::Ref<engine::fx::ParticleSystem> sistema(
        objeto ? objeto->GetComponentInChildren<engine::fx::ParticleSystem>() : nullptr);
    while (sistema && sistema->IsAlive()) co_await engine::NextFrame{};
    if (copia) engine::Destroy(copia.Get());
}

void animacionInicial::CameraShake() {
    engine::fx::CameraShake* camara = engine::fx::CameraShake::Instance();
    if (!camara) {
        engine::LogWarning("animacionInicial: no camera to shake");
        return;
    }
    camara->ShakeOnce(2.0f, 4.0f, 0.1f, 1.0f);
}

}  // namespace karuvel

#pragma once
// The lamp show of the machine. While no play runs it plays the attract show: a chase over the ring of
// 24 board panels in one of four patterns (a new one drawn every minute), a light bouncing over the
// help lamps and one over the coconut lamps, the multiplier LEDs, the Karuvel lamp and the bet
// displays blinking, and for the whole life of the scene a marquee round the bonus pot. It also holds
// the win animations the game parts call: panel and bet-display blinks, the two double-up lamp
// chases, the help animation, the coconut blink and the particle bursts with their camera shake.

#include "core/Estado.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace karuvel {

enum class Figuras;
class Bono_Cocos;
class Club_veralto;
class Management_game;
class MayorMenor;
class Monedero_class;
class bono;
class creditoPremio;
class multiplicador;

class animacionInicial : public engine::Component {
public:
    using Lamparas = std::vector<engine::Ref<engine::GameObject>>;
    static constexpr std::array<std::int32_t, 24> kOrdenAtraccion{15, 14, 16, 13, 17, 12, 18, 11, 19, 10, 20, 9,
                                                                  21, 8,  22, 7,  23, 6,  0,  5,  1,  4,  2,  3};
    // The four timers of the show; each is its method's name.
    static constexpr const char* kTimers[4] = {"Bucle_infinito", "JuegoLucesAleatorio", "JuegosLucesEstatico", "led"};

    animacionInicial();

    // --- wiring (the scene sets these; the club and the wallet are found on creation) ----------------
    engine::Ref<creditoPremio> refCreditoPremio;
    engine::Ref<Bono_Cocos> refBono_Cocos;
    engine::Ref<bono> refBono;
    engine::Ref<MayorMenor> refMayorMenor;
    engine::Ref<Management_game> refmanagement_game;  // owner of the board, help, coconut and LED lamps
    engine::Ref<multiplicador> ref_multiplicador;     // the eight bet displays
    engine::Ref<Club_veralto> ref_club_Veralto;
    engine::Ref<Monedero_class> ref_monedero;

    // --- state of the show and the animations -------------------------------------------------------
    std::int32_t ayudaContador{0}, ayudaContFuncion{0};
    std::int32_t i{0};         // step of the fill-and-empty pattern
    std::int32_t j{0};         // help-lamp bounce
    std::int32_t k{0};         // coconut bounce
    std::int32_t l{0};         // LED blink phase: 0 (first call only), 1, 2
    std::int32_t m{0};         // bet-display blink phase
    std::int32_t p{0}, p2{0};  // the two double-up lamp chases
    std::array<std::int32_t, 24> c = kOrdenAtraccion;
    std::int32_t desc{23};
    std::int32_t count_active{0}, inc_dec_active{0};
    std::int32_t contador{0}, contador1{0}, contador4{0}, contador5{0};  // bounce directions: 0 up, 1 down
    // Set by the coconut bonus, one per coconut-explosion panel; the play controller reads and clears them.
    bool vali1{false}, vali2{false}, vali3{false};
    std::int32_t latestCount{0};  // j when the show last stopped
    // Board panels blinking as a win at the moment; every stop of the blinks lights them and empties it.
    static inline std::vector<std::int32_t> paneles_animacion;
    engine::Routine animaAyudaCorrutina, ganarLedCorrutina, ganarLedAbajoCorrutina;
    engine::Routine jl2, jl3, jl4;
    engine::Routine girarContornoPozoBonus;
    bool active{true};           // the fill pattern is switching panels on
    bool activar{false};         // what the LED blink applies next
    bool valiPanelAyuda{false};  // the help-lamp run starts from latestCount once while set
    bool culminado{false};
    engine::Ref<engine::GameObject> karuvel;                           // the Karuvel lamp
    Lamparas contornoPozoBonus;                                        // the bonus-pot outline, in ring order
    Lamparas ledMayorMenorDown;                                        // the four lower double-up LEDs
    engine::audio::AudioClip explota_particula;                        // the bang of a burst
    engine::Ref<engine::audio::AudioSource> as_explota, cocoParpadea;  // its source; the coconut-blink sound

    // --- the attract show ---------------------------------------------------------------------------
    void inicio();
    void pararAnimacion();
    void Bucle_infinito();
    void delayLucesAleatorio(float valor, std::int32_t animacionAleatoria);
    void delayLucesEstatico(float valor);
    void delayLucesled(float valor);
    void JuegoLucesAleatorio();  // one step of the fill pattern
    void JuegosLucesEstatico();  // one step of each bounce
    void jl_paneles1();
    engine::Routine jl_paneles2();
    engine::Routine jl_paneles3();
    engine::Routine jl_paneles4();
    void jl_menorMayor();
    void jl_cocos();
    void led();
    void DigitalNumber();
    engine::Routine LucesGirando(Lamparas lucesArray);

    // --- win, coconut and help animations -----------------------------------------------------------
    // One blink per panel for up to three panels (the other slots empty); more than three: none.
    // The caller starts the routines.
    std::vector<engine::Routine> Animaciones_Panel(const std::vector<std::int32_t>& numero);
    engine::Routine Corrutina_Panel(std::int32_t numero);
    // One bet-display blink per (bet, symbol) pair, up to three; more than three: none.
    std::vector<engine::Routine> Animacion_Numero(const std::vector<std::int32_t>& numero,
                                                  const std::vector<Figuras>& figuras);
    engine::Routine Corrutina_Numero(std::int32_t numero, Figuras figura);
    void Parar_animacion_panel();
    void ledAnimacion(Estado estado);
    engine::Routine GanarLed();
    engine::Routine GanarLedAbajo();
    engine::Routine AnimacionPanelAyuda();
    void startAnimacionAyuda();
    void stopCorrutinaAll();
    void animacionWinDos();
    engine::Routine ParpadeoCocosActivos();
    void animacionCocos2();
    // `duracion` bursts of copies of `plantilla`, one a second at random places of the board.
    engine::Routine ExplosionParticula(int duracion, engine::Ref<engine::GameObject> plantilla);
    void CameraShake();

    // One step of the bounce that every lamp chase of the machine follows, over lamps 0 to `tope`:
    // 0, 1, ..., tope, tope - 1, ..., 0, 1, ... Only the two lamps that change are touched.
    static void Rebote(const Lamparas& lamparas, std::int32_t& posicion, std::int32_t& direccion, std::int32_t tope);

protected:
    void Awake() override;
    void Start() override;

private:
    void Panel(int indice, bool encendido) const;
    void TodosPanelesApagados() const;
    void DisplaysApuestas(std::int32_t numero, Estado estado) const;
    void DetenerPatrones();
    void LamparaAyuda(bool encendida) const;
    void MostrarVecesGanado() const;
    // A burst copy that has played is removed once its particles have died.
    engine::Routine RetirarAlTerminar(engine::GameObject* copia);
    // One light running up the ring (patterns 1 to 3).
    void SubirLuz(std::int32_t& posicion) const;
};

}  // namespace karuvel

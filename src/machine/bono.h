#pragma once
// The two bonus pots: the blue pot, paid when the board stops on the bonus panel, and the coconut pot,
// paid when all five coconuts are lit. Each pot grows by one increment after its payout, within its
// bounds; a payout rings a bell, plays music over board-light patterns, counts the pot into the prize
// a step per frame and then hands over to the coconut bonus's three explosions.

#include "core/Estado.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace fx {
class Animator;
}
namespace ui {
class Text;
}
}  // namespace engine

namespace karuvel {

class Bono_Cocos;
class Management_game;
class animacionInicial;
class creditoPremio;

class bono : public engine::Component {
public:
    bono();

    // The pots, through the bounds rule: a value below the start or above start + increments x
    // increment becomes the start value.
    std::int32_t contenedorBonus() const { return m_contenedorBonus; }
    void contenedorBonus(std::int64_t valor);
    std::int32_t contenedorBonoCoco() const { return m_contenedorBonoCoco; }
    void contenedorBonoCoco(std::int64_t valor);

    // Pot settings, refreshed from the session store for every play.
    std::int32_t valorInicialBonus{0}, incr_bonus{0}, n_incremento_bonus{0};
    std::int32_t valorInicialBonoCoco{0}, incr_bono_coco{0}, n_incremento_bono_coco{0};
    std::int32_t subContenedorAzul{0};  // the blue pot when its payout began
    std::int32_t subContenedor{0};      // the coconut pot when its payout began
    bool completoVerde{false}, completoVerde2{false};
    float tiempoBonus{0.5f}, tiempoVerde{0.5f};
    engine::Routine coroutineBonus, coroutineVerde;

    // --- scene wiring ----------------------------------------------------------------------------------
    engine::Ref<Bono_Cocos> refBono_Cocos;
    engine::Ref<karuvel::creditoPremio> refCreditoPremio;
    engine::Ref<Management_game> refmanagement_game;
    engine::Ref<animacionInicial> ref_animacion;
    engine::Ref<engine::ui::Text> textBonus, textBonoCoco;
    engine::Ref<engine::audio::AudioSource> campana_bonus, musicaBonus, campanaBonoCoco, musicaCompleBonoCoco,
        monedaSonidoBonus;
    engine::Ref<engine::GameObject> karuvelLuz;  // the Karuvel lamp
    engine::Ref<engine::GameObject> particulaBonus, particulaCocosComple;
    engine::Ref<engine::GameObject> animacionCompletaBonus, animacionCompletaCocos;
    engine::Ref<engine::fx::Animator> mensajeCompletaBonusAni, mensajeCompletaCocoAni;
    engine::Ref<engine::ui::Text> mensajeMontoBonus, mensajeMontoBonoCoco;

    // --- operations ------------------------------------------------------------------------------------
    void bonoAzul(std::int32_t valor);   // the blue pot's display
    void bonoVerde(std::int32_t valor);  // the coconut pot's display
    static void DigitosNumero(std::int32_t numero, engine::ui::Text* texto, Estado estado);
    void startCoroutineBonus();  // the blue pot payout
    void startCoroutineVerde();  // the coconut pot payout
    void ExplotaBonus();
    void explota_bono_cocos();
    engine::Routine BonusPanel();
    engine::Routine ContadorBonus();
    engine::Routine bonoVerdeCompletado();

    // The payout's step per frame for a pot of `pote`: small pots one by one, large ones by the thousand.
    static std::int32_t PasoPago(std::int32_t pote);
    // The bounds rule for one pot; the bound is worked out in 64 bits.
    static std::int32_t Acotar(std::int64_t valor, std::int32_t inicial, std::int32_t incremento, std::int32_t veces);
    // A pot as the server sends it; a text that is not an integer is out of bounds.
    static std::int64_t ValorServidor(const std::string& texto, std::int32_t inicial);

    static constexpr float kLimitePago = 20.0f;  // seconds the blue pot may take to count out

protected:
    void Awake() override;
    void Start() override;

private:
    std::int32_t m_contenedorBonus{0};
    std::int32_t m_contenedorBonoCoco{0};
    std::int32_t InicialBonoCoco() const;
    void EncenderPanel(int panel, bool encendido);
    void Alternar(bool paresEncendidos);  // even panels to one state, odd ones to the other
};

}  // namespace karuvel

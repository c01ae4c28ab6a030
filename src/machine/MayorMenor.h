#pragma once
// The double-up game. With a prize pending the player stakes it on high or low; the choice goes to the
// game server while a light runs over the four double-up lamps, and once the server's draw has been
// settled the light brakes onto the drawn lamp. A win doubles the stake (the sixth win of a sequence
// rounds it up and passes it out), a loss runs the chance game, where 7 gives the stake back. Also
// the help-lamp run that plays while a main play's request is out and brakes onto the drawn help
// position.

#include "core/Estado.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/json/JsonText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}  // namespace audio
namespace ui {
class EventTrigger;
}
}  // namespace engine

namespace karuvel {

class Bono_Cocos;
class BotonPasar;
class Club_veralto;
class Config;
class ManageLuckyWheel;
class Management_game;
class Monedero_class;
class Servidor_Slim;
class animacionInicial;
class bono;
class creditoPremio;
class logica;
class multiplicador;

// What one double-up turn pays, worked out from its choice, draw, stake, the win count before it and
// the chance number alone.
struct LiquidacionDoblado {
    bool gana{false};
    std::int32_t monto{0};    // twice the stake on a win (rounded up on the sixth), the stake on chance 7, else 0
    std::int32_t ganadas{0};  // the win count including this turn
    // On the sixth win: the doubled amount and the amount rounded up to the next hundred.
    std::optional<std::pair<std::int32_t, std::int32_t>> montos;
    std::string completado{"0"};  // "0", or on the sixth win "1," and the doubled amount
};

// The record of one double-up turn, kept for the play's history.
struct JugadaDoblado {
    std::string credito_antes;
    std::int32_t credito_despues{0};
    std::string credito_apostado;
    std::string sorteo_doblado;
    std::string n_ganadas;
    std::string apuesta;
    std::string jd_oportunidad;
    std::string jd_ayuda;
    std::string jd_completado;
    std::string fecha_hora;
    std::string credito_maquina;
    std::string usuario;
    std::string id_jugada;
};

class MayorMenor : public engine::Component {
public:
    MayorMenor();

    // --- siblings (unset ones are taken from this object, the rest on the first frame) ---------------
    engine::Ref<logica> refLogica;
    engine::Ref<Servidor_Slim> ref_servidor_slim;
    engine::Ref<Bono_Cocos> refBono_Cocos;
    engine::Ref<BotonPasar> refBotonPasar;
    engine::Ref<animacionInicial> refAnimacionInicial;
    engine::Ref<Management_game> managementGame;  // the play controller; it also sets this itself
    engine::Ref<creditoPremio> refCreditoPremio;
    engine::Ref<multiplicador> refMultiplicador;
    engine::Ref<bono> refBono;
    engine::Ref<Club_veralto> ref_club_Veralto;
    engine::Ref<Monedero_class> ref_monedero;
    engine::Ref<ManageLuckyWheel> manageLuckyWheel;
    engine::Ref<Config> config;

    // --- scene --------------------------------------------------------------------------------------
    engine::Ref<engine::ui::EventTrigger> img_Mayor, img_Menor;  // entry 0: Mayor, Menor
    engine::Ref<engine::GameObject> mayor, menor;                // shown for the chosen side
    std::vector<engine::Ref<engine::GameObject>> panelDoblar;    // the four double-up lamps
    engine::Ref<engine::GameObject> particula_explosion;
    engine::Ref<engine::audio::AudioSource> sonidoMa1, Op1;
    engine::audio::AudioClip doblado_clip, oportunidad_clip;
    engine::Ref<engine::audio::AudioSource> winDobladoSound, winDobladoSound2, sonido_ayuda, pasaCreditoSound,
        recuperaSound, pierdeMaMe, Sonidogana2;
    int estadoBoton{-1};  // the last state the choice controls were switched to

    // --- the turn -----------------------------------------------------------------------------------
    std::vector<std::int32_t> arrayRandomDoble{1, 2, 3, 4};  // light position of each draw 0 to 3
    std::vector<std::int32_t> numberOportunidad;             // 1 to 13
    std::int32_t RandomDoblado{0};                           // the double-up draw; between turns the help draw
    std::int32_t posSorteoDoblado{0};
    std::int32_t nSorteoOportunidad{0};  // the chance number: the local proposal, then the server's
    std::int32_t contenedorAyuda{0};     // the win count at which the help comes, 2 to 5
    std::int32_t vecesGanado{1};
    std::int32_t btn_Mayor{0}, btn_Menor{0};
    bool isWin{false};
    // On the sixth win: the doubled amount and the amount rounded up to the next hundred.
    std::optional<std::pair<std::int32_t, std::int32_t>> montosPremios;
    bool isEnabledSecondGame{false};
    karuvel::JugadaDoblado jugadaDoblado;

    // --- the light ------------------------------------------------------------------------------------
    std::int32_t count2{0};       // the lit lamp + 1
    std::int32_t contador2{0};    // 0 up, 1 down
    std::int32_t countClass2{0};  // arrivals at lamp 3 in this run
    std::int32_t contadorLeds{0};
    bool brakeOn{false};
    float tiempoDinamico{0.09f};
    float t_inicial{0.1f}, delta_t{0.17f}, desaceleracion{0};
    engine::Routine coroutineLedDoblar;

    // --- outcome, chance game and completion ---------------------------------------------------------
    std::int32_t ultimoDoblado{0};
    std::int32_t ultimoGanadoDoblar{0};
    std::int32_t k{0};
    std::int32_t containerOport{0};
    bool sub_k{false};
    bool ledAnimacionOf{false};
    bool habilitarAyuda{false};
    std::int32_t countWn{0}, countWn2{0};
    bool pasarBonus{false};
    float pasarBonusTime{0.09f};
    bool whileBooleano{true};
    engine::Routine coroutineOport, coroutineWin, coroutineWin2, BonusComplete;

    // --- help-lamp run --------------------------------------------------------------------------------
    std::int32_t countAyuda{0};     // position: the lamp lit by the next step is countAyuda - 1
    std::int32_t contadorAyuda{0};  // direction: 0 up, 1 down
    std::int32_t acelPanelAyuda{0}, desacPanelAyuda{0};
    float tiempoAyuda{0.25f};
    float timeStaticAyuda{0.0165f};
    std::int32_t lugarPara2{0};  // the drawn help position, 0 to 3
    bool startDesacAyuda{false};
    engine::Routine corrutinaAyuda;

    // --- operations -----------------------------------------------------------------------------------
    void EventBtnMayMen(int state);
    void Mayor();
    void Menor();
    // The reply's "sorteos": the chance number and the double-up draw. Throws std::runtime_error (nothing
    // changed) when either is missing or not an integer.
    void ResultadoDoblado(const engine::json::Json& sorteos);
    // Settles the turn for the choice as sent (low, high).
    void JugadaDoblado(std::int32_t menor, std::int32_t mayor);
    // "amount|chance|wins|completion|help|stake".
    std::string CalculoSorteo(std::int32_t mayor, std::int32_t menor, std::int32_t sorteo, std::int32_t apuesta);
    static LiquidacionDoblado Liquidar(std::int32_t mayor, std::int32_t menor, std::int32_t sorteo,
                                       std::int32_t apuesta, std::int32_t vecesGanado, std::int32_t oportunidad);
    void Parar_Jugada_d(Estado estado);
    // A double-up whose answer is still unknown, put aside when the player cancels its lost double-up
    // check: the light holds, the prize stays up and the controls come back as they were before the
    // choice, so the next choice asks the server again.
    void SuspenderDoblado();
    engine::Routine SorteoVisualDoblado();

    void CountWinDoblar(std::int32_t valor, std::int32_t limite);
    void animacionWin();
    void startOportunidad();
    engine::Routine Oportunidad();
    void startDobladoWin();
    void startWinBonus();
    void sub_Pasar();
    void bonosOp();
    void apagarUltimoPanel();
    void reiniciar();
    void ResetLedDoblar();
    void Parar_animacion_panel();
    void reiniciarVariablesMayorMenor();
    void sonidoOportunidad();
    void SonidoMayorMenor();
    engine::Routine WinDoblar();
    engine::Routine WinDoblar2();
    engine::Routine DobladoCompletado();
    void ClickDown() {}

    // Resumes the help-lamp run (made on first use); it pauses again at its next brake stop.
    void IniciarRecorridoAyuda();
    void LugarParaAyuda();
    engine::Routine RecorridoAyuda();

protected:
    void Awake() override;
    void Start() override;

private:
    bool m_enPausa{false};
    void Elegir(std::int32_t menor, std::int32_t mayor);
    void MoverLuz();
    void LuzDetenida();
    void FinOportunidad(std::int32_t numero);
    void Lampara(std::int32_t indice, bool encendida);
    void Indicadores(bool visibles);
};

}  // namespace karuvel

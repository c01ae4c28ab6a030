#pragma once
// The coconut bonus: after a coconut stop, or after either pot has been paid, three board panels drawn
// by the server explode one after the other and each adds the amount the pay table fixed for it to the
// prize. The server's run kind picks how the light reaches them: a normal run that swings back and
// forth, a train of three lit panels that brakes onto the first one, or a single light that explodes
// one panel per lap. Each explosion credits a per-symbol counter; the prize is the sum of the counters
// and of the pots paid in the play.
//
// Where a run starts: the stop panel (the coconut, or the bonus panel) is in the play controller's
// `count` when the bonus begins, and every run's first step lights the panel after it; the runs set
// `count` to that panel + 1 on their start, the board's own meaning of `count` (lit panel + 1).

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine::audio {
class AudioSource;
}

namespace karuvel {

class Club_veralto;
class Management_game;
class Monedero_class;
class creditoPremio;

class Bono_Cocos : public engine::Component {
public:
    Bono_Cocos();

    engine::Ref<Management_game> managementGame;           // set by the play controller
    engine::Ref<karuvel::creditoPremio> refCreditoPremio;  // set by the play controller
    engine::Ref<Club_veralto> club;
    engine::Ref<Monedero_class> monedero;

    // --- the play's draws ------------------------------------------------------------------------------
    std::array<std::int32_t, 3> posicionesSorteadasJExpl{0, 0, 0};
    std::int32_t randomTipo{0};  // 0 normal, 1 train, 2 random

    // --- prize counters --------------------------------------------------------------------------------
    std::int32_t cerezaDn{0}, pinaDn{0}, limonDn{0}, manzanaDn{0}, peraDn{0}, uvaDn{0}, sandiaDn{0};
    std::int32_t pinaSmall{0}, limonSmall{0}, manzanaSmall{0}, peraSmall{0}, uvaSmall{0}, sandiaSmall{0};
    std::int32_t karuvel100{0}, karuvel50{0};
    std::vector<std::int32_t> explota_premio;
    std::int32_t premioGanado2{0};
    std::int32_t nArray{0};  // the panel being awarded

    // --- the normal run ----------------------------------------------------------------------------------
    std::int32_t way{1};  // 1 toward lower panel indexes, 0 toward higher
    std::int32_t countSecundario2{0}, RandomExplota{0}, contadorExplota{0}, condicion_Ex1{1};
    bool validacionA{false}, validacionB{false};
    std::int32_t ultimoCount{0}, ultimoCount1{0}, ultimoCount2{0}, ultimoCount3{0};
    std::vector<std::int32_t> guardar_posiciones;
    std::int32_t cont_condicion{0};
    std::int32_t premio_explotaA{0}, premio_explotaB{0}, premio_explotaC{0};
    bool explNormal{false}, explTren{false}, explAleatorio{false};
    bool flagStopCor{true};
    float tiempo1{0.07f};
    engine::Ref<engine::audio::AudioSource> sonido_expl1_caida, tren_inicia_sonido;

    // --- the train run -----------------------------------------------------------------------------------
    std::int32_t RandomTren{0};
    std::array<std::int32_t, 24> array_rebotetren{};
    float time_explota{0.4f};
    float time_static{0.15f};
    std::int32_t acel_count{0}, startTrain{0}, count_function{0};
    bool desacEncendido{false};
    std::int32_t desac_count{0};
    std::int32_t y{0}, w{0}, z{0};
    std::int32_t premTren1{0}, premTren2{0}, premTren3{0};
    bool trenValidacion{false};
    std::int32_t nArrayT1{0};  // the train's head panel once it has stopped
    std::vector<engine::audio::AudioClip> clipsTren;
    engine::Ref<engine::audio::AudioSource> tren_sonidoP1, whistleTrain;

    // --- the random run ----------------------------------------------------------------------------------
    std::int32_t AleatorioPanel{0};
    std::int32_t randonStop3{3};
    std::int32_t countSecundario{0};
    std::int32_t contadorExplota2{0};
    std::int32_t panel_elige{0};
    std::array<std::int32_t, 7> panel_elige_n{};   // panel_elige1 to panel_elige7
    std::array<bool, 7> flagActive{};              // flagActive1 to flagActive7
    std::array<std::int32_t, 7> prem_aleatorio{};  // prem_aleatorio1 to prem_aleatorio7
    bool aleatorio_Vali{false};
    float tiempo3{0.07f};

    // --- operations ------------------------------------------------------------------------------------
    // The award of one explosion of kind k (1 normal, 2 train, 3 random, 4 the play controller's own
    // stop panel, which also starts its bounce run) with amount m.
    void explota_switch(int k, std::int32_t m);
    std::int64_t SumaPremios() const;  // the bonus prize: the sum of explota_premio
    void Coco_Explota();
    void explota_normal();
    void explota_tren();
    void explota_aleatorio();
    void Movimiento(std::int32_t direccion);
    void animacionExplota();
    void habilitarBoton_gana();
    void habilitarBoton_pierde();
    void reiniciarJuego();
    void ResetAllValues();
    void pararAnimacionDelay();
    void trenPremio1();
    void trenPremio2();
    void trenPremio3();
    void sonidoPorPanel_tren(int clip);
    engine::Routine explota_1();  // the normal run
    engine::Routine explota_2();  // the train
    engine::Routine ExplotaT3();  // the random run

    // The train's panel `atras` places behind the head once it stands with light position `c`.
    static std::int32_t PanelTren(std::int32_t c, int atras);

protected:
    void Start() override;

private:
    engine::Routine m_rutinaNormal, m_rutinaTren, m_rutinaAleatoria;
    bool m_vueltaAleatoria{false};  // the random light has completed a lap since its last explosion
    std::int32_t m_pasosTren{0};
    std::int32_t m_panelSorteado{-1};  // the drawn panel whose amount a train car is being paid

    void RehacerPremios();
    std::int32_t* Contador(int panel);
    void Encender(int panel, bool encendido);
    void MantenerEncendidos();
    void ApagarMenos(int panel);
    int PanelInicio() const;
    void PremioTren(int paso, std::int32_t& llamadas, std::int32_t& total, const char* propio, const char* siguiente);
    // The end of a run with the bonus prize: a win, or the loss handling. `ganaConBote` also counts a
    // pot won in the play as a win (the random run).
    void FinDeRun(float sonidoGana, float sonidoPierde, bool ganaConBote);
};

}  // namespace karuvel

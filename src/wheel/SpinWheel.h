#pragma once
// The spinner: lays a wheel's segments out round the circle (segment 0 centred at the top, the others
// counter-clockwise), keeps the table of angles each segment may stop at, and spins on the fixed step
// onto the drawn segment: five whole clockwise turns plus the stop angle, eased over 5 s. At the stop
// it confirms the turn with the server and, 0.5 s later, hands the segment to the result display.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "wheel/Item.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class AnimationLuckyWheel;
class ManageLuckyWheel;
class Servidor_Slim;

class SpinWheel : public engine::Component {
public:
    static constexpr float kDuracionGiro = 5.0f;  // seconds
    static constexpr float kVueltas = 1800.0f;    // five whole turns, in degrees

    engine::Ref<Servidor_Slim> servidor;
    engine::Ref<engine::GameObject> panelLuckyWheel;
    engine::Ref<AnimationLuckyWheel> animationLuckyWheel;
    engine::Ref<ManageLuckyWheel> manageLuckyWheel;   // its spin button goes off when a spin starts
    engine::Ref<engine::GameObject> plantillaTexto;   // the text-segment template
    engine::Ref<engine::GameObject> plantillaImagen;  // the image-segment template
    engine::Ref<engine::GameObject> parentItems;
    engine::Ref<engine::GameObject> Circle;
    engine::Ref<engine::ui::Text> txtTitle;
    bool isGenerate{false};
    ListaItems items{std::make_shared<std::vector<Item>>()};
    std::vector<std::vector<float>> itemsAngles;
    std::vector<ListaItems> listSpinWheel;
    std::int32_t randomNumber{-1};
    bool _isStarted{false};
    float _startAngle{0};
    float _finalAngle{0};
    float _currentLerpRotationTime{0};

    // Makes `lista` the current wheel and lays it out; the drawn index is cleared until this wheel's
    // draw names one.
    void GenerateSpinWheel(ListaItems lista);
    void GenerateSpinWheel();
    void GenerateCircle(ListaItems lista);
    void GenerateCircle();
    // Spins onto randomNumber. False (logged, nothing changes) while a spin runs or when randomNumber
    // is not a segment of the current wheel.
    bool StartSpin();
    void ClosePanelLuckyWheel();
    void SorteoRealizado(std::int32_t numero) { randomNumber = numero; }

    // The wheel's angle about the viewing axis.
    float Angulo() const;
    void FijarAngulo(float angulo);
    // The eased share of the turn done at t (0..1) of the spin: 6t^5 - 15t^4 + 10t^3, clamped.
    static float Suavizado(float t);
    // The stop-angle table of a wheel of `segmentos` segments.
    static std::vector<std::vector<float>> TablaAngulos(int segmentos);

private:
    void SpawnItem();
    void GenerateItemAngle();
    void TurnWheel();
    engine::Routine Spin();
    void AplicarGiro(float t);

    engine::Routine m_giro;
};

}  // namespace karuvel

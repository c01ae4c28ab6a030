#pragma once
// The double-up game. Here: the help-lamp run that plays while a main play's request is out and
// brakes onto the drawn help position, and the members the play controller uses; the double-up round
// itself comes with its own work.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class EventTrigger;
}
}  // namespace engine

namespace karuvel {

class Management_game;

class MayorMenor : public engine::Component {
public:
    MayorMenor();

    engine::Ref<Management_game> managementGame;  // owner of the help lamps; set by the play controller
    std::vector<engine::Ref<engine::GameObject>> panelDoblar;  // the four double-up panels
    engine::Ref<engine::ui::EventTrigger> img_Mayor, img_Menor;
    int estadoBoton{-1};  // the last state the choice controls were switched to

    bool isEnabledSecondGame{false};
    std::int32_t vecesGanado{1};
    float pasarBonusTime{0.09f};
    bool ledAnimacionOf{false};
    std::int32_t contenedorAyuda{0};  // the help factor of the play, 2 to 5

    // Help-lamp run.
    std::int32_t countAyuda{0};     // position: the lamp lit by the next step is countAyuda - 1
    std::int32_t contadorAyuda{0};  // direction: 0 up, 1 down
    std::int32_t acelPanelAyuda{0}, desacPanelAyuda{0};
    float tiempoAyuda{0.25f};
    float timeStaticAyuda{0.0165f};
    std::int32_t lugarPara2{0};  // the drawn help position, 0 to 3
    bool startDesacAyuda{false};
    engine::Routine corrutinaAyuda;

    void EventBtnMayMen(int state);
    // Resumes the help-lamp run (made on first use); it pauses again at its next brake stop.
    void IniciarRecorridoAyuda();
    void LugarParaAyuda();
    void reiniciarVariablesMayorMenor();
    void Parar_animacion_panel();
    void CountWinDoblar(std::int32_t valor, std::int32_t limite);
    engine::Routine RecorridoAyuda();

private:
    bool m_enPausa{false};
};

}  // namespace karuvel

#pragma once
// The prize pass button. Here: the members the play controller uses.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class EventTrigger;
}

namespace karuvel {

class BotonPasar : public engine::Component {
public:
    engine::Ref<engine::ui::EventTrigger> trigger;  // entries 0 (press) and 1 (release)
    bool valiBotonDoblar{false};
    int estadoBoton{-1};  // the last state switched to

    void Cancelar_Invoke();
    void Evento_btn_pasar(int state);
};

}  // namespace karuvel

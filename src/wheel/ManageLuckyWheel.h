#pragma once
// The registry of the lucky wheels granted to the player. Here: the wheel button switch the play
// controller uses.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class EventTrigger;
}

namespace karuvel {

class ManageLuckyWheel : public engine::Component {
public:
    engine::Ref<engine::ui::EventTrigger> btn_ruleta;
    int estadoBoton{-1};  // the last state switched to

    void BtnRuleta(int state);
    // Installs the wheel's command and reconnect handlers on the realtime channel; called by the
    // machine scene's first balance before the user is announced. Logged only for now.
    void EventosWebSocket();
};

}  // namespace karuvel

#include "wheel/ManageLuckyWheel.h"

#include "platform/engine/Log.h"
#include "platform/ui/EventTrigger.h"

namespace karuvel {

void ManageLuckyWheel::BtnRuleta(int state) {
    estadoBoton = state;
    if (btn_ruleta && !btn_ruleta->triggers.empty()) btn_ruleta->SetListenerState(0, 0, state);
}

void ManageLuckyWheel::EventosWebSocket() {
    engine::LogInfo("ManageLuckyWheel: the wheel's realtime handlers are not built yet");
}

}  // namespace karuvel

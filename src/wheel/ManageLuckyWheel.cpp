#include "wheel/ManageLuckyWheel.h"

#include "platform/ui/EventTrigger.h"

namespace karuvel {

void ManageLuckyWheel::BtnRuleta(int state) {
    estadoBoton = state;
    if (btn_ruleta && !btn_ruleta->triggers.empty()) btn_ruleta->SetListenerState(0, 0, state);
}

}  // namespace karuvel

#include "wallet/Club_veralto.h"

#include "platform/ui/EventTrigger.h"

namespace karuvel {

void Club_veralto::Evento_btn_club_c(int state) {
    estadoBoton = state;
    if (btn_club && !btn_club->triggers.empty()) btn_club->SetListenerState(0, 0, state);
}

}  // namespace karuvel

#include "wallet/Club_veralto.h"

#include "platform/engine/Log.h"
#include "platform/ui/EventTrigger.h"

namespace karuvel {

void Club_veralto::Evento_btn_club_c(int state) {
    estadoBoton = state;
    if (btn_club && !btn_club->triggers.empty()) btn_club->SetListenerState(0, 0, state);
}

}  // namespace karuvel

namespace karuvel {

// The club's web sign-in comes with the club panel; until then the wallet's club entries say so.
void Club_veralto::OpenUrlClubVeralto() { engine::LogInfo("Club_veralto: the club sign-in is not built yet"); }

void Club_veralto::CompraBonos() { engine::LogInfo("Club_veralto: the club sign-in is not built yet"); }

}  // namespace karuvel

#include "machine/BotonPasar.h"

#include "platform/ui/EventTrigger.h"

namespace karuvel {

void BotonPasar::Cancelar_Invoke() { CancelInvoke(); }

void BotonPasar::Evento_btn_pasar(int state) {
    estadoBoton = state;
    if (!trigger) return;
    for (int entry = 0; entry < 2 && entry < static_cast<int>(trigger->triggers.size()); ++entry)
        trigger->SetListenerState(entry, 0, state);
}

}  // namespace karuvel

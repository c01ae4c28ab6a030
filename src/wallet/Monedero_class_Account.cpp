// The account state as the wallet shows it: its name on its colour, and whether the player may start
// the account verification.

#include "core/Dont_Destroy_datos.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "wallet/Monedero_class.h"

namespace karuvel {

void Monedero_class::VerificarEstadoCuenta() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    int estado = datos ? datos->estadoUsuario : 0;
    // A state the wallet does not know reads as not validated.
    if (!keyEstadoUsuario.contains(estado)) {
        engine::LogWarning("Monedero_class: unknown account state {}", estado);
        estado = 0;
    }
    if (btnActivarCuenta) btnActivarCuenta->interactable = estado != 1 && estado != 3;
    if (inputEstadoCuenta) {
        inputEstadoCuenta->SetText(keyEstadoUsuario.at(estado));
        if (auto* imagen = inputEstadoCuenta->GetComponent<engine::ui::Image>())
            imagen->color = keyEstadoUsuarioColor.at(estado);
    }
}

}  // namespace karuvel

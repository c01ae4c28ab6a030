#include "onboarding/Codigo_qr.h"

namespace karuvel {

// There is no camera decoder yet: the scanner counts as ready at once, so the registration screen
// still opens and the virtual venue can be chosen.
void Codigo_qr::Iniciar_Camera(std::function<void()> followUp) {
    if (followUp) followUp();
}

engine::Routine Codigo_qr::StopCamera(std::function<void()> followUp) {
    co_await engine::WaitForSeconds(0.1f);
    if (followUp) followUp();
}

}  // namespace karuvel

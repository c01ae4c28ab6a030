#include "machine/Jackpot.h"

#include "machine/WinAnimations.h"
#include "platform/engine/Log.h"

namespace karuvel {

void Jackpot::WinProm(const std::string& mensaje) {
    if (!win) {
        engine::LogWarning("Jackpot: no overlay for \"{}\"", mensaje);
        return;
    }
    win->Play(mensaje);
}

}  // namespace karuvel

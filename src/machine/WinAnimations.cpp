#include "machine/WinAnimations.h"

namespace karuvel {

void WinAnimations::Play(const std::string& texto) { textoMostrado = texto; }

void WinAnimations::CambiarSonidoMaster(float db) { volumenMaster = db; }

void WinAnimations::SalirPanel() {
    if (onFinish) onFinish();
}

}  // namespace karuvel

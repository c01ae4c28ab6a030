#pragma once
// The won-promotion overlay. So far only its finish action, which the armed promotion sets.

#include "platform/engine/Component.h"

#include <functional>
#include <string>

namespace karuvel {

class WinAnimations : public engine::Component {
public:
    std::function<void()> onFinish;  // run when the overlay closes
    std::string textoMostrado;       // the text of the last Play

    void Play(const std::string& texto);
    // Closes the overlay and runs onFinish.
    void SalirPanel();
    // Master volume of the overlay's sounds in dB; the wallet's sound toggle sets it.
    void CambiarSonidoMaster(float db);
    float volumenMaster{0};
};

}  // namespace karuvel

#pragma once
// The venue's QR scanner of the machine-registration screen.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>

namespace karuvel {

class Codigo_qr : public engine::Component {
public:
    // Asks for the camera and starts the decoder; `followUp` runs once the scanner is ready.
    void Iniciar_Camera(std::function<void()> followUp);
    // Destroys the decoder, waits 0.1 s and runs `followUp` when one is given.
    engine::Routine StopCamera(std::function<void()> followUp);

    bool estado_scaneo{false};   // a read has started a registration: further reads are ignored
    std::string text_value_scan;  // the raw text of the last read
};

}  // namespace karuvel

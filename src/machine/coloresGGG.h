#pragma once
// Gives a lamp one of the machine's seven lamp colours: the picture of the object's first child takes
// the colour on the first frame.

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace karuvel {

class coloresGGG : public engine::Component {
public:
    enum class coloresPredeterminados {
        Amarillo = 0,
        Naranja = 1,
        Rojo = 2,
        Celeste = 3,
        Lila = 4,
        Morado = 5,
        Verde = 6
    };

    coloresPredeterminados coloresLuces{coloresPredeterminados::Amarillo};

    // Opaque black for a value outside the seven.
    static engine::ui::Color Color(coloresPredeterminados color);

protected:
    void Start() override;
};

}  // namespace karuvel

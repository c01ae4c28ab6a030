/*
 * Turns a lamp colour choice into fixed red, green and blue bytes and paints the first child's
 * picture with it once, at start. An object without children, or whose first child has no picture,
 * is left as it is.
 */
#include "machine/coloresGGG.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace karuvel {

// Inside the class, Color names this method; the using declaration makes it mean the colour type
// within the body. Start, which has no such declaration, calls the method.
engine::ui::Color coloresGGG::Color(coloresPredeterminados color) {
    using engine::ui::Color;
    switch (color) {
        case coloresPredeterminados::Amarillo:
            return Color::FromBytes(0xFB, 0xB5, 0x10);
        case coloresPredeterminados::Naranja:
            return Color::FromBytes(0xDB, 0x65, 0x28);
        case coloresPredeterminados::Rojo:
            return Color::FromBytes(0xD4, 0x22, 0x28);
        case coloresPredeterminados::Celeste:
            return Color::FromBytes(0x00, 0xA2, 0xE3);
        case coloresPredeterminados::Lila:
            return Color::FromBytes(0xAA, 0x1E, 0x8E);
        case coloresPredeterminados::Morado:
            return Color::FromBytes(0x7F, 0x32, 0x92);
        case coloresPredeterminados::Verde:
            return Color::FromBytes(0x00, 0x9F, 0x51);
    }
    return engine::ui::kBlack;
}

void coloresGGG::Start() {
    engine::GameObject* hijo = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    if (auto* imagen = hijo ? hijo->GetComponent<engine::ui::Image>() : nullptr) imagen->color = Color(coloresLuces);
}

}  // namespace karuvel

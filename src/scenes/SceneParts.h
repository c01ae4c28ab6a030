#pragma once
// The plain pieces the scene compositions build everything from: an image, a coloured box and a
// text, each a new child of `padre` with its RectTransform (placed afterwards with Layout).

#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <string>

namespace engine {
class GameObject;
}

namespace karuvel::parts {

// An image showing `sprite` tinted by `color`.
engine::GameObject* Imagen(const std::string& nombre, engine::GameObject* padre, engine::ui::Sprite sprite = {},
                           engine::ui::Color color = engine::ui::kWhite);
// A plain box of one colour.
engine::GameObject* Caja(const std::string& nombre, engine::GameObject* padre, engine::ui::Color color);
// A text of one size, centred unless told otherwise.
engine::ui::Text* Texto(const std::string& nombre, engine::GameObject* padre, const std::string& texto, int tamano = 48,
                        engine::ui::TextAnchor alineacion = engine::ui::TextAnchor::MiddleCenter);

}  // namespace karuvel::parts

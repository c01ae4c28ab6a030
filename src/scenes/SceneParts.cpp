/*
 * Makes a child object, gives it a rect, then adds the graphic component and fills it in. A box is
 * an image with an empty sprite, so only its colour shows. Position and size are left to the
 * caller.
 */
#include "scenes/SceneParts.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "scenes/Layout.h"

#include <utility>

namespace karuvel::parts {

using engine::GameObject;

GameObject* Imagen(const std::string& nombre, GameObject* padre, engine::ui::Sprite sprite, engine::ui::Color color) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::Rect(objeto);
    auto* imagen = objeto->AddComponent<engine::ui::Image>();
    imagen->sprite = std::move(sprite);
    imagen->color = color;
    return objeto;
}

GameObject* Caja(const std::string& nombre, GameObject* padre, engine::ui::Color color) {
    return Imagen(nombre, padre, {}, color);
}

// Returns the Text and not its object; callers that place it go through gameObject().
engine::ui::Text* Texto(const std::string& nombre, GameObject* padre, const std::string& texto, int tamano,
                        engine::ui::TextAnchor alineacion) {
    GameObject* objeto = GameObject::Create(nombre, padre);
    Layout::Rect(objeto);
    auto* text = objeto->AddComponent<engine::ui::Text>();
    text->text = texto;
    text->fontSize = tamano;
    text->alignment = alineacion;
    return text;
}

}  // namespace karuvel::parts

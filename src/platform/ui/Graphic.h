#pragma once
// The base of everything drawn: a colour (with alpha) and whether the pointer can hit it. Only
// graphics are hit by the pointer; a graphic with no handler of its own still blocks what lies below.

#include "platform/engine/GameObject.h"
#include "platform/ui/Color.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Color color{kWhite};
    bool raycastTarget{true};

    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine::ui

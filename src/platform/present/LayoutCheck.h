#pragma once
// Checks a drawn frame as a player reads it (Presenter::Survey lists what the frame drew, in drawing
// order). Each text a player reads and each control that takes a press must:
// - lie inside the screen;
// - not be covered in part by anything drawn after it: what comes over it must cover it whole (a
//   panel, a popup's blocker), and then it is out of sight and not looked at further;
// - for a text, fit its box, and lie over nothing drawn before it that it does not lie wholly inside
//   (its own background) or that does not lie wholly inside it: a text across a check box, a lamp or
//   another text is unreadable.
// A fill of less than half opacity lets what is under it show and hides nothing. What sits on a panel
// parked wholly off the screen (a slide at rest) is out of sight. A turned picture (a wheel's segment)
// is only bounded by its box, so it is not taken to cover or to lie under anything.
//
//     const auto faults = engine::present::LayoutCheck::Faults(presenter.Survey(), w, h);
//     // "Canvas/panel/Text: covered by Canvas/band"

#include "platform/present/UiRenderer.h"

#include <string>
#include <vector>

namespace engine::present {

class LayoutCheck {
public:
    // One line a fault: the element's path, a colon, what is wrong and what is in the way.
    static std::vector<std::string> Faults(const std::vector<UiRenderer::Drawn>& drawn, int width, int height);
    // An object's path from its root ("Canvas/panel/Text").
    static std::string PathOf(const GameObject* object);
};

}  // namespace engine::present

#pragma once
// Placement helpers for scene composition, in the units of the game's reference screen: a portrait
// 1080 x 1920 canvas (CanvasScaler referenceResolution), x to the right and y up from the lower-left
// corner as everywhere in the UI; the *FromTop helpers take y downwards from the top edge, as
// screen designs are drawn. Each adds the RectTransform when the object has none.
//
// Place a parent before its children: an object's transform keeps its offset from the parent's
// pivot, so a child placed first stays where it was when the parent is then moved, resized or given
// another pivot.

#include "platform/engine/Vector3.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace karuvel {

class Layout {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    static constexpr int kRingPanels = 24;
    static constexpr int kRingSide = 7;  // panels along each side of the ring, corners shared

    // The machine screen from the top of the reference screen down: the board (a ring of 1000 under
    // the notification badge), the row of the wallet, club and wheel buttons, the row of the two pots
    // and the promotion band. The bet panel and the play controls keep to the bottom edge, so a taller
    // phone opens a gap above them and a 9:16 one fits everything without overlap.
    static constexpr float kBoardTop = 80;
    static constexpr float kBoardSize = 1000;
    static constexpr float kButtonRowTop = 1098;
    static constexpr float kButtonRowHeight = 80;
    static constexpr float kPotRowTop = 1184;
    static constexpr float kPotRowHeight = 146;
    static constexpr float kBandTop = 1336;
    static constexpr float kBandHeight = 50;
    // The bet panel's top, from the bottom edge: the band ends above it on a 9:16 screen.
    static constexpr float kBetPanelBottom = 330;
    static constexpr float kBetPanelHeight = 200;

    // The object's RectTransform, added when missing.
    static engine::ui::RectTransform* Rect(engine::GameObject* object);

    // A fixed-size rectangle anchored at one point of the parent (0..1 each way), its pivot placed
    // `position` away from that anchor point.
    static engine::ui::RectTransform* Place(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 size,
                                            engine::Vector2 position = {}, engine::Vector2 pivot = {0.5f, 0.5f});
    // Centred in the parent, moved by `offset`.
    static engine::ui::RectTransform* Centre(engine::GameObject* object, engine::Vector2 size,
                                             engine::Vector2 offset = {});
    // A rectangle given by its upper-left corner measured from the parent's upper-left, y down.
    static engine::ui::RectTransform* PlaceFromTop(engine::GameObject* object, float x, float yFromTop, float width,
                                                   float height);
    // Fills the parent less margins (left, bottom, right, top).
    static engine::ui::RectTransform* Stretch(engine::GameObject* object, float left = 0, float bottom = 0,
                                              float right = 0, float top = 0);

    // The ring of 24 board panels in `area` (a square ring of 7 a side): rectangles in the area's
    // space, panel 0 at the upper-left corner, then clockwise (along the top, down the right side,
    // back along the bottom and up the left side).
    static std::array<engine::ui::Rect, kRingPanels> RingRects(engine::ui::Rect area, float gap = 0);
    // Places the panels (children of one parent) on the ring of `area`, given in that parent's
    // space with the origin at its lower-left corner. Fewer than 24 objects fill the first places.
    static void PlaceRing(const std::vector<engine::GameObject*>& panels, engine::ui::Rect area, float gap = 0);

    // A popup: `root` covers the screen (the blocker behind the box), `box` is centred on it with
    // `boxSize`, and the buttons share a row along the bottom of the box, left to right.
    static void Popup(engine::GameObject* root, engine::GameObject* box, engine::Vector2 boxSize,
                      const std::vector<engine::GameObject*>& buttons = {}, float buttonHeight = 140);

    // The sprite of a board panel or bet button for a fruit ("cereza", "pina", "limon", "manzana",
    // "pera", "uva", "sandia", "karuvel"), lit or not; the presenter's placeholder table draws it.
    static engine::ui::Sprite PanelSprite(std::string_view fruit, bool lit);
};

}  // namespace karuvel

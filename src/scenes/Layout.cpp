/*
 * Turns anchors, sizes, margins and ring areas into RectTransform settings. Place and Stretch do
 * the writing and the other placers compute numbers for them; both get the transform through Rect,
 * so a null object gives null and nothing is placed. No state is kept between calls.
 */
#include "scenes/Layout.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <string>

namespace karuvel {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

RectTransform* Layout::Rect(GameObject* object) {
    if (!object) return nullptr;
    auto* rt = object->GetComponent<RectTransform>();
    return rt ? rt : object->AddComponent<RectTransform>();
}

RectTransform* Layout::Place(GameObject* object, Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivot) {
    RectTransform* rt = Rect(object);
    if (!rt) return nullptr;
    // With both anchors at one point, sizeDelta is the real size whatever the parent's. The
    // position goes in last, against the final anchors, pivot and size.
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* Layout::Centre(GameObject* object, Vector2 size, Vector2 offset) {
    return Place(object, {0.5f, 0.5f}, size, offset);
}

RectTransform* Layout::PlaceFromTop(GameObject* object, float x, float yFromTop, float width, float height) {
    return Place(object, {0, 1}, {width, height}, {x, -yFromTop}, {0, 1});
}

RectTransform* Layout::Stretch(GameObject* object, float left, float bottom, float right, float top) {
    RectTransform* rt = Rect(object);
    if (!rt) return nullptr;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    // Here sizeDelta is the difference from the parent's size: margins 10, 18, 10, 60 give (-20,
    // -78) and move the centre by (0, -21).
    rt->sizeDelta = {-(left + right), -(bottom + top)};
    rt->SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
    return rt;
}

std::array<engine::ui::Rect, Layout::kRingPanels> Layout::RingRects(engine::ui::Rect area, float gap) {
    std::array<engine::ui::Rect, kRingPanels> rects{};
    const float cw = area.width / kRingSide;
    const float ch = area.height / kRingSide;
    // Column and row of each place, rows counted from the top.
    auto cell = [&](int col, int rowFromTop) {
        // With an area of 700 at the origin and a gap of 10, cells are 100 and place 0 is 90 x 90
        // at (5, 605).
        return engine::ui::Rect{area.x + cw * static_cast<float>(col) + gap / 2,
                                area.y + ch * static_cast<float>(kRingSide - 1 - rowFromTop) + gap / 2,
                                std::max(0.0f, cw - gap), std::max(0.0f, ch - gap)};
    };
    int i = 0;
    // Each run stops short of the corner that opens the next, so four runs of six fill places 0 to
    // 23 without repeating a corner.
    for (int c = 0; c < kRingSide - 1; ++c) rects[static_cast<size_t>(i++)] = cell(c, 0);              // top
    for (int r = 0; r < kRingSide - 1; ++r) rects[static_cast<size_t>(i++)] = cell(kRingSide - 1, r);  // right
    for (int c = kRingSide - 1; c > 0; --c) rects[static_cast<size_t>(i++)] = cell(c, kRingSide - 1);  // bottom
    for (int r = kRingSide - 1; r > 0; --r) rects[static_cast<size_t>(i++)] = cell(0, r);              // left
    return rects;
}

void Layout::PlaceRing(const std::vector<GameObject*>& panels, engine::ui::Rect area, float gap) {
    const auto rects = RingRects(area, gap);
    // Panels past the 24th are left untouched; a null entry is skipped but still uses up its
    // place.
    for (size_t i = 0; i < panels.size() && i < rects.size(); ++i)
        Place(panels[i], {0, 0}, {rects[i].width, rects[i].height}, {rects[i].x, rects[i].y}, {0, 0});
}

void Layout::Popup(GameObject* root, GameObject* box, Vector2 boxSize, const std::vector<GameObject*>& buttons,
                   float buttonHeight) {
    Stretch(root);
    Centre(box, boxSize);
    // Leaves before the division by the number of buttons.
    if (buttons.empty()) return;
    const float margin = 40;
    const float n = static_cast<float>(buttons.size());
    // For n buttons there are n + 1 margins: two in a 900 box get (900 - 120) / 2 = 390 and start
    // at x 40 and 470.
    const float width = (boxSize.x - margin * (n + 1)) / n;
    for (size_t i = 0; i < buttons.size(); ++i)
        Place(buttons[i], {0, 0}, {width, buttonHeight}, {margin + (width + margin) * static_cast<float>(i), margin},
              {0, 0});
}

engine::ui::Sprite Layout::PanelSprite(std::string_view fruit, bool lit) {
    engine::ui::Sprite sprite;
    sprite.name = "panel_" + std::string(fruit) + (lit ? "_on" : "_off");
    return sprite;
}

}  // namespace karuvel

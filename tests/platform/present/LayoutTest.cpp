/*
 * Checks the layout helpers by the rectangles they give, without drawing. The ring test works on
 * plain rectangles; the placement test builds a canvas in a harness, loads it and reads each
 * object's world rectangle. World y grows upwards from the bottom while PlaceFromTop counts down
 * from the top, so expected values are subtracted from the screen height.
 */
#include "scenes/Layout.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using engine::GameObject;
using engine::ui::Rect;
using engine::ui::RectTransform;
using karuvel::Layout;

TEST(Layout, RingGoesClockwiseFromTheUpperLeftAroundTheCentre) {
    // A ring of 24 is the border of a 7 x 7 grid, so 700 gives cells of 100.
    const auto rects = Layout::RingRects({0, 0, 700, 700});
    // Equal positions collapse in the set, so a size of 24 shows that no two panels share a cell.
    std::set<std::pair<int, int>> cells;
    for (const Rect& r : rects) {
        cells.insert({static_cast<int>(r.x), static_cast<int>(r.y)});
        EXPECT_FALSE(r.x > 100 && r.x < 600 && r.y > 100 && r.y < 600) << "a panel inside the ring";
    }
    EXPECT_EQ(cells.size(), 24u);
    // Each side moves on by 6 cells, which puts the corners at 0, 6, 12 and 18.
    EXPECT_EQ(rects[0], (Rect{0, 600, 100, 100}));    // upper-left corner
    EXPECT_EQ(rects[6], (Rect{600, 600, 100, 100}));  // upper-right
    EXPECT_EQ(rects[12], (Rect{600, 0, 100, 100}));   // lower-right
    EXPECT_EQ(rects[18], (Rect{0, 0, 100, 100}));     // lower-left
    EXPECT_EQ(rects[23], (Rect{0, 500, 100, 100}));   // last, just below the first
    // A gap of 10 takes 5 off each edge: the cell at 0,600 becomes 5,605 and 90 wide.
    EXPECT_EQ(Layout::RingRects({0, 0, 700, 700}, 10)[0], (Rect{5, 605, 90, 90}));
}

TEST(Layout, PlacementsLandWhereTheReferenceScreenSaysOnAnyScreen) {
    engine::test::Harness h;
    h.RegisterScene(0, "layout", [](engine::Scene&) {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        canvas->AddComponent<engine::ui::Canvas>();
        Layout::PlaceFromTop(GameObject::Create("TopLeft", canvas), 40, 100, 200, 50);
        Layout::Stretch(GameObject::Create("Inset", canvas), 10, 20, 30, 40);
        auto* box = GameObject::Create("Popup", canvas);
        auto* panel = GameObject::Create("Box", box);
        auto* a = GameObject::Create("A", panel);
        auto* b = GameObject::Create("B", panel);
        Layout::Popup(box, panel, {800, 600}, {a, b});
    });
    h.LoadScene(0);
    // Expected values use the canvas's actual height; only its width is fixed to the reference.
    const engine::Vector2 screen = engine::ui::Canvas::RootCanvases().front()->size();
    EXPECT_EQ(screen.x, Layout::kReferenceWidth);
    // 100 down plus 50 of height puts the lower edge 150 below the top.
    EXPECT_EQ(h.GetComponent<RectTransform>("Canvas/TopLeft")->WorldRect(), (Rect{40, screen.y - 150, 200, 50}));
    // The insets are left, bottom, right, top: 10 + 30 off the width, 20 + 40 off the height.
    EXPECT_EQ(h.GetComponent<RectTransform>("Canvas/Inset")->WorldRect(), (Rect{10, 20, screen.x - 40, screen.y - 60}));
    const Rect boxRect = h.GetComponent<RectTransform>("Canvas/Popup/Box")->WorldRect();
    // Centred: (1080 - 800) / 2 = 140.
    EXPECT_EQ(boxRect, (Rect{140, screen.y / 2 - 300, 800, 600}));
    const Rect ra = h.GetComponent<RectTransform>("Canvas/Popup/Box/A")->WorldRect();
    const Rect rb = h.GetComponent<RectTransform>("Canvas/Popup/Box/B")->WorldRect();
    // The buttons keep a margin of 40 to the box, with A left of B.
    EXPECT_EQ(ra.y, boxRect.y + 40);
    EXPECT_LT(ra.xMax(), rb.x);
    EXPECT_EQ(rb.xMax(), boxRect.xMax() - 40);
}

}  // namespace

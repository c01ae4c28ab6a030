/*
 * Checks that the component scales the screen by its factor on the first frame rather than at
 * scene load, rounds each side up and turns full screen on.
 */
#include "core/SetHalfResolution.h"
#include "platform/engine/Screen.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

TEST(SetHalfResolution, EachSideRoundedUpOnTheFirstFrame) {
    struct Case {
        int width, height;
        float factor;
        int expectedWidth, expectedHeight;
    };
    // The odd sizes show the rounding: 1081 * 0.5 = 540.5 becomes 541, and 2341 * 0.5 = 1170.5
    // becomes 1171.
    const Case cases[] = {
        {1080, 2340, 0.5f, 540, 1170},
        {1081, 2341, 0.5f, 541, 1171},
        {1080, 2340, 1.0f, 1080, 2340},
    };
    for (const auto& c : cases) {
        engine::test::Harness h;
        // Starts windowed, so the full-screen check at the end proves a change.
        engine::Screen::SetResolution(c.width, c.height, false);
        h.RegisterScene(0, "s", [f = c.factor](engine::Scene& s) {
            s.CreateRoot("res")->AddComponent<SetHalfResolution>()->factor = f;
        });
        h.LoadScene(0);
        EXPECT_EQ(engine::Screen::width(), c.width);  // nothing before the first frame
        h.Step();
        EXPECT_EQ(engine::Screen::width(), c.expectedWidth);
        EXPECT_EQ(engine::Screen::height(), c.expectedHeight);
        EXPECT_TRUE(engine::Screen::fullScreen());
    }
}

TEST(SetHalfResolution, FactorIsHalfWhenCreated) { EXPECT_EQ(SetHalfResolution{}.factor, 0.5f); }

}  // namespace
}  // namespace karuvel

// Trigger contacts of a fast-turning wheel: every segment that passes the pointer during a tick is
// reported, in the order it passed.
#include "support/Harness.h"

#include "platform/engine/Collider2D.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Spinner : public engine::Component {
public:
    float degreesPerTick = 16;

protected:
    void FixedUpdate() override { transform().localRotationZ += degreesPerTick; }
};

class Pointer : public engine::Component {
public:
    std::vector<std::string> events;

protected:
    void OnTriggerEnter2D(engine::Collider2D* other) override { events.push_back("+" + other->name()); }
    void OnTriggerExit2D(engine::Collider2D* other) override { events.push_back("-" + other->name()); }
};

TEST(Triggers, ASweepReportsEverySegmentCrossedInOrder) {
    engine::test::Harness h(0.02);  // one fixed tick per frame
    auto* wheel = engine::GameObject::Create("wheel");
    wheel->transform().localRotationZ = 8;  // start between segments
    for (int i = 0; i < 24; ++i) {
        auto* seg = engine::GameObject::Create(std::to_string(i), wheel);
        float a = (90.0f + 15.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        seg->transform().localPosition = {100 * std::cos(a), 100 * std::sin(a), 0};
        seg->AddComponent<engine::Collider2D>()->SetCircle(3);
    }
    auto* pointerObj = engine::GameObject::Create("pointer");
    pointerObj->transform().localPosition = {0, 100, 0};
    pointerObj->AddComponent<engine::Collider2D>()->SetCircle(1);
    auto* pointer = pointerObj->AddComponent<Pointer>();
    h.Step();  // Start; the wheel turns from the next frame on
    wheel->AddComponent<Spinner>();
    h.Step(11);  // 10 ticks of 16 degrees: 8 -> 168

    // The wheel turns counter-clockwise, so segments 23, 22, ... come under the pointer.
    std::vector<std::string> expected;
    for (int i = 23; i >= 13; --i) {
        expected.push_back(fmt::format("+{}", i));
        expected.push_back(fmt::format("-{}", i));
    }
    EXPECT_EQ(pointer->events, expected);
}

TEST(Triggers, OverlapOfCirclesAndBoxes) {
    engine::test::Harness h;
    struct Case {
        bool boxA;
        engine::Vector2 posB;
        float rotB;
        bool boxB;
        bool overlap;
    };
    const Case cases[] = {
        {false, {1.5f, 0}, 0, false, true},                                        // circles r 1 each, 1.5 apart
        {false, {2.5f, 0}, 0, false, false},   {true, {1.9f, 0}, 0, false, true},  // box half 1, circle r 1
        {true, {1.8f, 1.8f}, 0, false, false},  // near the corner, outside the circle
        {true, {2.2f, 0}, 45, true, true},      // rotated box reaches further (half-diagonal 1.41)
        {true, {2.6f, 0}, 45, true, false},
    };
    for (const Case& c : cases) {
        auto* a = engine::GameObject::Create("a")->AddComponent<engine::Collider2D>();
        auto* bObj = engine::GameObject::Create("b");
        bObj->transform().localPosition = {c.posB.x, c.posB.y, 0};
        bObj->transform().localRotationZ = c.rotB;
        auto* b = bObj->AddComponent<engine::Collider2D>();
        if (c.boxA) a->SetBox({2, 2});
        else a->SetCircle(1);
        if (c.boxB) b->SetBox({2, 2});
        else b->SetCircle(1);
        EXPECT_EQ(a->Overlaps(*b), c.overlap) << c.posB.x << "," << c.posB.y << " rot " << c.rotB;
        engine::DestroyImmediate(a->gameObject());
        engine::DestroyImmediate(bObj);
    }
}

}  // namespace

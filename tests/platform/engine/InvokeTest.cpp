// Calls by method name: coexisting calls, due order, cadence, self-cancel and re-arm.
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class Caller : public engine::Component {
public:
    Caller() {
        Bind("A", &Caller::A);
        Bind("B", &Caller::B);
        Bind("Tick", &Caller::Tick);
        Bind("Throws", &Caller::Throws);
    }
    std::vector<std::string> calls;
    std::vector<float> tickTimes;
    int tickLimit = -1;     // cancel the repetition at this count
    float rearmPeriod = 0;  // ... and arm "Tick" again with this period
    bool cancelAllInA = false;

private:
    void A() {
        calls.push_back("A@" + std::to_string(engine::Time::frameCount()));
        if (cancelAllInA) CancelInvoke();
    }
    void B() { calls.push_back("B@" + std::to_string(engine::Time::frameCount())); }
    void Tick() {
        tickTimes.push_back(engine::Time::time());
        if (static_cast<int>(tickTimes.size()) == tickLimit) {
            CancelInvoke("Tick");
            if (rearmPeriod > 0) InvokeRepeating("Tick", rearmPeriod, rearmPeriod);
        }
    }
    void Throws() { throw std::runtime_error("call failed"); }
};

Caller* MakeCaller() { return engine::GameObject::Create("caller")->AddComponent<Caller>(); }

TEST(CallsByName, NeverInTheArmingFrameAndDueOrderIsDueTimeThenArmingOrder) {
    engine::test::Harness h(0.1);
    Caller* c = MakeCaller();
    c->Invoke("B", 0.15f);
    c->Invoke("A", 0.15f);  // same due time, armed later
    c->Invoke("B", 0.05f);  // due earlier
    c->Invoke("A", 0.0f);   // next frame
    EXPECT_TRUE(c->IsInvoking("A"));
    EXPECT_TRUE(c->calls.empty());
    h.Step();  // t = 0.1: due 0.0 (A), then 0.05 (B)
    EXPECT_EQ(c->calls, (std::vector<std::string>{"A@1", "B@1"}));
    h.Step();  // t = 0.2: both due at 0.15, in arming order
    EXPECT_EQ(c->calls, (std::vector<std::string>{"A@1", "B@1", "B@2", "A@2"}));
    EXPECT_FALSE(c->IsInvoking());
}

TEST(CallsByName, ACallArmedInsideAFrameWaitsForTheNextFrame) {
    engine::test::Harness h(0.1);
    Caller* c = MakeCaller();
    h.Step();
    c->Invoke("A", 0);  // armed between frames 1 and 2, i.e. counted to frame 1
    auto arm = engine::AddFramePollHook([&] {
        if (engine::Time::frameCount() == 2) c->Invoke("B", -5.0f);
    });
    h.Step();
    EXPECT_EQ(c->calls, (std::vector<std::string>{"A@2"}));
    h.Step();
    EXPECT_EQ(c->calls, (std::vector<std::string>{"A@2", "B@3"}));
}

TEST(CallsByName, SixtyPendingCallsOfOneNameAllFireInOrder) {
    engine::test::Harness h(0.01);
    Caller* c = MakeCaller();
    for (int i = 0; i < 60; ++i) c->Invoke(i % 2 ? "A" : "B", 0.05f * static_cast<float>(i + 1));
    EXPECT_TRUE(c->IsInvoking("A"));
    h.AdvanceSeconds(3.5);
    ASSERT_EQ(c->calls.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(c->calls[static_cast<std::size_t>(i)][0], i % 2 ? 'A' : 'B') << i;
    EXPECT_FALSE(c->IsInvoking());
}

TEST(CallsByName, CancelByNameLeavesOtherNames) {
    engine::test::Harness h(0.1);
    Caller* c = MakeCaller();
    for (int i = 0; i < 5; ++i) c->Invoke("A", 0.2f);
    c->Invoke("B", 0.2f);
    c->CancelInvoke("A");
    EXPECT_FALSE(c->IsInvoking("A"));
    EXPECT_TRUE(c->IsInvoking("B"));
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"B@2"}));
    // Arming again after a cancel works as new.
    c->Invoke("A", 0.1f);
    h.AdvanceSeconds(0.2);
    EXPECT_EQ(c->calls.back().substr(0, 1), "A");
}

TEST(CallsByName, ACallThatCancelsEverythingStopsTheRestOfItsComponent) {
    engine::test::Harness h(0.1);
    Caller* c = MakeCaller();
    c->cancelAllInA = true;
    c->Invoke("A", 0.1f);
    c->Invoke("B", 0.1f);  // same frame, armed after A: cancelled by A before it runs
    c->InvokeRepeating("Tick", 0.5f, 0.5f);
    h.AdvanceSeconds(2.0);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"A@1"}));
    EXPECT_TRUE(c->tickTimes.empty());
}

TEST(CallsByName, RepeatsKeepCadenceAtMostOnceAFrame) {
    struct Case {
        double frame;
        float delay, period;
        std::vector<float> expected;  // times of the frames they run in, over 1 s
    };
    const Case cases[] = {
        // Frames of 0.1 s: due times fall on frames exactly.
        {0.1, 0.1f, 0.2f, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}},
        // Frames of 0.03 s: the due times 0.05, 0.25, 0.45 ... fall on the first frame after each.
        {0.03, 0.05f, 0.2f, {0.06f, 0.27f, 0.45f, 0.66f, 0.87f}},
        // A period shorter than the frame: one call per frame, the backlog is not run twice a frame.
        {0.1, 0.0f, 0.01f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}},
    };
    for (const Case& k : cases) {
        engine::test::Harness h(k.frame);
        Caller* c = MakeCaller();
        c->InvokeRepeating("Tick", k.delay, k.period);
        h.AdvanceSeconds(1.0);
        ASSERT_EQ(c->tickTimes.size(), k.expected.size()) << "frame " << k.frame << " period " << k.period;
        for (std::size_t i = 0; i < k.expected.size(); ++i)
            EXPECT_NEAR(c->tickTimes[i], k.expected[i], 1e-4) << "call " << i << ", frame " << k.frame;
    }
}

TEST(CallsByName, ARunningRepeatMayCancelItselfAndArmANewOne) {
    engine::test::Harness h(0.1);
    Caller* c = MakeCaller();
    c->tickLimit = 2;
    c->rearmPeriod = 0.3f;
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    h.AdvanceSeconds(1.0 + 1e-6);
    // 0.1, 0.2 at the old cadence; then 0.5, 0.8 at the new one.
    ASSERT_EQ(c->tickTimes.size(), 4u);
    EXPECT_NEAR(c->tickTimes[1], 0.2f, 1e-4);
    EXPECT_NEAR(c->tickTimes[2], 0.5f, 1e-4);
    EXPECT_NEAR(c->tickTimes[3], 0.8f, 1e-4);
    EXPECT_TRUE(c->IsInvoking("Tick"));

    c->tickLimit = 5;
    c->rearmPeriod = 0;
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(c->tickTimes.size(), 5u);
    EXPECT_FALSE(c->IsInvoking("Tick"));
}

TEST(CallsByName, UnknownNameIsLoggedAndIgnored) {
    engine::test::Harness h(0.1);
    Caller* c = MakeCaller();
    c->Invoke("Nope", 0.1f);
    c->InvokeRepeating("Nope", 0.1f, 0.1f);
    EXPECT_FALSE(c->IsInvoking("Nope"));
    EXPECT_FALSE(c->IsInvoking());
    EXPECT_FALSE(c->CallByName("Nope"));
    EXPECT_EQ(h.LogCount("\"Nope\""), 3);
    h.Step(3);
    EXPECT_TRUE(c->calls.empty());
    EXPECT_TRUE(c->CallByName("A"));
    EXPECT_EQ(c->calls.size(), 1u);
}

TEST(CallsByName, PendingCallsDieWithTheComponentAndThrowingCallsAreContained) {
    engine::test::Harness h(0.1);
    h.ExpectErrorLog("threw: call failed");
    Caller* c = MakeCaller();
    Caller* other = MakeCaller();
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    c->Invoke("A", 0.5f);
    other->InvokeRepeating("Throws", 0.1f, 0.1f);
    other->InvokeRepeating("Tick", 0.1f, 0.1f);
    h.Step(2);
    engine::Destroy(c->gameObject());
    h.AdvanceSeconds(1.0);  // no call reaches the freed component (the sanitizer build checks)
    EXPECT_EQ(other->tickTimes.size(), 12u) << "the throwing call kept repeating beside it";
    EXPECT_GE(h.LogCount("call failed"), 10);
}

}  // namespace

// The frame runs its work in one fixed order; later code relies on it (results before input, input
// before game logic, removals and loads last).
#include "support/Harness.h"

#include "platform/engine/FrameHook.h"
#include "platform/threads/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the names of the frame's steps in one shared trace and compares that trace with the
// expected order, one frame at a time. A component, several frame hooks, a posted function and a
// scene's composing function write through g_trace, and entries are dropped while it is null. The
// component arms a call by name, a routine and a posted function in its first Update, so that the
// second frame holds those kinds of work together. The other tests check that a hook lasts as long
// as its handle and that the clock moves before poll hooks read it.
std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
    if (g_trace) g_trace->push_back(std::move(s));
}

class Recorder : public engine::Component {
public:
    Recorder() {
        Bind("Called", &Recorder::Called);
        Bind("Run", &Recorder::Run);
    }
    bool armed = false;

protected:
    void Start() override { Trace("Start"); }
    void FixedUpdate() override { Trace("FixedUpdate"); }
    void Update() override {
        Trace("Update");
        if (armed) return;
        armed = true;
        // Armed in frame 1: these act in frame 2.
        Invoke("Called", 0);
        StartRoutine("Run");
        engine::MainThreadDispatcher::Instance().Post([] { Trace("dispatcher"); });
    }
    void LateUpdate() override { Trace("LateUpdate"); }
    void OnDestroy() override { Trace("OnDestroy"); }

private:
    void Called() { Trace("call by name"); }
    engine::Routine Run() {
        co_await engine::NextFrame{};
        Trace("routine");
        co_await engine::EndOfFrame{};
        Trace("end of frame");
        // Both requests are made in the end-of-frame step and still take effect in that same
        // frame: OnDestroy is traced first, then scene 1 is composed.
        engine::Destroy(gameObject());
        engine::SceneManager::LoadScene(1);
    }
};

TEST(FrameOrder, EveryStepRunsInItsPlace) {
    engine::test::Harness h(0.02);  // one fixed tick per frame
    std::vector<std::string> trace;
    g_trace = &trace;
    h.RegisterScene(0, "first", [](engine::Scene& s) { s.CreateRoot("R")->AddComponent<Recorder>(); });
    h.RegisterScene(1, "second", [](engine::Scene&) { Trace("scene 1 composed"); });
    h.LoadScene(0);
    auto poll = engine::AddFramePollHook([] { Trace("poll"); });
    auto input = engine::AddFrameHook(engine::FrameStage::Input, [] { Trace("input"); });
    auto render = engine::AddFrameHook(engine::FrameStage::LayoutRender, [] { Trace("layout and render"); });

    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"poll", "input", "Start", "Update", "LateUpdate", "layout and render"}))
        << "frame 1: FixedUpdate waits for Start, as components are not stepped before they start";
    trace.clear();

    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"dispatcher", "poll", "input", "FixedUpdate", "Update", "call by name",
                                               "routine", "LateUpdate", "layout and render", "end of frame",
                                               "OnDestroy", "scene 1 composed"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    // trace is declared after h and so is destroyed before it. With the pointer null, a Trace call
    // made while h is torn down is dropped instead of reaching a dead vector.
    g_trace = nullptr;
}

TEST(FrameOrder, RemovedHookNoLongerRuns) {
    engine::test::Harness h;
    int runs = 0;
    {
        // The registration lives with this handle: two runs happen inside the block, and the two
        // frames after it add none.
        auto hook = engine::AddFramePollHook([&] { ++runs; });
        h.Step(2);
    }
    h.Step(2);
    EXPECT_EQ(runs, 2);
}

TEST(FrameOrder, TimeAdvancesFirstAndCountsFrames) {
    engine::test::Harness h(0.1);
    float seen = -1;
    auto hook = engine::AddFramePollHook([&] { seen = engine::Time::time(); });
    h.Step(3);
    EXPECT_NEAR(seen, 0.3f, 1e-5);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    EXPECT_NEAR(engine::Time::deltaTime(), 0.1f, 1e-6);

    engine::Time::SetTimeScale(0.5f);
    h.Step();
    EXPECT_NEAR(engine::Time::deltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 0.1f, 1e-6);
    // Three frames at full scale give 0.3; the fourth adds 0.1 * 0.5 = 0.05 to scaled time but the
    // whole 0.1 to unscaled time.
    EXPECT_NEAR(engine::Time::time(), 0.35f, 1e-5);
    EXPECT_NEAR(engine::Time::unscaledTime(), 0.4f, 1e-5);
}

}  // namespace

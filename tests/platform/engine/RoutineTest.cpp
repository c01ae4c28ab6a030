// Step routines: wait timing and the handle semantics the screens rely on.
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Routine;

// A component that runs whatever routine a test hands it.
class Host : public engine::Component {
public:
    // Binding ties the string "Counting" to the method, which is what lets tests start and stop it
    // by name; a name that was never bound gives back an invalid handle.
    Host() { Bind("Counting", &Host::Counting); }
    std::vector<std::string> trace;
    // Raised by each resumption of each Counting run on this host, so two runs started side by
    // side add 2 per wait.
    int steps = 0;

    // Counts before it waits, so a start adds 1 at once and each elapsed 0.1 s adds another: with
    // 0.1 s frames it reads 1 after the start and 4 after 0.3 s. The loop has no exit, so a run
    // ends through its owner.
    Routine Counting() {
        while (true) {
            ++steps;
            co_await engine::WaitForSeconds(0.1f);
        }
    }
};

engine::GameObject* MakeHost(const char* name = "host") {
    auto* o = engine::GameObject::Create(name);
    o->AddComponent<Host>();
    return o;
}

// --- wait timing --------------------------------------------------------------------------------------

Routine WaitOnce(std::int64_t* resumedFrame, float seconds, bool realtime) {
    // The frame is written through the pointer only after the wait, so the target must outlive the
    // routine. Callers preset it to -1, which tells a wait that never resumed from any real frame.
    if (realtime) {
        co_await engine::WaitForSecondsRealtime(seconds);
    } else {
        co_await engine::WaitForSeconds(seconds);
    }
    *resumedFrame = engine::Time::frameCount();
}

TEST(RoutineWait, ResumesOnFirstFrameAtOrPastItsTimeNeverInTheStartingFrame) {
    struct Case {
        float seconds;
        bool realtime;
        std::int64_t expectedFrame;  // frames of 0.1 s; the wait starts in frame 1
    };
    // A wait of 0.3 s begun in frame 1 is due three frames later, in frame 4. 0.1001 s is a hair
    // more than one frame, so it needs two and resumes in frame 3. Zero, negative and tiny waits
    // still cost one frame, hence 2 and never 1.
    const Case cases[] = {
        {0.0f, false, 2},    {-1.0f, false, 2}, {1e-7f, false, 2}, {0.05f, false, 2}, {0.1f, false, 2},
        {0.1001f, false, 3}, {0.3f, false, 4},  {0.3f, true, 4},   {0.0f, true, 2},
    };
    for (const Case& c : cases) {
        // A new harness per case starts the frame count over; the hook below depends on meeting
        // frame 1 again.
        engine::test::Harness h(0.1);
        auto* host = MakeHost()->GetComponent<Host>();
        std::int64_t resumed = -1;
        // Starting from a hook puts the start inside frame 1 instead of before it. The frame check
        // keeps later polls from starting a second wait that would overwrite the result.
        auto start = engine::AddFramePollHook([&] {
            if (engine::Time::frameCount() == 1) host->StartRoutine(WaitOnce(&resumed, c.seconds, c.realtime));
        });
        h.Step(6);
        EXPECT_EQ(resumed, c.expectedFrame) << "wait " << c.seconds << (c.realtime ? " realtime" : " scaled");
    }
}

TEST(RoutineWait, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    engine::Time::SetTimeScale(0.5f);
    std::int64_t scaled = -1, real = -1;
    // Both waits start before the first step, so here the frame number equals the number of frames
    // waited. At scale 0.5 each 0.1 s frame adds 0.05 s of scaled time, so 0.2 s takes four
    // frames, while the realtime wait takes two.
    host->StartRoutine(WaitOnce(&scaled, 0.2f, false));
    host->StartRoutine(WaitOnce(&real, 0.2f, true));
    h.Step(5);
    EXPECT_EQ(real, 2);    // 0.2 s of real time
    EXPECT_EQ(scaled, 4);  // 0.2 s of scaled time is 0.4 s of real time
}

TEST(RoutineWait, NextFrameEndOfFrameUntilAndFixedUpdate) {
    engine::test::Harness h(0.05);  // 2.5 fixed ticks of 0.02 s per frame
    auto* host = MakeHost()->GetComponent<Host>();
    bool flag = false;
    std::vector<std::string> order;
    // The captures live in the closure object and not in the coroutine's own frame, so the lambda
    // has to be a named local that outlasts the routine. Calling a temporary lambda would leave
    // the resumed body with dangling references.
    auto lambda = [&]() -> Routine {
        co_await engine::NextFrame{};
        order.push_back("next frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::EndOfFrame{};
        order.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::WaitUntil([&] { return flag; });
        order.push_back("until " + std::to_string(engine::Time::frameCount()));
        co_await engine::WaitForFixedUpdate{};
        order.push_back("fixed " + std::to_string(engine::Time::frameCount()));
    };
    // Started before frame 1, so NextFrame ends in frame 1 and EndOfFrame later in that same
    // frame. The predicate then stays false through frames 2 and 3.
    host->StartRoutine(lambda());
    h.Step(3);
    // Set between frames, so frame 4 is the first whose poll sees it. The fixed wait that begins
    // there resumes with the ticks of frame 5.
    flag = true;
    h.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"next frame 1", "end of frame 1", "until 4", "fixed 5"}));
}

// A component routine waiting on a predicate that holds a handle to another object, as screens wait
// for a panel to go: the predicate lives across frames and its target's removal.
class Watcher : public engine::Component {
public:
    Watcher() { Bind("WaitForGone", &Watcher::WaitForGone); }
    // Converts to false once the object it points to has been removed, which is the change the
    // predicate looks for.
    engine::Ref<engine::GameObject> watched;
    // Number of times the predicate was evaluated, to show that it is polled over several frames
    // and not asked once.
    int asked = 0;
    bool seenGone = false;
    // The predicate takes its own copy of the handle when the routine starts, so `watched` must be
    // set before that and later changes to the member have no effect on a running wait.
    Routine WaitForGone() {
        // Named, not a temporary of the co_await: see the note on WaitUntil.
        engine::WaitUntil gone([this, target = watched] {
            ++asked;
            return !target;
        });
        co_await gone;
        seenGone = true;
    }
};

TEST(RoutineWait, APredicateHoldingAHandleLivesAcrossFramesAndItsTargetsRemoval) {
    engine::test::Harness h(0.1);
    auto* watched = engine::GameObject::Create("watched");
    auto* watcher = engine::GameObject::Create("watcher")->AddComponent<Watcher>();
    // Has to come before StartRoutine: with an empty handle the predicate would be true on its
    // first poll.
    watcher->watched = watched;
    watcher->StartRoutine("WaitForGone");
    h.Step(3);
    EXPECT_FALSE(watcher->seenGone);
    engine::Destroy(watched);
    h.Step(2);
    EXPECT_TRUE(watcher->seenGone);
    // Three frames with the target present and one poll that finds it gone make 4. It is a lower
    // bound, so an extra poll at the start of the wait would not fail the test.
    EXPECT_GE(watcher->asked, 4);
}

TEST(RoutineWait, AwaitingAnotherRoutineResumesAfterItEnds) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    std::vector<std::string> order;
    auto child = [&]() -> Routine {
        order.push_back("child starts");
        co_await engine::WaitForSeconds(0.2f);
        order.push_back("child ends");
    };
    auto parent = [&]() -> Routine {
        order.push_back("parent starts");
        // Awaiting a routine runs it at once up to its first wait, within the same StartRoutine
        // call. That is why both start lines are present before any frame has been stepped.
        co_await child();
        order.push_back("parent resumes " + std::to_string(engine::Time::frameCount()));
    };
    host->StartRoutine(parent());
    EXPECT_EQ(order, (std::vector<std::string>{"parent starts", "child starts"}));
    h.Step(4);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[2], "child ends");
    // rfind with position 0 is a starts-with test; the frame number at the end is left open on
    // purpose of the order being what counts.
    EXPECT_EQ(order[3].rfind("parent resumes", 0), 0u);
}

// --- the handle -----------------------------------------------------------------------------------------

// Steps: "a" then wait 1 s, "b" then wait 1 s, "c" then end.
Routine Steps(std::vector<std::string>* out) {
    // The vector is written to on every resumption, so it must live as long as the routine can
    // still run.
    out->push_back("a");
    co_await engine::WaitForSeconds(1.0f);
    out->push_back("b");
    co_await engine::WaitForSeconds(1.0f);
    out->push_back("c");
}

TEST(RoutineHandle, StartRunsAtOnceToTheFirstWaitAndStartingARunningOneDoesNothing) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    std::vector<std::string> out;
    Routine r = Steps(&out);
    EXPECT_TRUE(out.empty()) << "making a routine runs nothing";
    EXPECT_FALSE(r.IsRunning());
    host->StartRoutine(r);
    EXPECT_EQ(out, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(r.IsRunning());
    // Unlike a start after Stop, this must not cut the pending wait short: "b" may appear only
    // after the full second.
    host->StartRoutine(r);
    EXPECT_EQ(out, (std::vector<std::string>{"a"}));
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
}

TEST(RoutineHandle, StopKeepsItAndStartResumesAtOnceAfterTheLastWait) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    std::vector<std::string> out;
    Routine r = host->StartRoutine(Steps(&out));
    // 0.2 s into the first 1 s wait, so the routine is stopped while the wait is still pending.
    h.Step(2);
    r.Stop();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_FALSE(r.IsDone());
    // Far beyond the end of the original wait, so a timer still ticking for the stopped routine
    // would show up as a "b".
    h.AdvanceSeconds(3.0);
    EXPECT_EQ(out, (std::vector<std::string>{"a"})) << "a stopped routine stays where it is";
    host->StartRoutine(r);  // the pending 1 s wait is dropped
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
    // The second wait counts from the restart, so "c" needs a whole second from here.
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(r.IsDone());
    host->StartRoutine(r);  // a finished routine does not run again
    EXPECT_EQ(out.size(), 3u);
    // A fresh run is a new call.
    r = host->StartRoutine(Steps(&out));
    // The new call has its own coroutine state and begins again at "a", while the vector keeps the
    // three earlier entries.
    EXPECT_EQ(out.back(), "a");
    EXPECT_EQ(out.size(), 4u);
}

TEST(RoutineHandle, StopInsideAStepLetsTheStepFinish) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    std::vector<std::string> out;
    // Declared empty so that the body can capture it by reference. The body does not run until
    // StartRoutine, by which time the real handle has been assigned.
    Routine self;
    auto body = [&]() -> Routine {
        out.push_back("before stop");
        // Stop cannot interrupt code that is executing; it takes effect at the next co_await, so
        // the line after it still runs.
        self.Stop();
        out.push_back("after stop, same step");
        co_await engine::NextFrame{};
        out.push_back("next step");
    };
    self = body();
    host->StartRoutine(self);
    h.Step(3);
    EXPECT_EQ(out, (std::vector<std::string>{"before stop", "after stop, same step"}));
    // The routine stands at its NextFrame wait; starting it drops that wait and runs the rest at
    // once, with no frame stepped.
    host->StartRoutine(self);
    EXPECT_EQ(out.back(), "next step");
}

struct HandleKeeper {
    // Static handles live until the process ends, longer than any component or harness that a test
    // creates.
    static inline Routine handles[2];
};

TEST(RoutineHandle, ClassWideHandlesOutliveTheirOwner) {
    std::vector<std::string> out;
    {
        // The inner scope ends the harness while the static handles still refer to its routines,
        // which sets up the Stop call after it.
        engine::test::Harness h(0.1);
        h.RegisterScene(0, "s", [](engine::Scene& s) { s.CreateRoot("host")->AddComponent<Host>(); });
        h.LoadScene(0);
        auto* host = h.GetComponent<Host>("host");
        HandleKeeper::handles[0] = host->StartRoutine(Steps(&out));
        HandleKeeper::handles[1] = host->StartRoutine("Counting");
        h.LoadScene(0);  // the owner goes with the old scene
        EXPECT_TRUE(HandleKeeper::handles[0].IsDone());
        EXPECT_EQ(HandleKeeper::handles[0].owner(), nullptr);
        HandleKeeper::handles[0].Stop();  // no-op
        // Looked up again because the second load composed a new "host"; the earlier pointer
        // refers to a component that no longer exists.
        auto* fresh = h.GetComponent<Host>("host");
        fresh->StartRoutine(HandleKeeper::handles[1]);  // a routine of a gone component never resumes
        h.AdvanceSeconds(2.0);
        EXPECT_EQ(out, (std::vector<std::string>{"a"}));
        // The Counting run belonged to the old component, so handing it to the new one neither
        // revives it nor touches the new counter.
        EXPECT_EQ(fresh->steps, 0);
    }
    HandleKeeper::handles[0].Stop();  // even with no runtime at all
    // Emptied here so that the handles do not carry routine state into later tests or static
    // destruction.
    HandleKeeper::handles[0] = {};
    HandleKeeper::handles[1] = {};
}

TEST(RoutineHandle, DeactivatingTheObjectStopsItsRoutinesResumably) {
    engine::test::Harness h(0.1);
    auto* o = MakeHost();
    auto* host = o->GetComponent<Host>();
    Routine r = host->StartRoutine("Counting");
    EXPECT_EQ(host->steps, 1);
    // One step at the start plus three waits of 0.1 s give 4.
    h.AdvanceSeconds(0.3);
    EXPECT_EQ(host->steps, 4);
    o->SetActive(false);
    EXPECT_FALSE(r.IsRunning());
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(host->steps, 4);
    // The start is refused without an error: the handle comes back, but it is not running.
    EXPECT_FALSE(host->StartRoutine(Steps(&host->trace)).IsRunning()) << "no start on an inactive object";
    o->SetActive(true);
    // The same handle picks up after its dropped wait, so the count goes from 4 to 5 within this
    // call.
    host->StartRoutine(r);
    EXPECT_EQ(host->steps, 5);
}

TEST(RoutineHandle, DisablingTheComponentKeepsRoutinesRunning) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    host->StartRoutine("Counting");
    // Disabling the component differs from deactivating its object: the count still reaches 1 + 3
    // = 4.
    host->SetEnabled(false);
    h.AdvanceSeconds(0.3);
    EXPECT_EQ(host->steps, 4);
}

TEST(RoutineHandle, ByNameStartsOneMoreEachTimeAndStopsAllOfThatName) {
    engine::test::Harness h(0.1);
    auto* host = MakeHost()->GetComponent<Host>();
    host->StartRoutine("Counting");
    // Each start by name makes a separate run. Both step at once, giving 2, and both step again
    // after 0.1 s, giving 4.
    host->StartRoutine("Counting");
    EXPECT_EQ(host->steps, 2);
    h.AdvanceSeconds(0.1);
    EXPECT_EQ(host->steps, 4);
    // One call has to end both runs; had one survived, the next second would raise the count.
    host->StopRoutine("Counting");
    h.AdvanceSeconds(1.0);
    EXPECT_EQ(host->steps, 4);
    // An unknown name is reported through the log and an invalid handle, not through an exception.
    EXPECT_FALSE(host->StartRoutine("NoSuchRoutine").valid());
    EXPECT_TRUE(h.LogContains("no routine \"NoSuchRoutine\""));
}

TEST(RoutineHandle, ARoutineBelongsToItsComponentAndEndsWithIt) {
    engine::test::Harness h(0.1);
    auto* o = MakeHost();
    auto* host = o->GetComponent<Host>();
    Routine r = host->StartRoutine("Counting");
    engine::Destroy(o);
    // Destroy is given a frame to take effect. The handle can still be queried after its owner is
    // gone, and reports the routine as done.
    h.Step();
    EXPECT_TRUE(r.IsDone());
    EXPECT_FALSE(r.IsRunning());
}

TEST(RoutineHandle, AnExceptionEndsOnlyThatRoutine) {
    engine::test::Harness h(0.1);
    h.ExpectErrorLog("a step routine of engine threw: boom");
    auto* host = MakeHost()->GetComponent<Host>();
    auto thrower = []() -> Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    };
    auto throwsAtOnce = []() -> Routine {
        throw std::runtime_error("boom at once");
        // Never reached, but the co_return keyword makes this lambda a coroutine. Without it the
        // exception would leave the plain call throwsAtOnce(), before StartRoutine had a routine
        // to guard.
        co_return;
    };
    Routine early = host->StartRoutine(throwsAtOnce());  // the caller of StartRoutine never sees it
    EXPECT_TRUE(early.IsDone());
    Routine bad = host->StartRoutine(thrower());
    Routine good = host->StartRoutine("Counting");
    // The thrower fails on its first resumption; the remaining frames show that the other routine
    // on the same host goes on.
    h.Step(3);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_TRUE(h.LogContains("boom"));
}

}  // namespace

namespace {

class Maker : public engine::Component {
public:
    int steps = 0;
    // A member coroutine reads `this` on every pass, so it must not be resumed once the Maker is
    // gone, no matter which component runs it.
    engine::Routine Loop() {
        while (true) {
            ++steps;
            co_await engine::NextFrame{};
        }
    }
};

TEST(RoutineHandle, ARoutineStartedElsewhereEndsWhenItsMakerGoes) {
    engine::test::Harness h;
    auto* maker = engine::GameObject::Create("maker")->AddComponent<Maker>();
    auto* runner = MakeHost("runner")->GetComponent<Host>();
    // Two components are involved: `maker` supplies the body and its `this`, while `runner` drives
    // it.
    Routine r = runner->StartRoutine(maker->Loop());
    h.Step(2);
    // One step at the start and one in each of two frames.
    EXPECT_EQ(maker->steps, 3);
    // Immediate removal leaves no frame in between, and the runner stays alive, so it is the loss
    // of the maker alone that ends the routine.
    engine::DestroyImmediate(maker->gameObject());
    h.Step(2);  // never resumed again: its `this` is gone (the sanitizer build checks)
    EXPECT_TRUE(r.IsDone());
}

}  // namespace

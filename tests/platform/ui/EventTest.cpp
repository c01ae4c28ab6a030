/*
 * Checks which listeners an event runs, in what order, and what becomes of them when they are
 * removed, copied, throw or lose their target. Scene-bound listeners carry a name and a state that
 * can silence them and are run before the run-time ones, which have neither. Listeners count their
 * calls in locals or in static fields, and the tests compare those counts after Invoke. The tests
 * with a scene wire events to component methods and then destroy or copy the objects behind them.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "support/ErrorLog.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::ui::Event;

TEST(Event, SceneBoundListenersRunByStateAndRunTimeOnesAlways) {
    struct Case {
        int state;
        bool runs;
    };
    // State 0 silences the bound listener, while 1 and 2 both let it run. The run-time listener
    // has no state and is called in each case, after the bound one.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        std::vector<std::string> calls;
        Event<int> ev;
        ev.AddPersistentListener("Bound", [&](int v) { calls.push_back("bound" + std::to_string(v)); });
        ev.AddListener([&](int v) { calls.push_back("runtime" + std::to_string(v)); });
        ev.SetPersistentListenerState(0, c.state);
        ev.Invoke(7);
        std::vector<std::string> expected;
        if (c.runs) expected.push_back("bound7");
        expected.push_back("runtime7");
        EXPECT_EQ(calls, expected) << "state " << c.state;
        EXPECT_EQ(ev.GetPersistentListenerState(0), c.state);
    }
}

TEST(Event, RemoveAllListenersKeepsSceneBoundOnes) {
    int bound = 0, runtime = 0;
    Event<> ev;
    ev.AddPersistentListener("Bound", [&] { ++bound; });
    ev.AddListener([&] { ++runtime; });
    ev.AddListener([&] { ++runtime; });
    ev.RemoveAllListeners();
    // Adds ten rather than one so that the total tells who ran: 10 means just the new listener,
    // while 12 would mean that the two removed ones were still called.
    ev.AddListener([&] { runtime += 10; });  // the usual "replace the action" step
    ev.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(runtime, 10);
    EXPECT_EQ(ev.GetPersistentEventCount(), 1);
    // No listener has index 5; the query answers -1, which is not one of the states used here.
    EXPECT_EQ(ev.GetPersistentListenerState(5), -1);
    ev.SetPersistentListenerState(5, 0);  // out of range: ignored
    ev.Invoke();
    EXPECT_EQ(bound, 2);
}

TEST(Event, ListenersChangedWhileFiringTakeEffectNextTime) {
    Event<> ev;
    int later = 0;
    bool replaced = false;
    ev.AddListener([&] {
        if (replaced) return;
        replaced = true;
        // The listener removes itself while it is running, so Invoke must not depend on the live
        // list during a round. The listener added here waits for the next Invoke, hence `later` is
        // still 0 after the first.
        ev.RemoveAllListeners();
        ev.AddListener([&] { ++later; });
    });
    ev.Invoke();
    EXPECT_EQ(later, 0);
    ev.Invoke();
    EXPECT_EQ(later, 1);
}

TEST(Event, AThrowingListenerEndsOnlyItself) {
    engine::test::ExpectErrorLog("ui event: a listener failed: boom");
    Event<> ev;
    int after = 0;
    // Bound listeners run first, so the count of 1 below shows that the exception neither left
    // Invoke nor kept the next listener from its turn.
    ev.AddPersistentListener("Throws", [] { throw std::runtime_error("boom"); });
    ev.AddListener([&] { ++after; });
    ev.Invoke();
    EXPECT_EQ(after, 1);
}

TEST(Event, CopiesKeepSceneBoundListenersOnly) {
    int bound = 0, runtime = 0;
    Event<> ev;
    ev.AddPersistentListener(
        "Bound", [&] { ++bound; }, 0);
    ev.AddListener([&] { ++runtime; });
    Event<> copy = ev;
    // The copy has its own state: switching it on makes the bound listener run from the copy,
    // while the original stays at 0. The run-time listener was not copied, so `runtime` stays 0.
    copy.SetPersistentListenerState(0, 2);
    copy.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(ev.GetPersistentListenerState(0), 0);
}

// A scene component whose methods are wired to events.
class Counter : public engine::Component {
public:
    // Static, so that the counts can still be read once the component is destroyed and add up over
    // copies of it. They outlive a test, so each one that uses them resets them first.
    static inline int hits = 0;
    static inline int taken = 0;
    void Hit() { ++hits; }
    void Take(int v) { taken += v; }
};

TEST(Event, ListenerOfARemovedTargetIsSkipped) {
    engine::test::UiDriver ui;
    Event<> hit;
    Event<int> take;
    Counter::hits = Counter::taken = 0;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* counter = engine::GameObject::Create("Target")->AddComponent<Counter>();
        hit.AddPersistentListener("Hit", counter, &Counter::Hit);
        take.AddPersistentListener("Take", counter, &Counter::Take);
    });
    ui.LoadScene(0);
    hit.Invoke();
    take.Invoke(5);
    EXPECT_EQ(Counter::hits, 1);
    EXPECT_EQ(Counter::taken, 5);
    // Destroy alone is not relied on to remove the target; the step after it completes the removal
    // before the events fire again. The listener itself stays listed, so its method name can still
    // be read.
    engine::Destroy(ui.Get("Target"));
    ui.Step();
    hit.Invoke();  // the component is gone: nothing runs (and nothing touches freed memory)
    take.Invoke(5);
    EXPECT_EQ(Counter::hits, 1);
    EXPECT_EQ(Counter::taken, 5);
    EXPECT_EQ(hit.GetPersistentMethodName(0), "Hit");
}

TEST(Event, ACopiedTemplateCallsItsOwnComponent) {
    engine::test::UiDriver ui;
    Counter::hits = 0;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* card = engine::GameObject::Create("Card");
        auto* counter = card->AddComponent<Counter>();
        auto* button = engine::GameObject::Create("Btn", card)->AddComponent<engine::ui::Button>();
        button->onClick.AddPersistentListener("Hit", counter, &Counter::Hit);
    });
    ui.LoadScene(0);
    auto* original = ui.Get("Card");
    // The button sits on a child and its listener points to a component on the parent, so the copy
    // must redirect it to its own Counter. Still bound to the destroyed original, the listener
    // would be skipped and `hits` would stay 0.
    auto* copy = engine::Instantiate(original);
    engine::Destroy(original);  // the template goes; the copy's wiring must not follow it
    ui.Step();
    copy->GetChild(0)->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(Counter::hits, 1);
}

TEST(Button, CodePressRunsEverythingButPointerNeedsInteractable) {
    engine::test::UiDriver ui;
    int bound = 0, runtime = 0;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* button = engine::GameObject::Create("Btn")->AddComponent<engine::ui::Button>();
        button->onClick.AddPersistentListener("Bound", [&] { ++bound; });
        button->onClick.AddListener([&] { ++runtime; });
        button->interactable = false;
    });
    ui.LoadScene(0);
    auto* button = ui.GetComponent<engine::ui::Button>("Btn");
    ui.Click("Btn");
    EXPECT_EQ(bound + runtime, 0);
    button->Press();  // chosen by code even when the button is off
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(runtime, 1);
    button->interactable = true;
    // Now the button accepts clicks but its bound listener is silenced, so the click raises only
    // `runtime`, from 1 to 2.
    button->onClick.SetPersistentListenerState(0, 0);
    ui.Click("Btn");
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(runtime, 2);
    EXPECT_EQ(ui.ClickListenerState("Btn"), 0);
}

}  // namespace

// Failures stay where they happen, and late results never reach a removed receiver.
#include "support/Harness.h"

#include "platform/engine/Application.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "platform/threads/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Throws from the one hook named at construction and counts what still reaches it.
// Faulty::Where(-1) matches no hook, which makes a well-behaved component.
class Faulty : public engine::Component {
public:
    enum class Where { Awake, Start, Update, LateUpdate, Quit };
    explicit Faulty(Where w) : where(w) {}
    Where where;
    int updates = 0;
    bool quitSeen = false;

protected:
    void Awake() override { Fail(Where::Awake); }
    void Start() override { Fail(Where::Start); }
    void Update() override {
        // Counted before the throw, so an update that fails is still included; quitSeen is set
        // first for the same reason.
        ++updates;
        Fail(Where::Update);
    }
    void LateUpdate() override { Fail(Where::LateUpdate); }
    void OnApplicationQuit() override {
        quitSeen = true;
        Fail(Where::Quit);
    }

private:
    void Fail(Where w) {
        if (w == where) throw std::runtime_error("fault in hook");
    }
};

TEST(Containment, AThrowingHookEndsOnlyThatHook) {
    for (auto where : {Faulty::Where::Awake, Faulty::Where::Start, Faulty::Where::Update, Faulty::Where::LateUpdate,
                       Faulty::Where::Quit}) {
        engine::test::Harness h;
        h.ExpectErrorLog("threw: fault in hook");
        auto* bad = engine::GameObject::Create("bad")->AddComponent<Faulty>(where);
        auto* good = engine::GameObject::Create("good")->AddComponent<Faulty>(Faulty::Where(-1));
        h.Step(3);
        engine::Application::Quit();
        h.Step();
        EXPECT_EQ(good->updates, 3 + 1);
        EXPECT_EQ(bad->updates, 3 + 1) << "the faulty component keeps getting its other hooks";
        EXPECT_TRUE(good->quitSeen);
        EXPECT_TRUE(h.LogContains("fault in hook"));
        EXPECT_TRUE(engine::Application::quitRequested());
    }
}

TEST(Containment, ThrowingDispatcherWorkAndFrameHooksAreLoggedAndTheFrameGoesOn) {
    engine::test::Harness h;
    h.ExpectErrorLog("threw: bad result");
    h.ExpectErrorLog("threw: bad poll");
    int after = 0;
    engine::MainThreadDispatcher::Instance().Post([] { throw std::runtime_error("bad result"); });
    engine::MainThreadDispatcher::Instance().Post([&] { ++after; });
    auto hook = engine::AddFramePollHook([] { throw std::runtime_error("bad poll"); });
    auto* c = engine::GameObject::Create("c")->AddComponent<Faulty>(Faulty::Where(-1));
    h.Step(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(c->updates, 2);
    EXPECT_TRUE(h.LogContains("bad result"));
    EXPECT_EQ(h.LogCount("bad poll"), 2);
}

TEST(Containment, PostForDropsWorkWhoseOwnerWasRemoved) {
    engine::test::Harness h;
    auto* gone = engine::GameObject::Create("gone")->AddComponent<Faulty>(Faulty::Where(-1));
    auto* stays = engine::GameObject::Create("stays")->AddComponent<Faulty>(Faulty::Where(-1));
    int delivered = 0, dropped = 0;
    auto& dispatcher = engine::MainThreadDispatcher::Instance();
    // A weak pointer does not keep the component alive; it only tells whether it still exists.
    std::weak_ptr<const void> goneToken = gone->AliveToken();
    // The token is taken on the main thread while the capture is built, so the other thread never
    // touches the component.
    std::thread network([&, staysToken = stays->AliveToken()] {
        dispatcher.PostFor(goneToken, [&] { ++dropped; });
        dispatcher.PostFor(staysToken, [&] { ++delivered; });
    });
    network.join();
    // Destroy only marks the object, and the work posted above is already waiting.
    engine::Destroy(gone->gameObject());
    h.Step();  // removal at the end of frame 1, after the drain...
    EXPECT_EQ(dropped, 1) << "...so this one still arrived";
    dispatcher.PostFor(goneToken, [&] { ++dropped; });  // expired now
    dispatcher.PostFor(stays->AliveToken(), [&] { ++delivered; });
    h.Step();
    EXPECT_EQ(dropped, 1);
    // One delivery from each of the two rounds.
    EXPECT_EQ(delivered, 2);
}

TEST(Containment, WorkerResultsComeBackOnTheMainThreadUnlessTheReceiverIsGone) {
    engine::test::Harness h;
    h.ExpectErrorLog("worker: work threw: worker fault");
    auto* receiver = engine::GameObject::Create("receiver")->AddComponent<Faulty>(Faulty::Where(-1));
    auto* leaver = engine::GameObject::Create("leaver")->AddComponent<Faulty>(Faulty::Where(-1));
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> workOffMain{false};
    bool doneOnMain = false, leaverGotIt = false;
    engine::RunOnWorker([&] { workOffMain = std::this_thread::get_id() != mainId; },
                        [&] { doneOnMain = std::this_thread::get_id() == mainId; }, receiver->AliveToken());
    engine::RunOnWorker([] { throw std::runtime_error("worker fault"); });
    engine::RunOnWorker([] {}, [&] { leaverGotIt = true; }, leaver->AliveToken());
    engine::DestroyImmediate(leaver->gameObject());
    engine::WaitForWorkers();
    h.Step();
    EXPECT_TRUE(workOffMain);
    EXPECT_TRUE(doneOnMain);
    EXPECT_FALSE(leaverGotIt);
    EXPECT_TRUE(h.LogContains("worker fault"));
}

}  // namespace

// Scene loads (sync and async), kept objects and the store that keeps only its first copy.
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The session-store pattern: the first copy is kept across loads, a later copy removes itself.
class Store : public engine::Component {
public:
    // Shared by all scenes and all tests in the process. As a Ref it turns false when its store is
    // removed, so a later copy could then take the place.
    static inline engine::Ref<Store> instance;
    int value = 0;

protected:
    // The first copy to wake claims the slot and is exempted from scene unloading. A later copy
    // finds the slot taken and schedules its own removal.
    void Awake() override {
        if (instance) {
            engine::Destroy(gameObject());
            // Without this return the copy would overwrite `instance` and mark itself as kept, and
            // the first store's value would be lost to lookups.
            return;
        }
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
};

// Sees its scene wiring in Awake.
class Wired : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool sawTargetInAwake = false;
    int starts = 0;

protected:
    void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
    void Start() override { ++starts; }
};

void ComposeWithStore(engine::Scene& s) {
    s.CreateRoot("dontDestroy")->AddComponent<Store>();
    auto* panel = s.CreateRoot("Canvas");
    auto* w = engine::GameObject::Create("Panel", panel)->AddComponent<Wired>();
    // Set after AddComponent, yet Awake must already see it: Awake is held back until the whole
    // composition has run.
    w->target = engine::GameObject::Create("Button", panel);
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        // The handle is static, so it is cleared before and after each test; a store left from one
        // test would make the next test's store remove itself.
        Store::instance = nullptr;
        h.RegisterScene(0, "boot", ComposeWithStore);
        h.RegisterScene(1, "onboarding", [](engine::Scene& s) { s.CreateRoot("Login"); });
    }
    ~SceneTest() override { Store::instance = nullptr; }
    engine::test::Harness h{0.1};
};

TEST_F(SceneTest, CompositionWiresBeforeAwakeAndStartComesWithTheFirstFrame) {
    h.LoadScene(0);
    auto* w = h.GetComponent<Wired>("Canvas/Panel");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->sawTargetInAwake);
    EXPECT_EQ(w->starts, 0);
    h.Step();
    EXPECT_EQ(w->starts, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "boot");
}

TEST_F(SceneTest, LoadSceneAppliesAtTheEndOfTheFrameAndKeepsKeptObjects) {
    h.LoadScene(0);
    h.Step();
    Store::instance->value = 7;
    engine::Ref<engine::GameObject> canvas = h.Find("Canvas");
    // Only queues the load. The old scene stays intact until the frame ends, which the handle to
    // its canvas shows on both sides of the step.
    engine::SceneManager::LoadScene(1);
    EXPECT_TRUE(canvas) << "nothing changes before the end of the frame";
    h.Step();
    EXPECT_FALSE(canvas) << "objects of the old scene are gone";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_NE(h.Find("Login"), nullptr);
    ASSERT_TRUE(Store::instance);
    EXPECT_EQ(Store::instance->value, 7);
    EXPECT_TRUE(Store::instance->gameObject()->isKept());
}

TEST_F(SceneTest, ASecondCopyOfTheKeptStoreRemovesItselfAndLookupFindsTheKeptOne) {
    h.LoadScene(0);
    h.Step();
    Store::instance->value = 42;
    // A plain pointer kept for comparing identity: equal values alone would not prove that the
    // same store survived.
    Store* kept = Store::instance.Get();
    engine::SceneManager::LoadScene(0);  // going back brings a second "dontDestroy"
    h.Step();
    // The frame in which the copy still exists: lookup finds the kept one.
    engine::GameObject* found = engine::Find("dontDestroy");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetComponent<Store>(), kept);
    EXPECT_EQ(found->GetComponent<Store>()->value, 42);
    h.Step();
    int copies = 0;
    // The kept store is not among the active scene's roots, so the expected count is 0 and not 1.
    for (auto* s : {&engine::SceneManager::GetActiveScene()})
        for (auto* root : s->GetRootGameObjects()) copies += root->name() == "dontDestroy";
    EXPECT_EQ(copies, 0) << "the scene's own copy removed itself";
    EXPECT_EQ(Store::instance.Get(), kept);
}

TEST_F(SceneTest, AsyncLoadHeldBackStopsAtNinetyPercentThenCompletes) {
    h.LoadScene(0);
    h.Step();
    auto op = engine::SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Must come before the frames are stepped: a load that is allowed to activate completes at the
    // second frame end. Held back, it waits at 0.9 however many frames pass.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->completed = [&] { completed = true; };
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    h.Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_TRUE(Store::instance);
}

TEST_F(SceneTest, AsyncLoadAllowedFromTheStartTakesTwoFrameEnds) {
    h.LoadScene(0);
    auto op = engine::SceneManager::LoadSceneAsync(1);
    // The first frame end brings the load to 0.9 and the second one activates the scene.
    h.Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    h.Step();
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    h.ExpectErrorLog("no such scene");
    h.LoadScene(0);
    engine::SceneManager::LoadScene(9);
    // A refused async load returns null, so a caller has to check before using the operation.
    EXPECT_EQ(engine::SceneManager::LoadSceneAsync(9), nullptr);
    h.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    // One entry from the synchronous call and one from the asynchronous call.
    EXPECT_EQ(h.LogCount("no such scene"), 2);
}

}  // namespace

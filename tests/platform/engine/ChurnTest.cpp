// Many objects made, wired, copied, deactivated and removed while routines and calls run: nothing
// may reach freed memory (the sanitizer build checks) and the runtime must stay consistent.
#include "support/Harness.h"

#include "platform/engine/Collider2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// A component that keeps making trouble for the runtime: it runs a routine that never ends,
// schedules and cancels its own calls, touches other objects and may destroy one as it dies.
class Busy : public engine::Component {
public:
    Busy() {
        // Invoke and StartRoutine find these methods by name, so the strings must match those used
        // below.
        Bind("Poke", &Busy::Poke);
        Bind("Spin", &Busy::Spin);
    }
    // Handles shared by all instances, so one object can be given a routine that another started.
    static inline engine::Routine shared[4];
    static inline engine::Ref<Busy> someone;
    engine::Ref<engine::GameObject> friendObject;
    int pokes = 0;

    // Resumes after a wait and again on the next frame. Both references are tested after each
    // resumption, since their objects may have been removed meanwhile.
    engine::Routine Spin() {
        while (true) {
            if (friendObject) friendObject->transform().Rotate(5);
            co_await engine::WaitForSeconds(0.03f);
            if (someone && someone.Get() != this) someone->pokes++;
            co_await engine::NextFrame{};
        }
    }

protected:
    void Update() override {
        // True at 3, 10, 17 and so on, and then in each frame until the count moves, so several
        // calls can be pending at once.
        if (pokes % 7 == 3) Invoke("Poke", 0.01f);
    }
    void OnDestroy() override {
        // Destroys another object during this one's own destruction, which can set off a chain.
        if (friendObject && pokes % 2) engine::Destroy(friendObject.Get());
    }

private:
    void Poke() {
        ++pokes;
        // Cancels from inside a scheduled call. At 15 both conditions hold, and this order lets
        // the new repeating call survive the cancel.
        if (pokes % 5 == 0) CancelInvoke();
        if (pokes % 3 == 0) InvokeRepeating("Poke", 0.02f, 0.05f);
    }
};

// The tree around a live object agrees with itself: it is its parent's child at its own sibling index,
// in its parent's scene, active in the hierarchy exactly when it and its parent are, and each of its
// children names it as parent.
void ExpectSoundTree(engine::GameObject* o, int step) {
    SCOPED_TRACE(testing::Message() << "after step " << step << ", object \"" << o->name() << "\"");
    EXPECT_FALSE(o->isPendingRemoval());
    if (engine::GameObject* parent = o->parent()) {
        const int index = o->GetSiblingIndex();
        ASSERT_TRUE(index >= 0 && index < parent->childCount());
        EXPECT_EQ(parent->GetChild(index), o);
        EXPECT_EQ(o->scene(), parent->scene());
        EXPECT_EQ(o->activeInHierarchy(), o->activeSelf() && parent->activeInHierarchy());
        EXPECT_EQ(o->root(), parent->root());
    } else {
        EXPECT_EQ(o->activeInHierarchy(), o->activeSelf());
        EXPECT_EQ(o->root(), o);
    }
    for (int i = 0; i < o->childCount(); ++i) {
        engine::GameObject* child = o->GetChild(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), o);
    }
}

TEST(Churn, RandomLifeOfManyObjectsStaysSound) {
    engine::test::Harness h(1.0 / 60.0);
    h.ExpectErrorLog("cannot become a child of its own descendant");
    h.RegisterScene(0, "a", [](engine::Scene& s) { s.CreateRoot("root")->AddComponent<Busy>(); });
    h.LoadScene(0);
    const char* seedText = std::getenv("CHURN_SEED");
    std::mt19937 rng(seedText ? static_cast<unsigned>(std::atoi(seedText)) : 7u);
    std::vector<engine::Ref<engine::GameObject>> objects;
    auto pick = [&]() -> engine::GameObject* {
        if (objects.empty()) return nullptr;
        return objects[rng() % objects.size()].Get();
    };
    for (int step = 0; step < 3000; ++step) {
        switch (rng() % 16) {
            case 0:
            case 1: {
                auto* o = engine::GameObject::Create("o", rng() % 2 ? pick() : nullptr);
                auto* b = o->AddComponent<Busy>();
                b->friendObject = pick();
                if (rng() % 3 == 0) o->AddComponent<engine::Collider2D>()->SetCircle(1);
                objects.push_back(o);
                break;
            }
            case 2:
                if (auto* o = pick()) engine::Destroy(o);
                break;
            case 3:
                if (auto* o = pick(); o && rng() % 4 == 0) engine::DestroyImmediate(o);
                break;
            case 4:
                if (auto* o = pick()) o->SetActive(!o->activeSelf());
                break;
            case 5:
                if (auto* o = pick(); o && o->GetComponent<Busy>())
                    Busy::shared[rng() % 4] = o->GetComponent<Busy>()->StartRoutine("Spin");
                break;
            case 6:
                if (auto* o = pick(); o && o->GetComponent<Busy>())
                    o->GetComponent<Busy>()->StartRoutine(Busy::shared[rng() % 4]);
                else Busy::shared[rng() % 4].Stop();
                break;
            case 7:
                if (auto* o = pick()) objects.push_back(engine::Instantiate(o, rng() % 2 ? pick() : nullptr));
                break;
            case 8:
                if (auto* o = pick(); o && o->GetComponent<Busy>()) {
                    o->GetComponent<Busy>()->InvokeRepeating("Poke", 0.0f, 0.01f);
                    Busy::someone = o->GetComponent<Busy>();
                }
                break;
            case 9:
                if (auto* a = pick(); a) a->SetParent(rng() % 3 ? pick() : nullptr);
                break;
            case 10:
                if (rng() % 40 == 0) engine::SceneManager::LoadScene(0);
                if (rng() % 60 == 0) engine::DontDestroyOnLoad(pick());
                break;
            case 11:
                if (auto* o = pick(); o && o->GetComponent<Busy>()) {
                    auto* b = o->GetComponent<Busy>();
                    b->SetEnabled(!b->enabled());
                }
                break;
            case 12:
                if (auto* o = pick(); o && o->componentCount() > 0) {
                    auto* c = o->GetComponentAt(static_cast<int>(rng() % static_cast<unsigned>(o->componentCount())));
                    if (rng() % 3) engine::Destroy(c);
                    else engine::DestroyImmediate(c);
                }
                break;
            case 13:
                if (rng() % 50 == 0) {
                    auto op = engine::SceneManager::LoadSceneAsync(0);
                    if (op) op->SetAllowSceneActivation(rng() % 2);
                }
                break;
            case 14:
                if (auto* o = pick(); o && o->childCount() > 0)
                    o->GetChild(static_cast<int>(rng() % static_cast<unsigned>(o->childCount())))
                        ->SetSiblingIndex(static_cast<int>(rng() % 5));
                break;
            default:
                h.Step(1 + static_cast<int>(rng() % 3));
                // Between frames every removal asked for has happened: what is still there is sound.
                for (auto& r : objects)
                    if (r) ExpectSoundTree(r.Get(), step);
                break;
        }
        if (objects.size() > 300) objects.erase(objects.begin(), objects.begin() + 100);
        if (testing::Test::HasFailure()) break;
    }
    h.Step(10);
    int alive = 0;
    for (auto& r : objects) {
        if (!r) continue;
        ++alive;
        ExpectSoundTree(r.Get(), 3000);
    }
    EXPECT_GT(alive, 0) << "the churn left nothing to check";
    EXPECT_LT(alive, static_cast<int>(objects.size())) << "nothing was removed";

    // A new load of the scene leaves only the objects kept across loads, and nothing refers to the rest.
    engine::SceneManager::LoadScene(0);
    h.Step(2);
    for (auto& r : objects) {
        if (!r) continue;
        EXPECT_TRUE(r->isKept()) << r->name() << " outlived the scene it belonged to";
        ExpectSoundTree(r.Get(), 3001);
    }
    for (auto& r : Busy::shared) r = {};
    Busy::someone = nullptr;
}

}  // namespace

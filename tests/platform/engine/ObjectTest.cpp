// Objects: removal and Ref, hierarchy, copies, lookup, life-cycle hooks, placement.
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how game objects and their components behave when they are removed, activated, reordered,
// copied, looked up and placed in the world. Life writes its life-cycle hooks, prefixed with its
// tag, to the list g_hooks points at; the fixture aims that pointer at a fresh list for each test.
// Several tests clear the list after their set-up so that only the hooks of the action under test
// are compared. Deferred removals take effect when the harness steps a frame, while
// DestroyImmediate and SetActive are checked without a step.
std::vector<std::string>* g_hooks = nullptr;

class Life : public engine::Component {
public:
    explicit Life(std::string tag = "") : tag(std::move(tag)) {}
    std::string tag;
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counted rather than logged, so the hook lists stay the same however many frames a test
    // steps.
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (g_hooks) g_hooks->push_back(tag + hook);
    }
};

// Holds one field for each case a copy has to treat differently: a reference into the copied tree,
// a reference out of it, a plain value and a routine handle.
class Row : public engine::Component {
public:
    engine::Ref<engine::GameObject> label;  // inside the template
    engine::Ref<engine::GameObject> table;  // outside it
    int number = 0;
    engine::Routine blink;  // prepared on the template
    engine::Routine Blink() { co_await engine::NextFrame{}; }
};

class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() { g_hooks = &hooks; }
    // This body runs before the members are destroyed, and hooks goes before h because it is
    // declared after it. Clearing the pointer here keeps hooks that run during h's teardown from
    // writing into a destroyed list.
    ~ObjectTest() override { g_hooks = nullptr; }
    engine::test::Harness h{0.1};
    std::vector<std::string> hooks;
};

TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
    auto* o = engine::GameObject::Create("victim");
    auto* life = o->AddComponent<Life>();
    engine::Ref<engine::GameObject> ref = o;
    engine::Ref<Life> lifeRef = life;
    // Watches the component without owning it, so the test can ask whether it is gone without
    // touching life, which dangles after the second step.
    std::weak_ptr<const void> token = life->AliveToken();
    h.Step();
    engine::Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o->isPendingRemoval());
    EXPECT_EQ(engine::Find("victim"), nullptr) << "lookups skip objects pending removal";
    engine::Destroy(o);  // twice is harmless
    hooks.clear();
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(lifeRef);
    EXPECT_EQ(lifeRef.Get(), nullptr);
    EXPECT_TRUE(token.expired());
    // One pair of hooks, although Destroy was called twice.
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST_F(ObjectTest, DestroyImmediateRemovesNowAndComponentsCanGoAlone) {
    auto* o = engine::GameObject::Create("o");
    auto* child = engine::GameObject::Create("child", o);
    engine::Ref<engine::GameObject> childRef = child;
    auto* life = o->AddComponent<Life>();
    engine::Ref<Life> lifeRef = life;
    // Given a component, Destroy takes only that component; o stays and ends up with a component
    // count of 0.
    engine::Destroy(life);
    h.Step();
    EXPECT_FALSE(lifeRef);
    EXPECT_EQ(o->GetComponent<Life>(), nullptr);
    EXPECT_EQ(o->componentCount(), 0);
    // The child goes with its parent, and childRef reads empty without a frame step in between.
    engine::DestroyImmediate(o);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(h.Find("o"), nullptr);
}

TEST_F(ObjectTest, LifeCycleHooksFollowActivation) {
    auto* parent = engine::GameObject::Create("parent");
    parent->SetActive(false);
    auto* o = engine::GameObject::Create("o", parent);
    auto* life = o->AddComponent<Life>();
    EXPECT_TRUE(hooks.empty()) << "Awake waits until the object is active";
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_TRUE(o->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Awake", "OnEnable"}));
    h.Step(2);
    EXPECT_EQ(life->updates, 2);
    EXPECT_EQ(hooks.back(), "Start");
    parent->SetActive(false);
    h.Step(2);
    EXPECT_EQ(life->updates, 2);
    // With the object already inactive this logs nothing, but it is remembered: activating the
    // parent again brings neither OnEnable nor an update until the component is enabled as well.
    life->SetEnabled(false);  // no hook while inactive
    parent->SetActive(true);
    h.Step();
    EXPECT_EQ(life->updates, 2);
    life->SetEnabled(true);
    h.Step();
    EXPECT_EQ(life->updates, 3);
    // OnDisable comes from deactivating the parent, and the second OnEnable from SetEnabled(true).
    // Awake and Start are not repeated when the component becomes active again.
    EXPECT_EQ(hooks, (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable"}));
}

TEST_F(ObjectTest, ChildrenByPositionMoveWithinTheirParent) {
    h.ExpectErrorLog("\"table\": child 4 out of range");
    h.ExpectErrorLog("\"other\" cannot become a child of its own descendant");
    auto* table = engine::GameObject::Create("table");
    for (const char* n : {"a", "b", "c", "d"}) engine::GameObject::Create(n, table);
    auto names = [&] {
        std::string s;
        for (int i = 0; i < table->childCount(); ++i) s += table->GetChild(i)->name();
        return s;
    };
    EXPECT_EQ(names(), "abcd");
    table->GetChild(3)->SetSiblingIndex(1);
    EXPECT_EQ(names(), "adbc");
    table->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(names(), "dbca");
    table->GetChild(2)->SetSiblingIndex(99);
    EXPECT_EQ(names(), "dbac");
    EXPECT_EQ(table->GetChild(4), nullptr);
    EXPECT_EQ(table->GetChild(1)->GetSiblingIndex(), 1);

    auto* other = engine::GameObject::Create("other");
    table->GetChild(0)->SetParent(other);
    EXPECT_EQ(names(), "bac");
    EXPECT_EQ(other->GetChild(0)->name(), "d");
    EXPECT_EQ(other->GetChild(0)->parent(), other);
    other->SetParent(other->GetChild(0));  // refused: would make a cycle
    EXPECT_EQ(other->parent(), nullptr);
}

TEST_F(ObjectTest, InstantiateCopiesTheTreeAndRepointsRefsInsideTheTemplate) {
    auto* tableObj = engine::GameObject::Create("table");
    auto* tmpl = engine::GameObject::Create("rowTemplate");
    auto* label = engine::GameObject::Create("label", tmpl);
    auto* hidden = engine::GameObject::Create("hidden", tmpl);
    hidden->SetActive(false);
    auto* row = tmpl->AddComponent<Row>();
    row->label = label;
    row->table = tableObj;
    row->number = 5;
    // Calling Blink only makes the routine and does not start it, so the template holds a valid
    // but idle handle when it is copied.
    row->blink = row->Blink();
    label->AddComponent<Life>("label ");
    tmpl->transform().localPosition = {1, 2, 0};
    hooks.clear();

    engine::GameObject* copy = engine::Instantiate(tmpl, tableObj);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), tableObj);
    EXPECT_EQ(copy->childCount(), 2);
    EXPECT_FALSE(copy->GetChild(1)->activeSelf());
    auto* copiedRow = copy->GetComponent<Row>();
    ASSERT_NE(copiedRow, nullptr);
    EXPECT_NE(copiedRow, row);
    EXPECT_EQ(copiedRow->number, 5);
    EXPECT_EQ(copiedRow->label.Get(), copy->GetChild(0)) << "a ref into the template points at the copy";
    EXPECT_EQ(copiedRow->table.Get(), tableObj) << "a ref outside the template is kept";
    EXPECT_EQ(row->label.Get(), label) << "the template is untouched";
    EXPECT_FALSE(copiedRow->blink.valid()) << "a copy never shares the template's routine";
    EXPECT_TRUE(row->blink.valid());
    // Only the copied label carries a Life, and its hooks run inside Instantiate, before a frame
    // is stepped.
    EXPECT_EQ(hooks, (std::vector<std::string>{"label Awake", "label OnEnable"}));
    EXPECT_FLOAT_EQ(copy->transform().localPosition.x, 1);

    // The given position replaces the template's own (1, 2). The table was not moved from its
    // starting place, so the world position reads back as 10, 20.
    engine::GameObject* placed = engine::Instantiate(tmpl, tableObj, {10, 20, 0});
    EXPECT_FLOAT_EQ(placed->transform().position().x, 10);
    EXPECT_FLOAT_EQ(placed->transform().position().y, 20);
}

TEST_F(ObjectTest, ComponentLookupsInChildrenAndFindByName) {
    auto* root = engine::GameObject::Create("Canvas");
    auto* panel = engine::GameObject::Create("Panel", root);
    auto* button = engine::GameObject::Create("Button", panel);
    auto* life = button->AddComponent<Life>();
    panel->SetActive(false);
    // Button is active itself but sits under the inactive Panel, so the plain search skips it;
    // passing true includes inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Life>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Life>(true), life);
    EXPECT_EQ(root->GetComponentsInChildren<Life>(true).size(), 1u);
    // The search upwards begins at the object itself, so it finds Button's own component.
    EXPECT_EQ(button->GetComponentInParent<Life>(), life);

    EXPECT_EQ(engine::Find("Button"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(h.Find("Canvas/Panel/Button"), button) << "the harness finds inactive ones";
    EXPECT_FALSE(h.IsActive("Canvas/Panel/Button"));
    EXPECT_TRUE(h.IsActiveSelf("Canvas/Panel/Button"));
    panel->SetActive(true);
    EXPECT_EQ(engine::Find("Button"), button);
    EXPECT_EQ(engine::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(engine::Find("Canvas/Nope"), nullptr);
    // This path is relative to root and leaves out root's name, unlike the full path given to
    // Find.
    EXPECT_EQ(root->FindChild("Panel/Button"), button);
}

TEST_F(ObjectTest, WorldPlacementComposesParents) {
    auto* wheel = engine::GameObject::Create("wheel");
    wheel->transform().localPosition = {100, 0, 0};
    wheel->transform().localRotationZ = 90;
    auto* segment = engine::GameObject::Create("segment", wheel);
    segment->transform().localPosition = {10, 0, 0};
    segment->transform().localRotationZ = 15;
    // The wheel's 90 degrees turn the local offset (10, 0) into (0, 10), and its position moves
    // that to (100, 10). The segment's own 15 degrees add to its rotation, 90 + 15 = 105, but do
    // not shift its position.
    engine::Vector3 p = segment->transform().position();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 10, 1e-4);
    EXPECT_NEAR(segment->transform().rotationZ(), 105, 1e-4);
    // Sets the world rotation, so the local one has to undo the parent's: 0 - 90 = -90.
    segment->transform().SetRotationZ(0);
    EXPECT_NEAR(segment->transform().localRotationZ, -90, 1e-4);
    wheel->transform().localScale = {2, 2, 1};
    // The parent's scale stretches the local offset before it is turned: 10 * 2 = 20 along x,
    // which the 90 degrees turn into y.
    EXPECT_NEAR(segment->transform().position().y, 20, 1e-4);
    EXPECT_NEAR(segment->transform().lossyScale().x, 2, 1e-6);
    // Moving to another parent keeps the world placement by default.
    segment->SetParent(nullptr);
    EXPECT_NEAR(segment->transform().position().y, 20, 1e-4);
    EXPECT_NEAR(segment->transform().rotationZ(), 0, 1e-4);
}

}  // namespace

namespace {

// Removes a sibling immediately from its own OnDestroy.
class SiblingKiller : public engine::Component {
public:
    engine::Ref<engine::GameObject> sibling;

protected:
    void OnDestroy() override { engine::DestroyImmediate(sibling.Get()); }
};

TEST_F(ObjectTest, RemovalsInsideOnDestroyTearDownEveryObjectOnce) {
    auto* parent = engine::GameObject::Create("parent");
    auto* a = engine::GameObject::Create("a", parent);
    auto* b = engine::GameObject::Create("b", parent);
    auto* c = engine::GameObject::Create("c", parent);
    // The OnDestroy of a removes b while the removal of their parent is still under way, so b can
    // be reached both by the nested removal and as a child of parent. Its hook must still run
    // once, and c shows that the siblings not named by a are torn down once too.
    a->AddComponent<SiblingKiller>()->sibling = b;
    b->AddComponent<Life>("b ");
    c->AddComponent<Life>("c ");
    hooks.clear();
    engine::Destroy(parent);
    h.Step(2);  // the sanitizer build checks nothing is left dangling in the frame lists
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "b OnDestroy"), 1);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "c OnDestroy"), 1);
}

}  // namespace

namespace {

TEST_F(ObjectTest, ACopyPlacedInsideItsOriginalCopiesTheOriginalAsItWas) {
    auto* o = engine::GameObject::Create("o");
    auto* inner = engine::GameObject::Create("inner", o);
    // Here o has one child, inner, so the copy gets one child, and only then does o hold two:
    // inner and the copy. If the copy were attached before the children were read, it would find
    // itself among them.
    engine::GameObject* intoSelf = engine::Instantiate(o, o);
    EXPECT_EQ(o->childCount(), 2);
    EXPECT_EQ(intoSelf->childCount(), 1);
    engine::GameObject* intoChild = engine::Instantiate(o, inner);
    EXPECT_EQ(intoChild->parent(), inner);
    EXPECT_EQ(intoChild->childCount(), 2) << "inner and the first copy, as they were before";
    // The copied inner is empty: the second copy was placed under the original inner, and the
    // state copied is the one from before that.
    EXPECT_EQ(intoChild->GetChild(0)->childCount(), 0);
}

}  // namespace

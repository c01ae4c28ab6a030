#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::ui;
using engine::GameObject;
using engine::Vector2;

GameObject* Widget(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    go->AddComponent<Image>();
    return go;
}

GameObject* MakeCanvas(const char* name, int sortingOrder) {
    auto* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// One screen of overlapping controls (the screen is 1080 x 2340, its centre at 540, 1170).
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.RegisterScene(0, "s", [this](engine::Scene&) {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            auto* overlay = MakeCanvas("Overlay", 1);  // made first, drawn last
            Widget("Top", overlay, {0, -900}, {100, 100})->AddComponent<Button>();
            auto* canvas = MakeCanvas("Canvas", 0);
            Widget("Below", canvas, {0, 0}, {400, 400})->AddComponent<Button>();
            Widget("Above", canvas, {0, 0}, {200, 200})->AddComponent<Button>();
            Widget("Glass", canvas, {-150, 0}, {60, 60})->GetComponent<Image>()->raycastTarget = false;
            auto* trigger = Widget("Trigger", canvas, {0, 600}, {200, 200});
            auto* et = trigger->AddComponent<EventTrigger>();
            for (auto type :
                 {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick}) {
                int index = static_cast<int>(et->triggers.size());
                et->AddEntry(type).callback.AddPersistentListener("Entry", [this, index] { fired.push_back(index); });
            }
            Widget("Icon", trigger, {0, 0}, {50, 50});
            Widget("Under", canvas, {0, -600}, {500, 500})->AddComponent<Button>();
            Widget("Blocker", canvas, {0, -600}, {300, 300});
            Widget("Middle", overlay, {0, -900}, {10, 10})->SetActive(false);
        });
        ui.LoadScene(0);
    }

    std::string ReceiverAt(Vector2 p) {
        GameObject* r = Pointer::Receiver(Pointer::Raycast(p));
        return r ? r->name() : "none";
    }

    engine::test::UiDriver ui;
    std::vector<int> fired;
};

TEST_F(PointerTest, ThePointLandsOnTheTopMostActiveTarget) {
    struct Case {
        Vector2 point;
        const char* receiver;
    };
    const Case cases[] = {
        {{540, 1170}, "Above"},                          // later sibling over an earlier one
        {{690, 1170}, "Below"},                          // outside the smaller top one
        {{390, 1170}, "Below"},                          // under a graphic that is not a raycast target
        {{540, 1770}, "Trigger"},                        // a child image without handler answers for its parent
        {{560, 1790}, "Trigger"}, {{540, 570}, "none"},  // a blocker without handler swallows the point
        {{740, 570}, "Under"},                           // beside the blocker
        {{540, 270}, "Top"},                             // the higher sorting order wins over canvas order
        {{10, 10}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReceiverAt(c.point), c.receiver) << c.point.x << "," << c.point.y;

    ui.Get("Canvas/Above")->SetActive(false);
    EXPECT_EQ(ReceiverAt({540, 1170}), "Below");
    ui.GetComponent<Image>("Canvas/Below")->SetEnabled(false);
    EXPECT_EQ(ReceiverAt({540, 1170}), "none");
}

TEST_F(PointerTest, TriggerEntriesFireByPointerEventAndByListenerState) {
    int clicks = 0;
    auto* et = ui.GetComponent<EventTrigger>("Canvas/Trigger");
    et->triggers[2].callback.AddListener([&] { ++clicks; });

    Pointer::Down({540, 1770});
    EXPECT_EQ(fired, (std::vector<int>{0}));
    EXPECT_EQ(Pointer::Up({540, 1770})->name(), "Trigger");
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(clicks, 1);

    // Released elsewhere: the release still reaches the pressed control, the click does not.
    fired.clear();
    Pointer::Down({540, 1770});
    EXPECT_EQ(Pointer::Up({10, 10}), nullptr);
    EXPECT_EQ(fired, (std::vector<int>{0, 1}));

    // The game switches a control by the state of each entry's first scene-bound listener.
    fired.clear();
    et->SetListenerState(0, 0, 0);
    et->SetListenerState(1, 0, 0);
    ui.Click("Canvas/Trigger/Icon");
    EXPECT_EQ(fired, (std::vector<int>{2}));
    EXPECT_EQ(ui.TriggerListenerState("Canvas/Trigger", 0), 0);
    et->SetListenerState(0, 0, 1);
    et->SetListenerState(1, 0, 2);
    fired.clear();
    ui.Press("Canvas/Trigger");
    ui.Release("Canvas/Trigger");
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, EventSystemKeepsTheSelectionAndThePressedObject) {
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    Pointer::Tap({540, 1170});
    EXPECT_EQ(es->currentSelectedGameObject(), ui.Get("Canvas/Above"));
    EXPECT_EQ(es->pressedObject()->parent(), ui.Get("Canvas"));

    Pointer::Tap({540, 1770});  // not a control: the selection is cleared, the press recorded
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(es->pressedObject(), ui.Get("Canvas/Trigger"));

    ui.Click("Overlay/Top");
    EXPECT_EQ(es->currentSelectedGameObject(), ui.Get("Overlay/Top"));
    EXPECT_FALSE(ui.Click("Overlay/Middle"));  // inactive: nothing is delivered
    EXPECT_EQ(es->currentSelectedGameObject(), ui.Get("Overlay/Top"));
}

// A login-like panel that rises while one of its two fields is edited and drops when the edit ends,
// with a button that sits, once the panel has dropped, where the second field was while raised.
TEST(PointerPressMovesLayout, TheClickReachesWhatWasUnderThePointerWhenPressed) {
    engine::test::UiDriver ui;
    ui.RegisterScene(0, "s", [](engine::Scene&) {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvas = MakeCanvas("Canvas", 0);
        Widget("Behind", canvas, {0, 300}, {1080, 200})->AddComponent<Button>();
        auto* panel = Widget("Panel", canvas, {0, 0}, {1080, 1000});
        panel->GetComponent<Image>()->raycastTarget = false;
        auto* a = Widget("A", panel, {0, 100}, {800, 100})->AddComponent<InputField>();
        auto* b = Widget("B", panel, {0, -100}, {800, 100})->AddComponent<InputField>();
        Widget("Elsewhere", canvas, {0, -900}, {200, 100})->AddComponent<Button>();
        auto move = [panel](float y) { panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, y}); };
        for (InputField* f : {a, b}) {
            f->onSelect.AddListener([move](const std::string&) { move(400); });
            f->onEndEdit.AddListener([move](const std::string&) { move(0); });
        }
    });
    ui.LoadScene(0);
    auto* a = ui.GetComponent<InputField>("Canvas/Panel/A");
    auto* b = ui.GetComponent<InputField>("Canvas/Panel/B");
    auto* panel = ui.GetComponent<RectTransform>("Canvas/Panel");
    int behindClicks = 0;
    ui.GetComponent<Button>("Canvas/Behind")->onClick.AddListener([&] { ++behindClicks; });

    ASSERT_EQ(Pointer::Tap({540, 1270}), ui.Get("Canvas/Panel/A"));
    ASSERT_TRUE(a->isFocused());
    ASSERT_EQ(panel->anchoredPosition().y, 400);

    // B raised, where the press lands; the press ends A's edit and the panel drops, putting "Behind"
    // under the pointer. The release there still clicks B, and B's edit raises the panel again.
    const Vector2 onB{540, 1470};
    EXPECT_EQ(Pointer::Down(onB), ui.Get("Canvas/Panel/B"));
    EXPECT_FALSE(a->isFocused());
    EXPECT_EQ(panel->anchoredPosition().y, 0);
    EXPECT_EQ(Pointer::Receiver(Pointer::Raycast(onB)), ui.Get("Canvas/Behind"));
    EXPECT_EQ(Pointer::Up(onB), ui.Get("Canvas/Panel/B"));
    EXPECT_TRUE(b->isFocused());
    EXPECT_EQ(panel->anchoredPosition().y, 400);
    EXPECT_EQ(behindClicks, 0);

    // The same press released off the place B had: no click, nothing focused, the panel stays down.
    EXPECT_EQ(Pointer::Down({540, 1670}), ui.Get("Canvas/Panel/A"));
    EXPECT_FALSE(b->isFocused());
    EXPECT_EQ(Pointer::Up({540, 270}), nullptr);
    EXPECT_FALSE(a->isFocused());
    EXPECT_FALSE(b->isFocused());
    EXPECT_EQ(panel->anchoredPosition().y, 0);

    // A control that does not move keeps the plain rule: covered after its press, it gets no click.
    auto* cover = Widget("Cover", ui.Get("Canvas"), {0, -900}, {400, 200});
    cover->SetActive(false);
    int elsewhere = 0;
    ui.GetComponent<Button>("Canvas/Elsewhere")->onClick.AddListener([&] { ++elsewhere; });
    Pointer::Down({540, 270});
    cover->SetActive(true);
    EXPECT_EQ(Pointer::Up({540, 270}), nullptr);
    EXPECT_EQ(elsewhere, 0);
    cover->SetActive(false);
    EXPECT_EQ(Pointer::Tap({540, 270}), ui.Get("Canvas/Elsewhere"));
    EXPECT_EQ(elsewhere, 1);
    EXPECT_EQ(behindClicks, 0);
}

}  // namespace

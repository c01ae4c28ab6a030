/*
 * Builds small scenes in code and checks how input fields, dropdowns, sliders, toggles, scroll
 * views and canvases change their values, raise events and lay themselves out. A test that needs a
 * scene registers a builder under index 0, loads it, then fetches components by name or path and
 * acts on them directly or through the driver. Listeners write into locals of the test, so the
 * number and order of events are compared along with the final state. The layout figures rest on a
 * screen of 1080 x 2340 with y growing upwards.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::ui;
using engine::GameObject;
using engine::Vector2;

TEST(InputField, LimitCutsByCodePointAndTypedTextFollowsTheContentType) {
    engine::test::UiDriver ui;
    std::vector<std::string> changes;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* field = GameObject::Create("Field")->AddComponent<InputField>();
        // Must count code points, not bytes: "ñandú" loses its last letter and keeps four code
        // points, which take five bytes.
        field->characterLimit = 4;
        field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    });
    ui.LoadScene(0);
    auto* field = ui.GetComponent<InputField>("Field");

    field->SetText("ñandú");  // five code points, seven bytes
    EXPECT_EQ(field->text(), "ñand");
    // What counts is the text after the cut: "ñandú" becomes "ñand" again, equal to what the field
    // holds, so `changes` keeps its single entry.
    field->SetText("ñandú");  // the same text again: no change, no event
    EXPECT_EQ(changes, (std::vector<std::string>{"ñand"}));
    // Each of these signs is one code point of four bytes, so the limit keeps sixteen bytes. A cut
    // by bytes would leave only one sign.
    field->SetText("🎰🎰🎰🎰🎰");
    EXPECT_EQ(field->text(), "🎰🎰🎰🎰");

    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* expected;
    };
    // The filter looks at what the field already holds, not just at the single character. A minus
    // passes only at the front, so "-1a2-" gives "-12"; the first decimal separator stays and a
    // second is dropped, so "1,5.2" gives "1,52"; a second @ is dropped as well. The standard type
    // refuses the line break.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "-1a2-", "-12"},
        {InputField::ContentType::DecimalNumber, "1,5.2", "1,52"},
        {InputField::ContentType::Pin, "12ab34", "1234"},
        {InputField::ContentType::EmailAddress, "a@b@c", "a@bc"},
        {InputField::ContentType::Standard, "ab\ncd", "abcd"},
    };
    // Zero lifts the limit; read as a limit of no characters, it would leave the typed cases below
    // empty.
    field->characterLimit = 0;
    for (const auto& c : cases) {
        // Typed characters are added to the text already there, so the result of the case before
        // has to go first.
        field->SetText("");
        field->contentType = c.type;
        ui.Type("Field", c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
    }
    field->contentType = InputField::ContentType::Password;
    // Four code points in five bytes: the mask shows one star for each code point, while text()
    // still returns the real text. Backspace must then take both bytes of the ñ, or broken UTF-8
    // would remain.
    field->SetText("clañ");
    EXPECT_EQ(field->DisplayText(), "****");
    field->Backspace();
    EXPECT_EQ(field->text(), "cla");
}

TEST(InputField, SelectingSomethingElseEndsTheEdit) {
    engine::test::UiDriver ui;
    std::vector<std::string> ended;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        // The selection lives in the event system, and the edit ends because the selection moves
        // away: the test never deactivates the field itself.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* field = GameObject::Create("Field")->AddComponent<InputField>();
        field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
        GameObject::Create("Other")->AddComponent<Toggle>();
    });
    ui.LoadScene(0);
    ui.Click("Field");
    EXPECT_TRUE(ui.GetComponent<InputField>("Field")->isFocused());
    ui.Type("Field", "hola");
    ui.Click("Other");
    EXPECT_EQ(ended, (std::vector<std::string>{"hola"}));
    EXPECT_FALSE(ui.GetComponent<InputField>("Field")->isFocused());
}

TEST(InputField, TakingFocusFiresOnSelectOncePerFocusAfterTheOtherFieldsEnd) {
    engine::test::UiDriver ui;
    std::vector<std::string> log;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        for (const char* name : {"A", "B"}) {
            auto* field = GameObject::Create(name)->AddComponent<InputField>();
            // Each listener keeps its own copy of the name, while `log` is shared by reference, so
            // the order between the two fields can be read from one list.
            std::string n = name;
            field->onSelect.AddListener([&log, n](const std::string& s) { log.push_back("select " + n + " " + s); });
            field->onEndEdit.AddListener([&log, n](const std::string& s) { log.push_back("end " + n + " " + s); });
        }
    });
    ui.LoadScene(0);
    auto* a = ui.GetComponent<InputField>("A");
    auto* b = ui.GetComponent<InputField>("B");
    // Filled before the first focus, so the select event of A reports "uno". B stays empty, which
    // is why its entries end in a space.
    a->SetText("uno");

    ui.Click("A");
    ui.Click("A");            // already focused: no second select
    b->ActivateInputField();  // from code: selects B, so A's edit ends first
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject());
    b->DeactivateInputField();
    // B stayed selected when its edit ended, so a field that took focus only on a change of
    // selection would miss this click.
    ui.Click("B");  // same selected object, new focus
    b->DeactivateInputField();
    // Turned off, the field refuses focus from a click and from code alike; neither call below
    // adds to the log.
    b->interactable = false;
    ui.Click("B");
    b->ActivateInputField();
    EXPECT_EQ(log,
              (std::vector<std::string>{"select A uno", "end A uno", "select B ", "end B ", "select B ", "end B "}));
    EXPECT_FALSE(b->isFocused());
}

TEST(Controls, ValuesClampAndNotifyOnlyOnChange) {
    engine::test::UiDriver ui;
    std::vector<int> dropdownValues;
    std::vector<float> sliderValues;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* caption = GameObject::Create("Caption")->AddComponent<Text>();
        auto* dropdown = GameObject::Create("Dropdown")->AddComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->onValueChanged.AddListener([&](int v) { dropdownValues.push_back(v); });
        auto* slider = GameObject::Create("Slider")->AddComponent<Slider>();
        slider->onValueChanged.AddListener([&](float v) { sliderValues.push_back(v); });
    });
    ui.LoadScene(0);
    auto* dropdown = ui.GetComponent<Dropdown>("Dropdown");
    dropdown->SetValue(3);  // no options: nothing to choose
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->AddOptions(std::vector<std::string>{"Seleccionar", "Sugerencia", "Queja", "Mal funcionamiento"});
    EXPECT_EQ(ui.TextOf("Caption"), "Seleccionar");
    // With four options the index 9 is clamped to 3, and that is the value reported. Setting 3
    // again is silent, choosing option 1 reports 1, and clearing the options returns to 0 without
    // an event, which leaves {3, 1}.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(ui.TextOf("Caption"), "Mal funcionamiento");
    dropdown->SetValue(3);
    ui.ChooseOption("Dropdown", 1);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->selectedText(), "");
    EXPECT_EQ(dropdownValues, (std::vector<int>{3, 1}));

    auto* slider = ui.GetComponent<Slider>("Slider");
    slider->SetRange(0, 10);
    slider->wholeNumbers = true;
    // 4.6 is rounded to 5 and 12 is clamped to 10, so the last call changes nothing and only two
    // events are recorded. The normalized value is then (10 - 0) / (10 - 0) = 1.
    slider->SetValue(4.6f);
    slider->SetValue(12);
    slider->SetValue(10);
    EXPECT_EQ(sliderValues, (std::vector<float>{5, 10}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST(Controls, ToggleGroupKeepsOneOn) {
    engine::test::UiDriver ui;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
        for (const char* name : {"A", "B"}) GameObject::Create(name)->AddComponent<Toggle>()->SetGroup(group);
    });
    ui.LoadScene(0);
    auto* a = ui.GetComponent<Toggle>("A");
    auto* b = ui.GetComponent<Toggle>("B");
    ui.Click("A");
    EXPECT_TRUE(a->isOn());
    ui.Click("B");
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    ui.Click("B");  // the chosen one of the group cannot be clicked off
    EXPECT_TRUE(b->isOn());
    // Being off stops only B's own clicks; it must not keep A from taking over as the chosen one.
    b->interactable = false;
    ui.Click("A");
    EXPECT_TRUE(a->isOn());
}

TEST(Layout, RectsFollowAnchorsScaleAndRotation) {
    engine::test::UiDriver ui;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        auto* panel = GameObject::Create("Panel", canvas);
        panel->AddComponent<RectTransform>()->StretchToParent();
        auto* bar = GameObject::Create("Bar", panel);
        auto* rt = bar->AddComponent<RectTransform>();
        rt->anchorMin = {0, 1};  // pinned to the top-left corner
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        // Both anchors lie on the same point, so this is the full size of the bar and not an
        // addition to a stretched one.
        rt->sizeDelta = {300, 100};
        rt->SetAnchoredPosition({20, -30});
        bar->AddComponent<Image>();
    });
    ui.LoadScene(0);
    auto* bar = ui.GetComponent<RectTransform>("Canvas/Panel/Bar");
    EXPECT_EQ(ui.GetComponent<RectTransform>("Canvas/Panel")->size(), (Vector2{1080, 2340}));
    // The pivot corner sits 30 below the top edge, at y = 2310. A rect is given by its lower left
    // corner, so y is 2310 - 100 = 2210.
    EXPECT_EQ(bar->WorldRect(), (Rect{20, 2340 - 130, 300, 100}));
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{20, -30}));

    // The same bar turned a quarter turn counter-clockwise about its corner and doubled: it now rises
    // 600 above the corner and 200 to its right, and hit tests follow that outline.
    bar->transform().localRotationZ = 90;
    // The bar reaches from its corner 300 to the right and 100 down. The quarter turn makes that
    // 100 to the right and 300 up, and the scale doubles both: x runs from 20 to 220 and y from
    // 2310 to 2910. The point (120, 2610) is inside, (270, 2260) is not.
    bar->transform().localScale = {2, 2, 1};
    EXPECT_TRUE(bar->ContainsWorldPoint({20 + 100, 2310 + 300}));
    EXPECT_FALSE(bar->ContainsWorldPoint({20 + 250, 2310 - 50}));  // where it lay before
    EXPECT_EQ(Pointer::Raycast({20 + 100, 2310 + 300}), ui.Get("Canvas/Panel/Bar"));
}

TEST(Layout, ACanvasWithoutARectStillLaysOutItsChildren) {
    engine::test::UiDriver ui;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // Here the scaler comes after the canvas, and its setting changes after both exist, so the
        // size has to follow later changes. By height the scale is 2340 / 1920 = 1.21875, and 1080
        // / 1.21875 gives the width of 886.15.
        canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;  // 1080 x 2340 by height: 886 x 1920
        auto* panel = GameObject::Create("Panel", canvas);
        panel->AddComponent<RectTransform>()->StretchToParent();
        panel->AddComponent<Image>();
    });
    ui.LoadScene(0);
    Rect r = ui.GetComponent<RectTransform>("Canvas/Panel")->WorldRect();
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.y, 0, 0.01f);
    EXPECT_NEAR(r.width, 886.15f, 0.01f);
    EXPECT_NEAR(r.height, 1920, 0.01f);
}

TEST(Layout, ACanvasFollowsAScalerAddedOrRemovedLater) {
    engine::test::UiDriver ui;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    });
    ui.LoadScene(0);
    GameObject* go = ui.Get("Canvas");
    auto* canvas = go->GetComponent<Canvas>();
    EXPECT_EQ(canvas->size(), (Vector2{1080, 2340}));  // the screen itself
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->size().x, 886.15f, 0.01f);
    EXPECT_NEAR(canvas->scaleFactor(), 2340.0f / 1920.0f, 1e-4f);
    // Removed at once, without a frame step between, so the next read of the size must already see
    // that no scaler is left and fall back to the screen at scale 1.
    engine::DestroyImmediate(scaler);
    EXPECT_EQ(canvas->size(), (Vector2{1080, 2340}));
    EXPECT_EQ(canvas->scaleFactor(), 1);
}

// Needs no scene, since CanvasSize works from the match value and the given screen. Match 0 fixes
// the width at 1080 and match 1 the height at 1920; the other side keeps the screen's proportions.
// For 540 x 960 the scale is 0.5, which gives 1080 x 1920. The tolerance of 0.5 lets 886 stand for
// 886.15.
TEST(Layout, CanvasScalerMatchesWidthOrHeight) {
    CanvasScaler scaler;
    struct Case {
        float match;
        Vector2 screen;
        Vector2 canvas;
    };
    const Case cases[] = {
        {0, {1080, 2340}, {1080, 2340}},
        {1, {1080, 2340}, {886, 1920}},
        {0, {540, 960}, {1080, 1920}},
        {1, {720, 1280}, {1080, 1920}},
    };
    for (const auto& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        Vector2 size = scaler.CanvasSize(c.screen);
        EXPECT_NEAR(size.x, c.canvas.x, 0.5f) << c.match;
        EXPECT_NEAR(size.y, c.canvas.y, 0.5f) << c.match;
    }
}

TEST(Layout, ScrollPositionMovesTheContent) {
    engine::test::UiDriver ui;
    ui.RegisterScene(0, "s", [&](engine::Scene&) {
        auto* view = GameObject::Create("View");
        view->AddComponent<RectTransform>()->sizeDelta = {400, 400};
        auto* content = GameObject::Create("Content", view);
        auto* crt = content->AddComponent<RectTransform>();
        crt->sizeDelta = {400, 1400};
        // With anchors and pivot on the top edge, the anchored y is the distance scrolled down
        // from the top. The content is 1400 high in a view of 400, so it can travel 1000: position
        // 1 means y = 0, position 0 means 1000 and 0.5 means 500.
        crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 1};
        crt->SetAnchoredPosition({0, 0});  // top edges together: scrolled to the top
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = crt;
    });
    ui.LoadScene(0);
    auto* scroll = ui.GetComponent<ScrollRect>("View");
    auto* content = ui.GetComponent<RectTransform>("View/Content");
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 1000.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 500.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);  // fits: no horizontal scroll
}

TEST(TextWidth, MeasuresVisibleTextThroughTheHookOrTheEstimate) {
    Text text;
    text.fontSize = 20;
    text.text = "<b>Hola</b> <color=#ff0000>mundo</color> <x>";
    // Only tags known as markup are removed; "<x>" stays as visible text and counts towards the
    // width. That leaves 14 characters, so the estimate is 14 * 20 * 0.55 = 154.
    EXPECT_EQ(Text::StripRichText(text.text), "Hola mundo <x>");
    EXPECT_FLOAT_EQ(text.preferredWidth(), 14 * 20 * 0.55f);
    // The widest line decides: "más largo" has nine code points against three in "año", and
    // accented letters count once.
    text.text = "año\nmás largo";
    EXPECT_FLOAT_EQ(text.preferredWidth(), 9 * 20 * 0.55f);
    // The hook is shared by all Text objects and replaces the estimate. The one it displaced is
    // put back at the end, or tests that run later would measure with this lambda.
    auto previous = Text::SetMeasureHook([](const Text& t) { return static_cast<float>(t.text.size()) * 3; });
    EXPECT_FLOAT_EQ(text.preferredWidth(), static_cast<float>(text.text.size()) * 3);
    Text::SetMeasureHook(previous);
}

}  // namespace

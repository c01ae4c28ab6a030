// The presenter draws and presents a frame only when it would show something else than the frame on
// screen. A still screen is drawn once; a change is drawn in the frame it is made; a focused field's
// caret is drawn at each blink; and over the machine scene's attract lamps, bets and wallet, every
// frame the presenter left undrawn is, pixel for pixel, what drawing it would have given.

#include "../machine/MaquinaDePrueba.h"
#include "platform/present/DemoScene.h"

#include "platform/present/Presenter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

TEST(PresenterStillFrames, AStillScreenIsDrawnOnceAndEachChangeInTheFrameItIsMade) {
    engine::test::Harness h;
    h.RegisterScene(0, "demo", demo::Compose);
    h.LoadScene(0);
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 540, .height = 960}));
    h.Step();
    const auto first = presenter.framesDrawn();
    EXPECT_GE(first, 1u);

    h.Step(30);
    EXPECT_EQ(presenter.framesDrawn(), first) << "a still screen was drawn again";

    // Each change of what is drawn, one at a time: drawn in the frame it is made, then still again.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a text", [&] { h.GetComponent<engine::ui::Text>("Canvas/Cabinet/Credito/Valor")->text = "CRÉDITO 12"; }},
        {"a font size", [&] { h.GetComponent<engine::ui::Text>("Canvas/Cabinet/Credito/Valor")->fontSize = 40; }},
        {"a colour",
         [&] {
             h.GetComponent<engine::ui::Image>("Canvas/Cabinet")->color = engine::ui::Color::FromBytes(90, 40, 40);
         }},
        {"a sprite", [&] { h.GetComponent<engine::ui::Image>("Canvas/Cabinet/Panel0")->sprite.name = "otra"; }},
        {"a fill",
         [&] {
             auto* image = h.GetComponent<engine::ui::Image>("Canvas/Cabinet/Credito");
             image->type = engine::ui::Image::Type::Filled;
             image->SetFillAmount(0.4f);
         }},
        {"an object shown", [&] { h.Get("Canvas/Hidden")->SetActive(true); }},
        {"a graphic switched off", [&] { h.GetComponent<engine::ui::Image>("Canvas/Hidden")->SetEnabled(false); }},
        {"a place",
         [&] {
             h.GetComponent<engine::ui::RectTransform>("Canvas/Play")->SetAnchoredPosition({10, 10});
         }},
        {"a toggle", [&] { h.GetComponent<engine::ui::Toggle>("Canvas/Toggle")->SetIsOnWithoutNotify(false); }},
        {"a slider", [&] { h.GetComponent<engine::ui::Slider>("Canvas/Slider")->SetValueWithoutNotify(0.9f); }},
        {"a dropdown", [&] { h.GetComponent<engine::ui::Dropdown>("Canvas/Dropdown")->SetValueWithoutNotify(1); }},
        {"a texture filled in place",
         [&] {
             auto texture = h.GetComponent<engine::ui::RawImage>("Canvas/Raw")->texture;
             for (std::size_t i = 0; i < texture->rgba.size(); i += 4) texture->rgba[i] = 255;
         }},
    };
    for (const Case& c : cases) {
        const auto before = presenter.framesDrawn();
        c.change();
        h.Step();
        EXPECT_EQ(presenter.framesDrawn(), before + 1) << c.what;
        h.Step(5);
        EXPECT_EQ(presenter.framesDrawn(), before + 1) << c.what << " kept being drawn";
    }
    auto* label = h.GetComponent<engine::ui::Text>("Canvas/Cabinet/Credito/Valor");
    const auto drawn = presenter.framesDrawn();
    label->text = label->text;  // the same text again changes nothing on screen
    h.Step();
    EXPECT_EQ(presenter.framesDrawn(), drawn);

    // A focused field: its caret shows for the first 0.55 s of each second, so two seconds of frames
    // draw the caret's four changes and nothing else.
    auto* field = h.GetComponent<engine::ui::InputField>("Canvas/Field");
    ASSERT_NE(field, nullptr);
    while (std::fmod(engine::Time::unscaledTime(), 1.0f) > 0.1f) h.Step();  // just after a caret start
    field->ActivateInputField();
    h.Step();
    const auto focused = presenter.framesDrawn();
    h.AdvanceSeconds(2.0);
    EXPECT_EQ(presenter.framesDrawn(), focused + 4);
    presenter.Stop();
}

TEST(PresenterStillFrames, EveryFrameLeftUndrawnIsWhatDrawingItGives) {
    karuvel::test::MaquinaDePrueba m;
    ASSERT_NE(m.juego, nullptr);
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 540, .height = 960}));
    int frames = 0, undrawn = 0, differ = 0;
    // One frame: the frame hook draws or leaves the frame; a drawing of it then must match.
    auto frame = [&] {
        const auto before = presenter.framesDrawn();
        m.ui.Step();
        ++frames;
        if (presenter.framesDrawn() != before) return;
        ++undrawn;
        const auto shown = presenter.Frame();
        presenter.RenderNow();
        if (shown.pixels != presenter.Frame().pixels) {
            ++differ;
            ADD_FAILURE() << "frame " << frames << " left undrawn differs from its drawing";
        }
    };
    for (int i = 0; i < 240; ++i) frame();  // the attract lamps
    m.Apostar("btn_pera", 2);
    for (int i = 0; i < 30; ++i) frame();
    m.ui.Click("Canvas/Monedero");
    for (int i = 0; i < 90; ++i) frame();
    presenter.Stop();
    EXPECT_GT(undrawn, 0);
    EXPECT_LT(undrawn, frames);
    EXPECT_EQ(differ, 0);
}

}  // namespace

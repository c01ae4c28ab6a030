// The layout check reads a drawn frame as a player does: small screens of one fault each, drawn
// offscreen, and the fault it names (or none).

#include "DemoScene.h"
#include "platform/engine/Screen.h"
#include "platform/present/LayoutCheck.h"
#include "platform/present/Presenter.h"
#include "platform/ui/InputField.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using demo::AddButton;
using demo::AddImage;
using demo::AddText;
using engine::GameObject;
using engine::present::LayoutCheck;
using engine::ui::Color;
using karuvel::Layout;

// Used for the base panel and for the parked one.
constexpr Color kPanel = Color::FromBytes(20, 60, 40);
constexpr Color kBand = Color::FromBytes(20, 20, 40);

// A screen: a full panel with a button and a caption on it, then what the case adds over or beside.
std::vector<std::string> FaultsOf(const std::function<void(GameObject* canvas, GameObject* panel)>& add) {
    // The presenter outlives the harness: the inner block ends the harness before Stop is called.
    // The faults are plain strings, so they can be returned after both are gone.
    engine::present::Presenter presenter;
    // An EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
    std::vector<std::string> faults;
    {
        engine::test::Harness h;
        // The case's own objects are added last, so what it hangs on the canvas is drawn over the
        // panel and what it hangs on the panel is drawn over the button and caption.
        h.RegisterScene(0, "case", [&](engine::Scene&) {
            GameObject* canvas = demo::MakeCanvas();
            GameObject* panel = GameObject::Create("panel", canvas);
            Layout::Stretch(panel);
            AddImage(panel, kPanel);
            auto* button = AddButton(panel, "boton", Color::FromBytes(200, 150, 40), "Aceptar");
            // Spans 60 to 1020 across and 900 to 1050 down; the cases below aim their covers at
            // this area.
            Layout::PlaceFromTop(button->gameObject(), 60, 900, 960, 150);
            Layout::Stretch(button->gameObject()->GetChild(0));
            GameObject* caption = GameObject::Create("titulo", panel);
            Layout::PlaceFromTop(caption, 60, 100, 960, 120);
            AddText(caption, "BILLETERA", 60);
            add(canvas, panel);
        });
        // The same size as the presenter's frame and the layout reference, so the numbers passed
        // to PlaceFromTop come back unchanged in the fault messages.
        engine::Screen::SetResolution(1080, 1920, false);
        h.LoadScene(0);
        // The survey needs a drawn frame, and must be taken while the scene is still alive.
        h.Step();
        faults = LayoutCheck::Faults(presenter.Survey(), presenter.width(), presenter.height());
    }
    presenter.Stop();
    return faults;
}

// Puts each fault on a line of its own for the failure message; no faults give an empty string.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& f : v) s += "\n  " + f;
    return s;
}

// Each case gets a new presenter and screen, and its whole list of faults is compared, order
// included, so an extra fault fails as surely as a missing one.
TEST(LayoutCheck, NamesWhatCoversAControlInPartAndLetsAWholeCoverHideIt) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, GameObject*)> add;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"nothing over it", [](GameObject*, GameObject*) {}, {}},
        {"a band across the button",
         [](GameObject* canvas, GameObject*) {
             // Covers 940 to 970 of the button's 900 to 1050. The control and its caption are
             // judged apart, so one band gives two faults.
             GameObject* band = GameObject::Create("cinta", canvas);
             Layout::PlaceFromTop(band, 0, 940, 1080, 30);  // across the top half of the caption
             AddImage(band, kBand);
         },
         {"control Canvas/panel/boton: covered by Canvas/cinta",
          "text Canvas/panel/boton/Text: covered by Canvas/cinta"}},
        {"a popup's blocker over all of it",
         [](GameObject* canvas, GameObject*) {
             // Stretched over the canvas, it covers the button and the captions entirely. That
             // counts as hiding them, not as a fault, even though at 0.6 alpha they still show
             // through.
             GameObject* blocker = GameObject::Create("bloqueo", canvas);
             Layout::Stretch(blocker);
             AddImage(blocker, Color{0, 0, 0, 0.6f});
         },
         {}},
        {"a faint glow across the button",
         [](GameObject* canvas, GameObject*) {
             // Crosses the button and its caption in part, as the band does, but at 0.3 alpha it
             // is too faint to count as a cover.
             GameObject* glow = GameObject::Create("destello", canvas);
             Layout::PlaceFromTop(glow, 0, 950, 1080, 60);
             AddImage(glow, Color{1, 1, 0.5f, 0.3f});
         },
         {}},
        {"a button half off the screen",
         [](GameObject*, GameObject* panel) {
             // Runs from 900 to 1300 on a screen 1080 wide, so 220 of its 400 are cut off. The
             // caption is empty, which leaves the control's fault as the only one. The position in
             // the message counts from the top, like PlaceFromTop.
             auto* button = AddButton(panel, "fuera", Color::FromBytes(200, 150, 40), "");
             Layout::PlaceFromTop(button->gameObject(), 900, 1500, 400, 150);
         },
         {"control Canvas/panel/fuera: outside the screen (900,1500 400x150 on 1080x1920)"}},
        {"a slide panel parked off the screen",
         [](GameObject*, GameObject* panel) {
             // Starts at 1200, past the right edge, so the panel and its button are wholly
             // outside. Only what is partly on the screen is reported.
             GameObject* parked = GameObject::Create("pila", panel);
             Layout::PlaceFromTop(parked, 1200, 0, 1080, 1920);
             AddImage(parked, kPanel);
             auto* button = AddButton(parked, "siguiente", Color::FromBytes(200, 150, 40), "Siguiente");
             Layout::PlaceFromTop(button->gameObject(), 60, 1500, 960, 150);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the whole cycle of start, load, draw and stop for this case.
        const std::vector<std::string> faults = FaultsOf(c.add);
        EXPECT_EQ(faults, c.faults) << Joined(faults);
    }
}

TEST(LayoutCheck, ATextMustFitItsBoxAndLieOverItsOwnBackgroundOnly) {
    // Too long for its box: wrapped to more lines than the box holds.
    auto faults = FaultsOf([](GameObject*, GameObject* panel) {
        GameObject* text = GameObject::Create("largo", panel);
        // At size 44 the sentence wraps within 300, and the lines need more than the 60 of height.
        Layout::PlaceFromTop(text, 60, 400, 300, 60);
        AddText(text, "Apostar con crédito promocional", 44);
    });
    // Fatal, because the next check reads the first fault and an empty list has none.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    // Only the start of the message is compared, as the size after "needs" depends on how the font
    // measures.
    EXPECT_EQ(faults[0].rfind("text Canvas/panel/largo: does not fit its box (60,400 300x60 needs", 0), 0u)
        << faults[0];

    // A check box drawn at the left of its row, under the row's label.
    faults = FaultsOf([](GameObject*, GameObject* panel) {
        GameObject* row = GameObject::Create("casilla", panel);
        Layout::PlaceFromTop(row, 60, 600, 960, 110);
        AddImage(row, Color::FromBytes(30, 80, 58));
        row->AddComponent<engine::ui::Toggle>();
        GameObject* label = GameObject::Create("Text", row);
        // The label is inset by only 20 at the left, so its left-aligned text begins over the
        // check box. The row's background lies under the text too, but is not reported: the single
        // expected fault names the control part.
        Layout::Stretch(label, 20, 0, 20, 0);
        AddText(label, "Acepto los Términos", 42, engine::ui::kWhite, engine::ui::TextAnchor::MiddleLeft);
    });
    EXPECT_EQ(faults, std::vector<std::string>{"text Canvas/panel/casilla/Text: written across the control part of "
                                               "Canvas/panel/casilla"})
        << Joined(faults);

    // Two texts over each other, and a text that runs off the lamp it is written on.
    faults = FaultsOf([](GameObject*, GameObject* panel) {
        GameObject* a = GameObject::Create("premio", panel);
        // Spans 100 to 400 across and 1200 to 1260 down. The second text is shifted by 20 and 10,
        // so the boxes share 280 x 50. Both texts are reported, the earlier as covered and the
        // later as written across it.
        Layout::PlaceFromTop(a, 100, 1200, 300, 60);
        AddText(a, "PREMIO", 40);
        GameObject* b = GameObject::Create("bonus", panel);
        Layout::PlaceFromTop(b, 120, 1210, 300, 60);
        AddText(b, "BONUS", 40);
    });
    EXPECT_EQ(faults,
              (std::vector<std::string>{"text Canvas/panel/premio: covered by the text of Canvas/panel/bonus",
                                        "text Canvas/panel/bonus: written across the text of Canvas/panel/premio"}))
        << Joined(faults);
}

TEST(LayoutCheck, AMultiLineFieldBesideATextShowsItsTextWrappedFromItsStart) {
    // A read-only message field, as the promotion overlay shows the server's text.
    const std::string mensaje = "Ganaste una moto 0 km en el sorteo de fin de mes del club, retirala en tu local";
    // Set up by hand instead of through FaultsOf, because the checks need the survey itself and
    // the presenter's text count, not only the faults.
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
    {
        engine::test::Harness h;
        h.RegisterScene(0, "case", [&](engine::Scene&) {
            GameObject* canvas = demo::MakeCanvas();
            GameObject* caja = GameObject::Create("caja", canvas);
            Layout::PlaceFromTop(caja, 60, 600, 960, 300);
            AddImage(caja, engine::ui::kWhite);
            GameObject* campo = GameObject::Create("campo", caja);
            // An inset of 30 inside a box at 60 puts the field's left edge at 90 and leaves it 900
            // wide.
            Layout::Stretch(campo, 30, 30, 30, 30);
            // The text starts empty and shares its object with the input field; the message set on
            // the field is expected to be drawn through it.
            AddText(campo, "", 46, Color::FromBytes(30, 30, 30));
            auto* field = campo->AddComponent<engine::ui::InputField>();
            field->readOnly = true;
            field->lineType = engine::ui::InputField::LineType::MultiLineNewline;
            field->SetText(mensaje);
        });
        engine::Screen::SetResolution(1080, 1920, false);
        h.LoadScene(0);
        h.Step();
        const auto drawn = presenter.Survey();
        // The object is tested for null before its name is read. The kind is needed as well as the
        // name, so that only the text entry matches.
        const auto text = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) {
            return d.kind == engine::present::UiRenderer::Drawn::Kind::Text && d.object && d.object->name() == "campo";
        });
        ASSERT_NE(text, drawn.end()) << "the field's text is laid out as a text";
        EXPECT_FALSE(text->overflows);
        // One line at size 46 is far lower than 100, so a taller box means the text has wrapped.
        EXPECT_GT(text->box.h, 100) << "on more than one line";
        // 90 is the field's left edge, with 3 allowed for glyphs that reach slightly past it. Text
        // scrolled along to its end would start further left.
        EXPECT_GE(text->box.x, 90 - 3) << "from its start, inside the box";
        // This is the only text in the scene, so an equal byte count means the whole message was
        // drawn and nothing was cut.
        EXPECT_EQ(presenter.textBytesLastFrame(), mensaje.size());
        EXPECT_TRUE(LayoutCheck::Faults(drawn, presenter.width(), presenter.height()).empty());
    }
    presenter.Stop();
}

}  // namespace

/*
 * Runs a Presenter without a window at 1080 x 1920 on scenes loaded through the Harness, and
 * checks what it draws and how it hands input to the controls. SDL events are pushed on SDL's
 * queue and take effect in the next h.Step(); the outcome is read back as pixels from
 * Presenter::Frame() or as the state of a control. Canvas points count y upwards while images and
 * mouse events count it downwards, so the helpers do the flipping. Adverts and Settings are
 * reached through shared instances, so a test that changes them resets them for the next one.
 */
#include "DemoScene.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/media/ImageCodec.h"
#include "platform/device/Adverts.h"
#include "platform/engine/Settings.h"
#include "platform/media/ScreenCapture.h"
#include "platform/present/FontCache.h"
#include "platform/present/PlaceholderArt.h"
#include "platform/present/Presenter.h"
#include "platform/present/UiRenderer.h"
#include "platform/ui/ScrollRect.h"
#include "support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdint>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::media::Image;
using engine::ui::Color;
using engine::ui::RectTransform;

// Channels are ints and not bytes, so that differences and sums such as p.r + p.g + p.b can be
// taken without wrapping.
struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, Vector2 canvasPoint) {
    // 1080 x 1920 frame: one pixel per canvas unit, y flipped.
    const int x = static_cast<int>(canvasPoint.x);
    // Canvas y 0 is the bottom row, 1919, and y 1919.5 is row 0. The point is not clamped here and
    // must lie inside the frame: y 1920 would ask for row -1.
    const int y = img.height - 1 - static_cast<int>(canvasPoint.y);
    const auto* p = img.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

bool Near(Rgb p, Color c, int tolerance = 6) {
    // Brings a float channel to a byte by rounding, so 0.5 (127.5) becomes 128. The tolerance is
    // inclusive and applies to each of the three channels by itself; alpha plays no part.
    auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::abs(p.r - b(c.r)) <= tolerance && std::abs(p.g - b(c.g)) <= tolerance &&
           std::abs(p.b - b(c.b)) <= tolerance;
}

::testing::AssertionResult ShowsColour(const Image& img, Vector2 point, Color c, const char* what) {
    // The result is an AssertionResult and not a bool, so a failed EXPECT_TRUE prints the colour
    // that was found, and EXPECT_FALSE can use the same helper.
    const Rgb p = At(img, point);
    if (Near(p, c)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at (" << point.x << ", " << point.y << ") is " << p.r << ","
                                         << p.g << "," << p.b;
}

// Each pixel of a canvas rectangle (cut to the frame), with its canvas coordinates.
void ForEachPixel(const Image& img, engine::ui::Rect r, const std::function<void(int, int, Rgb)>& fn) {
    // The upper bounds are exclusive: a rectangle at x -50 with width 300 visits columns 0 to 249.
    // One wholly outside the frame gives an empty loop, so a count of 0 says something about the
    // drawing just when the rectangle is on the screen. The half added to x and y below aims at
    // the middle of the pixel, and At cuts it off again.
    const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(img.height, static_cast<int>(r.yMax()));
    const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(img.width, static_cast<int>(r.xMax()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) fn(x, y, At(img, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
}

// Pixels of a canvas rectangle that pass a test.
int Count(const Image& img, engine::ui::Rect r, const std::function<bool(Rgb)>& pred) {
    int n = 0;
    // The predicate sees colours without positions; a test that needs to know where a pixel lies
    // narrows the rectangle or uses ForEachPixel itself, as InkBox does.
    ForEachPixel(img, r, [&](int, int, Rgb p) { n += pred(p) ? 1 : 0; });
    return n;
}

std::filesystem::path ShotDir() {
    // The folder lies under the system's temporary directory and is not removed afterwards, so a
    // picture can be looked at after a failed run. create_directories accepts a folder that
    // already exists.
    auto dir = std::filesystem::temp_directory_path() / "karuvel-present";
    std::filesystem::create_directories(dir);
    return dir;
}

// Queues a left-button event at window pixels, y downwards. SDL_PushEvent copies the event, so the
// local may go out of scope, but nothing reacts before the next h.Step().
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Fills in the key symbol and leaves scancode, modifiers and repeat at zero, so a press counts as
// a first press and not as one repeated by a held key.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Gives each test a started presenter with the demo scene loaded and one frame already drawn.
// Tests that load another scene or draw with several objects of their own build on that state.
class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start comes before the scene is loaded and stepped, so that first step is already drawn.
        // If it fails, the fatal assertion makes GoogleTest skip the test body, though TearDown
        // still runs.
        ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
        h.RegisterScene(0, "demo", demo::Compose);
        h.LoadScene(0);
        h.Step();
    }
    // One test stops the presenter itself, so Stop is then called a second time here.
    void TearDown() override { presenter.Stop(); }

    // The callers use the pointer at once without a check, so the path must name an object of the
    // loaded scene that has a RectTransform.
    RectTransform* Rt(const char* path) { return h.GetComponent<RectTransform>(path); }
    Vector2 Centre(const char* path) { return Rt(path)->WorldCenter(); }
    // A click at a canvas point, as the mouse gives it in window pixels.
    void ClickAt(Vector2 p) {
        // The window's y is the height less the canvas y: canvas y 100 is window y 1820. Press and
        // release are queued at the same pixel and handled in one step, which makes them a click.
        const int x = static_cast<int>(p.x), y = presenter.height() - static_cast<int>(p.y);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        h.Step();
    }

    // The harness is declared before the presenter and so is destroyed after it.
    engine::test::Harness h;
    engine::present::Presenter presenter;
};

TEST_F(PresenterTest, ComposedSceneShowsEachVisibleControlAtItsRectAndNothingForInactiveObjects) {
    // The picture is checked after a round trip through a file, so writing the PNG and decoding it
    // are tested along with the drawing.
    ASSERT_TRUE(presenter.SavePng((ShotDir() / "demo-scene.png").string()));
    std::ifstream in(ShotDir() / "demo-scene.png", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = engine::media::DecodePng(bytes);
    // At takes one pixel for one canvas unit, so the exact size has to hold before any point is
    // looked up.
    ASSERT_TRUE(decoded && decoded->width == 1080 && decoded->height == 1920);
    const Image& img = *decoded;

    const auto cabinet = Rt("Canvas/Cabinet")->WorldRect();
    EXPECT_TRUE(ShowsColour(img, {cabinet.x + 260, cabinet.y + 300}, demo::kCabinet, "cabinet"));
    // Panel 0 is a lit karuvel, panel 1 an unlit watermelon (dimmed), below their labels.
    const auto p0 = Rt("Canvas/Cabinet/Panel0")->WorldRect();
    const auto p1 = Rt("Canvas/Cabinet/Panel1")->WorldRect();
    EXPECT_TRUE(
        ShowsColour(img, {p0.center().x, p0.y + p0.height * 0.15f}, Color::FromBytes(230, 190, 40), "lit panel"));
    // An unlit panel has 0.32 of its lit colour: (30, 130, 70) becomes about (10, 42, 22). A lit
    // watermelon would be some 88 off in green, far outside the tolerance of 6.
    EXPECT_TRUE(ShowsColour(img, {p1.center().x, p1.y + p1.height * 0.15f},
                            Color::FromBytes(30 * 0.32f, 130 * 0.32f, 70 * 0.32f), "unlit panel"));
    // The ring goes clockwise from the upper-left corner: panel 6 is the upper-right corner.
    const auto p6 = Rt("Canvas/Cabinet/Panel6")->WorldRect();
    EXPECT_GT(p6.x, cabinet.x + cabinet.width * 0.8f);
    EXPECT_GT(p6.y, cabinet.y + cabinet.height * 0.8f);

    const auto play = Rt("Canvas/Play")->WorldRect();
    EXPECT_TRUE(ShowsColour(img, {play.x + 12, play.y + 12}, demo::kPlay, "play button"));
    const auto bet = Rt("Canvas/Apuestas/Bet_cereza")->WorldRect();
    EXPECT_TRUE(ShowsColour(img, {bet.center().x, bet.y + 20}, Color::FromBytes(214, 32, 48), "cherry bet button"));
    EXPECT_TRUE(ShowsColour(img, Centre("Canvas/Raw"), demo::kRaw, "raw image texture"));
    const auto toggle = Rt("Canvas/Toggle")->WorldRect();  // the box sits at the left end
    EXPECT_TRUE(ShowsColour(img, {toggle.x + toggle.height / 2, toggle.center().y},
                            engine::present::PlaceholderArt::Controls().toggleCheck, "toggle check"));
    // The two points, at a fifth and at four fifths of the width, hold as long as the demo's value
    // lies between them and the knob covers neither.
    const auto slider = Rt("Canvas/Slider")->WorldRect();
    EXPECT_TRUE(ShowsColour(img, {slider.x + slider.width * 0.2f, slider.center().y},
                            engine::present::PlaceholderArt::Controls().sliderFill, "slider fill"));
    EXPECT_TRUE(ShowsColour(img, {slider.x + slider.width * 0.8f, slider.center().y},
                            engine::present::PlaceholderArt::Controls().sliderTrack, "slider track"));
    const auto field = Rt("Canvas/Field")->WorldRect();
    // Where the strokes fall depends on the font, so dark pixels are counted instead of looking at
    // one point.
    EXPECT_GT(
        Count(img, {field.x, field.y, field.width / 2, field.height}, [](Rgb p) { return p.r < 100 && p.g < 100; }), 50)
        << "input field text";

    // The scroll view shows its first items and clips the ones below its viewport.
    EXPECT_TRUE(ShowsColour(img, Centre("Canvas/Scroll/Content/Item0"), demo::kScrollItem, "visible scroll item"));
    // Clipping changes what is drawn and not the layout: Item3 still has a rectangle, and it is
    // there that its colour must be absent.
    const auto hiddenItem = Rt("Canvas/Scroll/Content/Item3")->WorldRect();
    EXPECT_EQ(Count(img, hiddenItem, [](Rgb p) { return Near(p, demo::kScrollItem); }), 0) << "item below the viewport";

    // The inactive panel leaves no pixel.
    EXPECT_EQ(Count(img, {0, 0, 1080, 1920}, [](Rgb p) { return Near(p, demo::kHidden, 20); }), 0);
}

// Start-up and scene-change times are read off this line, so it comes once per loaded scene, with
// its first drawn frame.
TEST_F(PresenterTest, TheFirstDrawnFrameOfEachSceneIsLoggedOnce) {
    constexpr const char* kDemo = "present: first frame of scene 0 \"demo\" drawn";
    constexpr const char* kOther = "present: first frame of scene 1 \"other\" drawn";
    // SetUp has already drawn the demo's first frame; three more steps show that the line is not
    // repeated.
    h.Step(3);
    EXPECT_EQ(h.LogCount(kDemo), 1);
    // The same Compose under another index and name: the line has to follow the loading of a scene
    // and not a change in what it contains.
    h.RegisterScene(1, "other", demo::Compose);
    h.LoadScene(1);
    EXPECT_EQ(h.LogCount(kOther), 0) << "loaded, not drawn yet";
    h.Step(3);
    EXPECT_EQ(h.LogCount(kOther), 1);
    EXPECT_EQ(h.LogCount(kDemo), 1);
}

TEST_F(PresenterTest, RichTextColoursBoldAndSizeAreDrawn) {
    const Image img = presenter.Frame();
    const auto rich = Rt("Canvas/Rich")->WorldRect();
    // The limits accept nearly pure colours, so pixels mixed with the background at the edge of a
    // letter drop out of the counts.
    auto red = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto lime = [](Rgb p) { return p.g > 200 && p.r < 80 && p.b < 80; };
    auto white = [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; };
    EXPECT_GT(Count(img, rich, red), 200);
    EXPECT_GT(Count(img, rich, lime), 200);
    EXPECT_GT(Count(img, rich, white), 200);
    // The red word comes first: no red right of the middle, no green left of a third.
    EXPECT_EQ(Count(img, {rich.center().x, rich.y, rich.width / 2, rich.height}, red), 0);
    EXPECT_EQ(Count(img, {rich.x, rich.y, rich.width / 3, rich.height}, lime), 0);
}

TEST_F(PresenterTest, ClickAtAButtonCentreCallsItsListenerUnlessItsFirstSceneListenerIsOff) {
    auto* button = h.GetComponent<engine::ui::Button>("Canvas/Play");
    int clicks = 0;
    // This is the first persistent listener on the button, so it has index 0, the index whose
    // state is switched below.
    button->onClick.AddPersistentListener("Jugar", [&] { ++clicks; });
    ClickAt(Centre("Canvas/Play"));
    EXPECT_EQ(clicks, 1);

    // Switching the listener off leaves it registered, which is why it can be switched on again
    // without being added a second time.
    button->onClick.SetPersistentListenerState(0, engine::ui::kListenerOff);
    ClickAt(Centre("Canvas/Play"));
    EXPECT_EQ(clicks, 1);

    // A press on the button released elsewhere is no click.
    button->onClick.SetPersistentListenerState(0, engine::ui::kListenerRuntimeOnly);
    // The listener is on again at this point; were it still off, the count would stay at 1
    // whatever the release did. ClickAt releases where it pressed, so the two events are pushed by
    // hand, the release near the upper-left corner of the window.
    const Vector2 c = Centre("Canvas/Play");
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), 1920 - static_cast<int>(c.y));
    PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    h.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PresenterTest, AShownAdvertCoversTheScreenAndTakesThePressesUntilItCloses) {
    auto& adverts = engine::device::Adverts::Get();
    // Starts from a known state whatever an earlier test did with the shared adverts.
    adverts.Reset();
    engine::Settings::Get().Set("advert-seconds", "1");
    engine::device::InterstitialAd ad("unit/demo");
    ad.LoadAd();
    // The list is opened and stepped before the advert, so that there is an open list for the
    // advert to cover.
    h.GetComponent<engine::ui::Dropdown>("Canvas/Dropdown")->Show();
    h.Step();
    ASSERT_EQ(presenter.openLists().size(), 1u);
    ad.Show();
    ASSERT_TRUE(adverts.IsOverlayShown());
    // Nothing under the advert is drawn, and the list open under it is still known for the press that
    // comes once it closes.
    for (const auto& drawn : presenter.Survey())
        EXPECT_EQ(drawn.object, nullptr) << drawn.object->name() << " drawn under the advert";
    EXPECT_EQ(presenter.openLists().size(), 1u);
    // The list is closed before the clicks, so from here the advert alone stands between the press
    // and the button.
    h.GetComponent<engine::ui::Dropdown>("Canvas/Dropdown")->Hide();
    auto* button = h.GetComponent<engine::ui::Button>("Canvas/Play");
    int clicks = 0;
    button->onClick.AddPersistentListener("Jugar", [&] { ++clicks; });
    ClickAt(Centre("Canvas/Play"));
    EXPECT_EQ(clicks, 0);
    // Draws at once, so Frame() below shows the current state without stepping the scene again.
    presenter.RenderNow();
    const auto play = Rt("Canvas/Play")->WorldRect();
    EXPECT_FALSE(
        ShowsColour(presenter.Frame(), {play.x + 12, play.y + 12}, demo::kPlay, "play button under the advert"));

    // Just over the one second set above, which closes the advert.
    h.AdvanceSeconds(1.1);
    EXPECT_FALSE(adverts.IsOverlayShown());
    // The same click on the same listener now counts, which shows that the 0 before came from the
    // advert.
    ClickAt(Centre("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    presenter.RenderNow();
    EXPECT_TRUE(ShowsColour(presenter.Frame(), {play.x + 12, play.y + 12}, demo::kPlay, "play button"));
    // The short advert time and the advert's state would otherwise carry over into later tests of
    // the same process.
    adverts.Reset();
    engine::Settings::Get().Reset();
}

TEST_F(PresenterTest, AScreenSizedPictureDrawsWholeAcrossTheScreen) {
    // A saved play is a capture of the whole screen, shown again at that size.
    auto tex = std::make_shared<engine::ui::Texture>();
    tex->width = 1080;
    tex->height = 1920;
    // The zero fill leaves alpha at 0 too, so the loop has to set it to 255 for the picture to be
    // opaque.
    tex->rgba.assign(static_cast<size_t>(tex->width) * tex->height * 4, 0);
    for (size_t i = 0; i < tex->rgba.size(); i += 4) {
        // Row 0 of the texture is its top. i / 4 is the pixel and dividing by 1080 gives the row:
        // byte 4,147,200 is pixel 1,036,800, the start of row 960 and the first red one.
        const bool top = i / 4 / 1080 < 960;  // the upper half green, the lower red
        tex->rgba[i] = top ? 0 : 200;
        tex->rgba[i + 1] = top ? 200 : 0;
        tex->rgba[i + 3] = 255;
    }
    auto* raw = h.GetComponent<engine::ui::RawImage>("Canvas/Raw");
    raw->texture = tex;
    Rt("Canvas/Raw")->StretchToParent();
    h.Step();
    presenter.RenderNow();
    const Image img = presenter.Frame();
    // Canvas y 1500 is image row 419, in the green half, and y 400 is row 1519, in the red one. A
    // picture drawn upside down would swap the two colours.
    EXPECT_TRUE(ShowsColour(img, {540, 1500}, Color::FromBytes(0, 200, 0), "upper half"));
    EXPECT_TRUE(ShowsColour(img, {540, 400}, Color::FromBytes(200, 0, 0), "lower half"));
}

TEST_F(PresenterTest, DropdownOpensDrawsItsListAndAClickOnARowChoosesIt) {
    auto* dd = h.GetComponent<engine::ui::Dropdown>("Canvas/Dropdown");
    ClickAt(Centre("Canvas/Dropdown"));
    ASSERT_TRUE(dd->isExpanded());
    ASSERT_EQ(presenter.openLists().size(), 1u);
    // A copy, because choosing a row closes the list and the presenter's own record of it changes.
    const auto rows = presenter.openLists()[0].rows;
    ASSERT_EQ(rows.size(), 3u);
    const Image img = presenter.Frame();
    // Four units in from the left edge, so the background of the row is read and not its text.
    EXPECT_TRUE(ShowsColour(img, {rows[1].x + 4, rows[1].center().y},
                            engine::present::PlaceholderArt::Controls().listBack, "list row"));

    // Rows stand in the order of the options, so the third row gives value 2.
    ClickAt(rows[2].center());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->selectedText(), "Otra");
}

TEST_F(PresenterTest, AFullScreenPanelHidesWhatIsBelowOnlyWhenItIsOpaqueAndUpright) {
    // A panel over the whole screen with a label of its own; the demo's controls, an open dropdown
    // and its labels are below it.
    auto* panel = GameObject::Create("Cubierta", h.Get("Canvas"));
    karuvel::Layout::Stretch(panel);
    auto* fill = demo::AddImage(panel, Color::FromBytes(10, 90, 30));
    auto* label = GameObject::Create("Texto", panel);
    karuvel::Layout::PlaceFromTop(label, 100, 100, 400, 80);
    demo::AddText(label, "arriba", 40);
    const Vector2 play = Centre("Canvas/Play");
    struct Case {
        const char* name;
        float alpha;
        float turn;
        bool hides;
    };
    // An opaque panel turned a little still covers the play button but no longer reaches all
    // corners of the screen, so it hides nothing as far as skipping goes. At alpha 0.9 the colours
    // below still show through.
    const Case cases[] = {{"opaque", 1, 0, true}, {"translucent", 0.9f, 0, false}, {"turned", 1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill->color.a = c.alpha;
        panel->transform().localRotationZ = c.turn;
        h.Step();
        const Image img = presenter.Frame();
        // Depends on alpha and not on c.hides, because the turned panel shows its plain colour at
        // this point too.
        EXPECT_EQ(ShowsColour(img, play, Color::FromBytes(10, 90, 30), "the play button's place"), c.alpha == 1);
        // The label lies 100 below the top and is 80 high, so its lower edge is at canvas y 1920 -
        // 180 = 1740. The panel's red is 10, so pixels above 128 come from the text.
        EXPECT_GT(Count(img, {100, 1920 - 180, 400, 80}, [](Rgb p) { return p.r > 128; }), 100) << "the panel's label";
        // Labels below a hiding panel are not laid out at all; a turned one leaves corners to see.
        if (c.hides) EXPECT_EQ(presenter.textBytesLastFrame(), std::string("arriba").size());
        else EXPECT_GT(presenter.textBytesLastFrame(), std::string("arriba").size());
    }

    // An open dropdown's list is drawn over everything, a hiding panel included.
    fill->color.a = 1;
    // Upright and opaque again, the state in which the panel hides what is below it, so a list
    // drawn in its normal place among the controls would be lost.
    panel->transform().localRotationZ = 0;
    h.GetComponent<engine::ui::Dropdown>("Canvas/Dropdown")->Show();
    h.Step();
    ASSERT_EQ(presenter.openLists().size(), 1u);
    const auto row = presenter.openLists()[0].rows[1];
    EXPECT_TRUE(ShowsColour(presenter.Frame(), {row.x + 4, row.center().y},
                            engine::present::PlaceholderArt::Controls().listBack, "list row"));
}

// A frame drawn by a renderer of its own onto a frame that starts as `start`, with or without the
// shortcuts that leave out what cannot be seen.
std::vector<std::uint32_t> DrawnFrame(bool shortcuts, std::uint32_t start) {
    constexpr int kW = 1080, kH = 1920;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    auto* first = static_cast<std::uint32_t*>(frame->pixels);
    // Fills the rows by pitch, counted in pixels, so any padding is set as well and the copy below
    // holds no undefined values.
    std::fill_n(first, static_cast<size_t>(frame->pitch / 4 * kH), start);
    engine::present::FontCache fonts;
    EXPECT_TRUE(fonts.Open());
    {
        // The inner scope ends the UiRenderer before the SDL renderer and the surface it was given
        // are destroyed.
        engine::present::UiRenderer ui(renderer, frame, fonts);
        ui.SetShortcuts(shortcuts);
        ui.DrawFrame(kW, kH);
    }
    // The pixels belong to the surface, so they are copied out before SDL_FreeSurface.
    std::vector<std::uint32_t> pixels(first, first + static_cast<size_t>(frame->pitch / 4 * kH));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return pixels;
}

// Leaving out what a screen-wide panel hides and writing each pixel of overlapping opaque boxes once
// give the very bytes of drawing everything in order: a panel whose boxes overlap, hold labels, run
// off the screen, sit under a translucent box and inside a scroll view, over the demo's controls
// (rounded and round shapes, a dropdown's arrow drawn by SDL, a clipped list).
TEST_F(PresenterTest, ShortcutsDrawTheSameBytesAsDrawingEverything) {
    auto* panel = GameObject::Create("Cubierta", h.Get("Canvas"));
    karuvel::Layout::Stretch(panel);
    auto* fill = demo::AddImage(panel, Color::FromBytes(10, 90, 30));
    // Positions are measured from the upper-left corner of the parent, which for "Fila" is the
    // list and not the panel.
    auto box = [&](const char* name, GameObject* parent, float x, float y, float w, float hgt, Color c,
                   std::string sprite = "") {
        auto* go = GameObject::Create(name, parent);
        karuvel::Layout::PlaceFromTop(go, x, y, w, hgt);
        demo::AddImage(go, c, std::move(sprite));
        return go;
    };
    auto* a = box("A", panel, 60, 200, 960, 300, Color::FromBytes(200, 40, 40));
    demo::AddText(a, "sobre la caja", 48);
    // Overlaps box A from x 500 to 900 and from 400 to 500 below the top, so there are pixels that
    // both opaque boxes cover and the later one must win.
    box("B", panel, 500, 400, 400, 300, Color::FromBytes(40, 40, 200));
    // Half see-through and partly over A, partly over the bare panel: what lies under it must be
    // drawn although a box covers it.
    box("Encima", panel, 30, 450, 300, 120, Color(1, 1, 1, 0.5f));
    // Reaches x 1300 and 2100 below the top, past the frame on the right and at the bottom.
    box("Fuera", panel, 900, 1700, 400, 400, Color::FromBytes(90, 90, 20));
    box("Redonda", panel, 100, 800, 300, 200, Color::FromBytes(250, 250, 250), "cereza");
    box("Moneda", panel, 500, 800, 200, 200, Color::FromBytes(250, 250, 250), "coco");
    auto* label = GameObject::Create("Texto", panel);
    karuvel::Layout::PlaceFromTop(label, 100, 1100, 800, 80);
    demo::AddText(label, "sobre el panel <b>y más</b>", 40);
    auto* list = box("Lista", panel, 100, 1300, 500, 200, Color::FromBytes(30, 30, 30));
    list->AddComponent<engine::ui::ScrollRect>();
    // Starts 50 left of the list and ends at 350 in a list 200 high, so the scroll view has to cut
    // it on two sides.
    box("Fila", list, -50, 150, 300, 200, Color::FromBytes(0, 200, 200));

    struct Case {
        const char* name;
        bool panel;
        float alpha;
        bool openDropdown;
        bool advert{false};
    };
    // The order matters: nothing in the loop closes the dropdown or the advert again, so the cases
    // without them come first and the advert comes last.
    const Case cases[] = {{"the demo alone", false, 1, false},
                          {"an opaque panel", true, 1, false},
                          {"a translucent panel", true, 0.6f, false},
                          {"an opaque panel over an open dropdown", true, 1, true},
                          {"an advert over a translucent panel and an open dropdown", true, 0.6f, true, true}};
    auto* dropdown = h.GetComponent<engine::ui::Dropdown>("Canvas/Dropdown");
    auto& adverts = engine::device::Adverts::Get();
    adverts.Reset();
    engine::device::InterstitialAd ad("unit/demo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetActive(c.panel);
        fill->color.a = c.alpha;
        if (c.openDropdown) dropdown->Show();
        if (c.advert) {
            ad.LoadAd();
            h.Step();
            ad.Show();
            ASSERT_TRUE(adverts.IsOverlayShown());
        }
        h.Step();
        // The two frames start from different values. A pixel that the shortcuts leave out
        // although nothing covers it keeps 0x12345678 and shows up as a difference; with equal
        // starts it could go unnoticed.
        const auto longWay = DrawnFrame(false, 0);
        const auto shortcuts = DrawnFrame(true, 0x12345678u);
        // Counts every differing pixel but reports the first three, so a broken frame does not
        // flood the output with two million messages. The coordinates in the message take a row to
        // be 1080 pixels without padding.
        long differing = 0;
        for (size_t i = 0; i < longWay.size(); ++i)
            if (longWay[i] != shortcuts[i] && differing++ < 3)
                ADD_FAILURE() << "pixel " << i % 1080 << "," << i / 1080 << std::hex << ": " << longWay[i]
                              << " against " << shortcuts[i];
        EXPECT_EQ(differing, 0);
    }
    adverts.Reset();
}

TEST_F(PresenterTest, TypingEditsTheFocusedFieldAndKeysGiveEngineCodes) {
    auto* field = h.GetComponent<engine::ui::InputField>("Canvas/Field");
    ClickAt(Centre("Canvas/Field"));
    ASSERT_TRUE(field->isFocused());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text event holds a small fixed array; the size limit keeps the copy inside it and ends
    // it with a zero.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ñu");
    SDL_PushEvent(&text);
    // Queued behind the text and handled in the same step, so the order of events is kept:
    // "usuario" becomes "usuarioñu" and then loses its last character.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    PushKey(SDL_KEYUP, SDLK_BACKSPACE);
    h.Step();
    EXPECT_EQ(field->text(), "usuarioñ");
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    PushKey(SDL_KEYUP, SDLK_RETURN);
    h.Step();
    EXPECT_FALSE(field->isFocused());

    // F1 is its own key and the cabinet's joystick button 0.
    PushKey(SDL_KEYDOWN, SDLK_F1);
    h.Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(330));
    EXPECT_TRUE(engine::Input::GetKeyDown(282));
    // A step without new events: the key is still held, but the press belongs to the step before.
    // GetKeyDown and GetKeyUp tell of a change in the current step, GetKey of the state.
    h.Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(330));
    EXPECT_TRUE(engine::Input::GetKey(330));
    PushKey(SDL_KEYUP, SDLK_F1);
    h.Step();
    EXPECT_TRUE(engine::Input::GetKeyUp(330));
    EXPECT_FALSE(engine::Input::GetKey(330));
}

TEST_F(PresenterTest, WindowCloseQuitsAndTheCaptureIsTheLastFrame) {
    auto shot = engine::media::ScreenCapture::Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1080);
    EXPECT_EQ(shot->height(), 1920);
    // The capture and Frame() must agree byte for byte, which holds as no step lies between them.
    EXPECT_EQ(shot->ToImage().pixels, presenter.Frame().pixels);
    EXPECT_TRUE(shot->EncodeJpeg(90));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    h.Step();
    EXPECT_TRUE(engine::Application::quitRequested());

    // shot is still held here, so a capture may outlive the presenter's stop. Stopping also has to
    // take the capture source away, or a later Capture would reach for a stopped presenter.
    presenter.Stop();
    EXPECT_FALSE(engine::media::ScreenCapture::HasSource());
}

// A capture is the drawn frame itself, handed over: the frames drawn after it go into another buffer,
// the captured one comes back once let go and is drawn into again. Twice round, so the recycled
// buffers are drawn into and captured too.
TEST_F(PresenterTest, ACaptureKeepsTheFrameItTookWhileLaterFramesAreDrawn) {
    auto* cabinet = h.GetComponent<engine::ui::Image>("Canvas/Cabinet");
    const Vector2 inside = {Rt("Canvas/Cabinet")->WorldRect().x + 260, Rt("Canvas/Cabinet")->WorldRect().y + 300};
    // Each round takes two neighbouring colours, 0 and 1, then 2 and 3. No frame repeats the
    // colour before it, so each change calls for a new drawing.
    const Color colours[] = {Color::FromBytes(200, 30, 30), Color::FromBytes(30, 200, 30),
                             Color::FromBytes(30, 30, 200), Color::FromBytes(200, 200, 30)};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cabinet->color = colours[round * 2];
        h.Step();
        // A copy of its own, kept as the measure for the capture after the presenter has drawn on.
        const Image first = presenter.Frame();
        ASSERT_TRUE(ShowsColour(first, inside, colours[round * 2], "cabinet"));
        auto shot = engine::media::ScreenCapture::Capture();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->ToImage().pixels, first.pixels);
        EXPECT_EQ(*shot->EncodeJpeg(10), *engine::media::EncodeJpeg(first, 10)) << "the saved play's bytes";

        // A still screen is not drawn again: the frame is still the captured one, and it stays right.
        h.Step();
        EXPECT_EQ(presenter.Frame().pixels, first.pixels);

        cabinet->color = colours[round * 2 + 1];
        h.Step();
        const Image second = presenter.Frame();
        EXPECT_TRUE(ShowsColour(second, inside, colours[round * 2 + 1], "cabinet redrawn"));
        EXPECT_EQ(shot->ToImage().pixels, first.pixels) << "the capture is not drawn over";

        // Two captures in flight at once, then a third frame: each keeps its own.
        auto next = engine::media::ScreenCapture::Capture();
        ASSERT_TRUE(next);
        cabinet->color = demo::kCabinet;
        // Now three frames are alive at once: the two captured ones and the one being shown, so
        // two buffers taken in turn would not be enough.
        h.Step();
        EXPECT_TRUE(ShowsColour(presenter.Frame(), inside, demo::kCabinet, "cabinet as composed"));
        EXPECT_EQ(shot->ToImage().pixels, first.pixels);
        EXPECT_EQ(next->ToImage().pixels, second.pixels);
        shot.reset();
        next.reset();
    }
}

TEST_F(PresenterTest, TextWidthsComeFromTheFont) {
    auto* t = h.GetComponent<engine::ui::Text>("Canvas/Cabinet/Credito/Valor");
    // A second font cache, apart from the presenter's, measures the expected widths.
    engine::present::FontCache fonts;
    ASSERT_TRUE(fonts.Open());
    t->text = "Hola mundo";
    t->fontSize = 40;
    EXPECT_EQ(t->preferredWidth(), static_cast<float>(fonts.Width("Hola mundo", 40, false)));
    // Without this the test could not tell a measured width from the estimate.
    EXPECT_NE(t->preferredWidth(), engine::ui::Text::EstimateWidth("Hola mundo", 40));
    t->text = "<b>Hola</b> mundo";
    // Tags take no width, and each run is measured in its own style; the space belongs to the
    // plain run after the tag.
    EXPECT_EQ(t->preferredWidth(),
              static_cast<float>(fonts.Width("Hola", 40, true) + fonts.Width(" mundo", 40, false)));
    t->text = "<size=80>Hola</size>\nmundo";
    // With several lines the widest one counts, here "Hola" at size 80 and not "mundo" at 40.
    EXPECT_EQ(t->preferredWidth(), static_cast<float>(fonts.Width("Hola", 80, false)));
}

TEST(PresenterFill, RadialFillShowsOnlyTheFilledSweep) {
    // Uses its own harness and presenter in place of the fixture, whose SetUp would load the demo
    // scene first.
    engine::test::Harness h;
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
    h.RegisterScene(0, "fill", [](engine::Scene&) {
        GameObject* canvas = demo::MakeCanvas();
        auto* go = GameObject::Create("Fill", canvas);
        karuvel::Layout::Centre(go, {400, 400});
        auto* image = demo::AddImage(go, Color::FromBytes(255, 0, 0));
        image->type = engine::ui::Image::Type::Filled;  // radial 360 from the top, clockwise
        image->SetFillAmount(0.25f);
    });
    h.LoadScene(0);
    h.Step();
    const Image img = presenter.Frame();
    const Vector2 c = h.GetComponent<RectTransform>("Canvas/Fill")->WorldCenter();
    const Color red = Color::FromBytes(255, 0, 0);
    // A quarter of the sweep is 90 degrees clockwise from the top, which is the upper-right
    // quarter. The points lie on the diagonals of the 400 unit square, well away from the edges of
    // the sweep.
    EXPECT_TRUE(ShowsColour(img, {c.x + 100, c.y + 100}, red, "upper-right quarter"));
    EXPECT_FALSE(ShowsColour(img, {c.x - 100, c.y + 100}, red, "upper-left quarter"));
    EXPECT_FALSE(ShowsColour(img, {c.x + 100, c.y - 100}, red, "lower-right quarter"));
}

}  // namespace

namespace {

// The ink (non-black pixels) of a canvas rectangle: its bounding box in canvas units.
engine::ui::Rect InkBox(const Image& img, engine::ui::Rect r) {
    // The limits start inside out, so the first inked pixel sets all four; a rectangle without ink
    // gives a large negative width and height.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    ForEachPixel(img, r, [&](int x, int y, Rgb p) {
        // Faint pixels at the edge of a letter do not count: grey 66 adds up to 198 and is
        // skipped, grey 67 to 201 and is ink.
        if (p.r + p.g + p.b < 200) return;
        x0 = std::min(x0, static_cast<float>(x));
        // The far edge of the pixel, so a single inked pixel at x 5 gives a box of width 1 and not
        // 0.
        x1 = std::max(x1, static_cast<float>(x + 1));
        y0 = std::min(y0, static_cast<float>(y));
        y1 = std::max(y1, static_cast<float>(y + 1));
    });
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(PresenterText, TextIsAlignedInItsRectAndWrappedAtItsWidth) {
    using engine::ui::TextAnchor;
    engine::test::Harness h;
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
    struct Case {
        const char* name;
        TextAnchor anchor;
    };
    // Static, so the scene function below can use the table without capturing it.
    static const Case cases[] = {{"UpperLeft", TextAnchor::UpperLeft},
                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                 {"LowerRight", TextAnchor::LowerRight}};
    h.RegisterScene(0, "text", [](engine::Scene&) {
        GameObject* canvas = demo::MakeCanvas();
        float top = 100;
        for (const Case& c : cases) {
            auto* go = GameObject::Create(c.name, canvas);
            karuvel::Layout::PlaceFromTop(go, 100, top, 800, 300);
            demo::AddText(go, "Hola", 60, engine::ui::kWhite, c.anchor);
            // The boxes start at 100, 500 and 900 and are 300 high, so the ink of one does not
            // fall into the rectangle of the next.
            top += 400;
        }
        auto* wrap = GameObject::Create("Wrap", canvas);
        karuvel::Layout::PlaceFromTop(wrap, 100, 1300, 300, 500);
        demo::AddText(wrap, "uno dos tres cuatro cinco seis", 50, engine::ui::kWhite, TextAnchor::UpperLeft);
    });
    h.LoadScene(0);
    h.Step();
    const Image img = presenter.Frame();
    for (const Case& c : cases) {
        const auto r = h.GetComponent<RectTransform>(std::string("Canvas/") + c.name)->WorldRect();
        const auto ink = InkBox(img, r);
        // Relies on the anchors being numbered row by row, three to a row: the remainder by 3 is
        // the column and the quotient the row. MiddleCenter as 4 gives 1 and 1, centred both ways.
        const int i = static_cast<int>(c.anchor);
        // The gaps between the ink and the four edges of the box. Canvas y grows upwards, so the
        // gap below is measured from r.y.
        const float left = ink.x - r.x, right = r.xMax() - ink.xMax(), below = ink.y - r.y,
                    above = r.yMax() - ink.yMax();
        if (i % 3 == 0) {
            EXPECT_LT(left, 10) << c.name;
        }
        if (i % 3 == 1) {
            EXPECT_NEAR(left, right, 6) << c.name;
        }
        if (i % 3 == 2) {
            EXPECT_LT(right, 10) << c.name;
        }
        if (i / 3 == 0) {
            // Looser than the 10 allowed sideways, because a line of text has room above and below
            // its letters.
            EXPECT_LT(above, 25) << c.name;
        }
        if (i / 3 == 1) {
            EXPECT_NEAR(above, below, 12) << c.name;
        }
        if (i / 3 == 2) {
            EXPECT_LT(below, 25) << c.name;
        }
    }
    const auto wrapRect = h.GetComponent<RectTransform>("Canvas/Wrap")->WorldRect();
    // Looks 400 units further right and down than the box, so that text running out of it is seen
    // and not cut off by the search itself.
    const auto ink = InkBox(img, {wrapRect.x, wrapRect.y - 400, wrapRect.width + 400, wrapRect.height + 400});
    EXPECT_LE(ink.xMax(), wrapRect.xMax() + 1) << "wrapped inside its width";
    // A single line of size 50 could not be 150 high, so the text really was broken.
    EXPECT_GT(ink.height, 3 * 50) << "on several lines";
}

TEST(PresenterText, ATextFarLongerThanTheScreenCostsOnlyWhatCanBeSeen) {
    using engine::ui::TextAnchor;
    engine::test::Harness h;
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = false, .width = 1080, .height = 1920}));
    h.RegisterScene(0, "text", [](engine::Scene&) {
        GameObject* canvas = demo::MakeCanvas();
        auto* go = GameObject::Create("Mensaje", canvas);
        karuvel::Layout::PlaceFromTop(go, 100, 200, 800, 300);
        demo::AddText(go, "", 40, engine::ui::kWhite, TextAnchor::UpperLeft);
    });
    h.LoadScene(0);
    auto* label = h.GetComponent<engine::ui::Text>("Canvas/Mensaje");
    std::string words;
    // The number changes from word to word, so a wrong stretch of the text would look different on
    // the screen.
    for (int i = 0; words.size() < 2'000'000; ++i) words += "palabra" + std::to_string(i % 97) + " ";
    struct Case {
        const char* name;
        std::string text;
        std::size_t seen;  // a start of the text that already runs past the bottom of the screen
    };
    const Case cases[] = {{"words", words, 4000}, {"one word", std::string(2'000'000, 'x'), 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The short start is drawn first as the reference for the full text.
        label->text = c.text.substr(0, c.seen);
        h.Step();
        const Image start = presenter.Frame();
        label->text = c.text;
        h.Step();
        // At most a twentieth of the two million bytes may be handled for the frame.
        EXPECT_LT(presenter.textBytesLastFrame(), 100'000u);
        const Image whole = presenter.Frame();
        EXPECT_EQ(whole.pixels, start.pixels) << "the screen shows the same start";
        // Two empty frames would be equal as well, so this makes sure that text is there.
        EXPECT_GT(Count(whole, {100, 0, 800, 1920}, [](Rgb p) { return p.r > 128; }), 1000) << "and shows it";
    }
}

}  // namespace

namespace {

TEST(PresenterStart, AWindowWithoutADisplayIsRefusedAndLeavesNothingInstalled) {
    engine::test::Harness h;
    for (const char* driver : {"offscreen", "dummy"}) {
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        // Created inside the loop, after the variable is set, because SDL reads SDL_VIDEODRIVER
        // when its video part starts.
        engine::present::Presenter presenter;
        EXPECT_FALSE(presenter.Start({.window = true})) << driver;
        EXPECT_FALSE(presenter.started());
        // A refused start must leave no capture source behind, as nothing would be there to supply
        // a frame.
        EXPECT_FALSE(engine::media::ScreenCapture::HasSource());
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace

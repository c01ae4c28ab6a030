// The presenter in a real window on a virtual X display (Xvfb): it opens, a click by the X server
// reaches a button, and the screenshot is what the window shows.
#include "DemoScene.h"

#include "platform/engine/Screen.h"
#include "platform/media/ImageCodec.h"
#include "platform/present/Presenter.h"
#include "support/Harness.h"
#include "support/VirtualDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// The X client libraries keep per-display allocations to exit, some from modules the leak checker
// cannot name; leaks of our own code are checked by the offscreen tests, which load none of them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

TEST(PresenterWindow, OpensAWindowTakesAClickAndAScreenshot) {
    engine::test::VirtualDisplay x;
    if (!x.Available()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    ASSERT_TRUE(x.Start()) << "Xvfb did not start";
    engine::test::XInput input(x.display());

    engine::test::Harness h;
    engine::present::Presenter presenter;
    ASSERT_TRUE(presenter.Start({.window = true, .width = 540, .height = 960}));
    EXPECT_TRUE(presenter.windowed());
    h.RegisterScene(0, "demo", demo::Compose);
    h.LoadScene(0);
    int clicks = 0;
    h.GetComponent<engine::ui::Button>("Canvas/Play")->onClick.AddListener([&] { ++clicks; });
    for (int i = 0; i < 20; ++i) {
        h.Step();
        SDL_Delay(10);
    }

    // The play button's centre in window pixels (the canvas is at half scale), then on the X screen.
    const engine::Vector2 c = h.GetComponent<engine::ui::RectTransform>("Canvas/Play")->WorldCenter();
    const int px = static_cast<int>(c.x * 0.5f), py = 960 - static_cast<int>(c.y * 0.5f);
    SDL_Window* window = presenter.sdlWindow();
    ASSERT_NE(window, nullptr);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    const bool real = input.Press(wx + px, wy + py);
    if (!real) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = px;
        e.button.y = py;
        SDL_PushEvent(&e);
    }
    for (int i = 0; i < 10; ++i) {
        h.Step();
        SDL_Delay(10);
    }
    if (real) {
        input.Release(wx + px, wy + py);
    } else {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = px;
        e.button.y = py;
        SDL_PushEvent(&e);
    }
    for (int i = 0; i < 200 && clicks == 0; ++i) {
        h.Step();
        SDL_Delay(10);
    }
    EXPECT_EQ(clicks, 1) << (real ? "XTest click" : "SDL event click");

    // The screenshot is the window's picture.
    const auto path = std::filesystem::temp_directory_path() / "karuvel-present" / "window.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(presenter.SavePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto shot = engine::media::DecodePng(bytes);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    const int bx = px - 60;  // off the caption
    const std::uint8_t* p = shot->Pixel(bx, py);
    EXPECT_EQ(p[1], 200) << "the play button's green";
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    Uint8 r = 0, g = 0, b = 0;
    SDL_LockSurface(surface);
    const auto* row =
        static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(py) * static_cast<size_t>(surface->pitch);
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + static_cast<size_t>(bx) * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    EXPECT_EQ(g, 200) << "the window shows the same frame";

    // The game lowers its resolution: the window shows the smaller frame scaled, and the same
    // window point still reaches the button.
    engine::Screen::SetResolution(270, 480, true);
    for (int i = 0; i < 5; ++i) h.Step();
    EXPECT_EQ(presenter.Frame().width, 270);
    if (real) {
        input.Press(wx + px, wy + py);
        for (int i = 0; i < 10; ++i) {
            h.Step();
            SDL_Delay(10);
        }
        input.Release(wx + px, wy + py);
        for (int i = 0; i < 200 && clicks == 1; ++i) {
            h.Step();
            SDL_Delay(10);
        }
        EXPECT_EQ(clicks, 2) << "a click on the scaled window";
    }
    presenter.Stop();
}

}  // namespace

// This binary links the platform only; the layout helpers of the demo scene are compiled in here.
#include "scenes/Layout.cpp"

// The presenter in a real window on a virtual X display (Xvfb): it opens, a click by the X server
// reaches a button, and the screenshot is what the window shows.
#include "DemoScene.h"

#include "platform/engine/Screen.h"
#include "platform/media/ImageCodec.h"
#include "platform/present/Presenter.h"
#include "support/Harness.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// The X client libraries keep per-display allocations to exit, some from modules the leak checker
// cannot name; leaks of our own code are checked by the offscreen tests, which load none of them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Xvfb on a display number of its own choosing (-displayfd), stopped with the test.
class VirtualDisplay {
public:
    bool Start(const std::string& xvfb, std::string* display) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 15000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty()) return false;
        *display = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid{-1};
};

// A click made by the X server itself (XTest), as a mouse would; loaded at run time so the build
// needs no X headers. False when the library is not there.
bool XClick(const char* display, int x, int y, bool press) {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    using OpenFn = void* (*)(const char*);
    using CloseFn = int (*)(void*);
    using FlushFn = int (*)(void*);
    using MotionFn = int (*)(void*, int, int, int, unsigned long);
    using ButtonFn = int (*)(void*, unsigned, int, unsigned long);
    auto open = reinterpret_cast<OpenFn>(::dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseFn>(::dlsym(x11, "XCloseDisplay"));
    auto flush = reinterpret_cast<FlushFn>(::dlsym(x11, "XFlush"));
    auto motion = reinterpret_cast<MotionFn>(::dlsym(xtst, "XTestFakeMotionEvent"));
    auto button = reinterpret_cast<ButtonFn>(::dlsym(xtst, "XTestFakeButtonEvent"));
    if (!open || !close || !flush || !motion || !button) return false;
    void* d = open(display);
    if (!d) return false;
    motion(d, -1, x, y, 0);
    button(d, 1, press ? 1 : 0, 0);
    flush(d);
    close(d);
    return true;
}

TEST(PresenterWindow, OpensAWindowTakesAClickAndAScreenshot) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    VirtualDisplay x;
    std::string display;
    ASSERT_TRUE(x.Start(xvfb, &display)) << "Xvfb did not start";
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);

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
    const bool real = XClick(display.c_str(), wx + px, wy + py, true);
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
        XClick(display.c_str(), wx + px, wy + py, false);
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
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(py) * static_cast<size_t>(surface->pitch);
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
        XClick(display.c_str(), wx + px, wy + py, true);
        for (int i = 0; i < 10; ++i) { h.Step(); SDL_Delay(10); }
        XClick(display.c_str(), wx + px, wy + py, false);
        for (int i = 0; i < 200 && clicks == 1; ++i) { h.Step(); SDL_Delay(10); }
        EXPECT_EQ(clicks, 2) << "a click on the scaled window";
    }
    presenter.Stop();
}

}  // namespace

// This binary links the platform only; the layout helpers of the demo scene are compiled in here.
#include "scenes/Layout.cpp"

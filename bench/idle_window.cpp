// The cost of an idle machine scene on screen: the machine scene in a window at 1080 x 1920, its
// attract lamps running, for ten seconds at 60 frames a second on the real clock, against the least a
// window can cost: a plain SDL program that presents one still frame of the same size at the same rate,
// measured in the same run (goal: at most 1.5 x that floor). The figure is the process's CPU time
// (every thread, the display driver's included) per second of wall time, in cores. Without a display
// the run starts a virtual one (Xvfb) of its own.
#include "machine/MaquinaDePrueba.h"
#include "platform/engine/Log.h"
#include "platform/present/Presenter.h"
#include "support/VirtualDisplay.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr auto kRun = std::chrono::seconds(10);
constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);

bool HaveDisplay(benchmark::State& state) {
    static engine::test::VirtualDisplay virtualDisplay;
    static const bool ready = [] {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return true;
        return virtualDisplay.Available() && virtualDisplay.Start(kWidth + 120, kHeight + 80);
    }();
    if (!ready) state.SkipWithError("no display, and no Xvfb to make one");
    return ready;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `frame` at 60 a second for the run's length; the CPU time spent meanwhile, in cores.
template <typename Frame>
double CoresAtSixty(Frame frame) {
    using Clock = std::chrono::steady_clock;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    auto next = start;
    while (Clock::now() - start < kRun) {
        frame();
        next += kFrame;
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return (CpuSeconds() - cpu) / wall;
}

// The floor: one still frame blitted to the window surface and presented every frame, as the
// presenter presents its frame, and the window's events read.
void BM_PlainSdlStillWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_Window* window = SDL_CreateWindow("still", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                              SDL_WINDOW_SHOWN);
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!window || !frame) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 20, 24, 40));
        state.counters["cpu_cores"] = CoresAtSixty([&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {}
            if (SDL_Surface* target = SDL_GetWindowSurface(window)) {
                SDL_BlitSurface(frame, nullptr, target, nullptr);
                SDL_UpdateWindowSurface(window);
            }
        });
        SDL_FreeSurface(frame);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The machine scene as the app shows it between plays: composed, its first balance in, nothing pressed.
void BM_IdleMachineWindow(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        karuvel::test::MaquinaDePrueba m;
        if (!m.juego) {
            state.SkipWithError("the machine scene did not compose");
            return;
        }
        m.ui.SetStoreKeepsUp(false);
        engine::SetMinLogLevel(engine::LogLevel::Warning);
        engine::present::Presenter presenter;
        if (!presenter.Start({.window = true, .width = kWidth, .height = kHeight})) {
            state.SkipWithError("the presenter did not open its window");
            return;
        }
        m.ui.Step(60);  // the first second: the scene settles and the presenter fills its caches
        const auto drawn = presenter.framesDrawn();
        int frames = 0;
        state.counters["cpu_cores"] = CoresAtSixty([&] {
            m.ui.Step();
            if (++frames % 60 == 0) m.ui.ClearLogs();
        });
        state.counters["frames_drawn_per_s"] =
            static_cast<double>(presenter.framesDrawn() - drawn) / std::chrono::duration<double>(kRun).count();
        presenter.Stop();
    }
}

}  // namespace

// One run each: ten seconds of real time, read as a whole.
BENCHMARK(BM_PlainSdlStillWindow)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleMachineWindow)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();

// The cost of one frame of the runtime: components that update and hold a waiting routine, pending
// calls by name, and a frame with nothing to do. Goals: at most 50 ns per component per frame, an
// idle frame under 2 us.
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::int64_t kFrameUs = 16667;

struct World {
    World() {
        engine::SetMinLogLevel(engine::LogLevel::Warning);
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        runtime = std::make_unique<engine::Runtime>(std::move(owned));
    }
    void Frame() {
        clock->AdvanceUs(kFrameUs);
        runtime->RunFrame();
    }
    engine::ManualClock* clock;
    std::unique_ptr<engine::Runtime> runtime;
};

class Busy : public engine::Component {
public:
    long long updates = 0;

protected:
    void Start() override { StartRoutine(Wait()); }
    void Update() override { ++updates; }

private:
    engine::Routine Wait() {
        while (true) co_await engine::WaitForSeconds(1000.0f);
    }
};

class Ticker : public engine::Component {
public:
    Ticker() { Bind("Tick", &Ticker::Tick); }
    long long ticks = 0;

private:
    void Tick() { ++ticks; }
};

// Shown as seconds per item, with an SI prefix (n for nanoseconds).
void PerItem(benchmark::State& state, long long items) {
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameUpdatingComponentsWithWaitingRoutines(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("busy")->AddComponent<Busy>();
    w.Frame();  // Start
    for (auto _ : state) w.Frame();
    PerItem(state, n);
}
BENCHMARK(BM_FrameUpdatingComponentsWithWaitingRoutines)->Arg(2000);

// 10,000 repeating calls spread over a second: about 167 fall due each frame and re-arm.
void BM_FrameWithPendingCallsByName(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    constexpr int kPerComponent = 100;
    for (int c = 0; c < n / kPerComponent; ++c) {
        auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
        for (int i = 0; i < kPerComponent; ++i)
            t->InvokeRepeating("Tick", static_cast<float>(c * kPerComponent + i) / static_cast<float>(n), 1.0f);
    }
    w.Frame();
    for (auto _ : state) w.Frame();
    PerItem(state, n);
}
BENCHMARK(BM_FrameWithPendingCallsByName)->Arg(10000);

// 10,000 pending calls, none due.
void BM_FrameWithPendingCallsNoneDue(benchmark::State& state) {
    World w;
    auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) t->Invoke("Tick", 1e6f + static_cast<float>(i));
    w.Frame();
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_FrameWithPendingCallsNoneDue);

class Sleeper : public engine::Component {
protected:
    void Start() override { StartRoutine(Wait()); }

private:
    engine::Routine Wait() {
        while (true) co_await engine::WaitForSeconds(1000.0f);
    }
};

// A loaded world where nothing is due: 2,000 routines asleep and 10,000 calls far ahead.
void BM_IdleFrameWithSleepingWork(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i) engine::GameObject::Create("sleeper")->AddComponent<Sleeper>();
    auto* t = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) t->Invoke("Tick", 1e6f + static_cast<float>(i));
    w.Frame();
    w.Frame();
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_IdleFrameWithSleepingWork);

void BM_IdleFrame(benchmark::State& state) {
    World w;
    w.Frame();
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_IdleFrame);

}  // namespace

BENCHMARK_MAIN();

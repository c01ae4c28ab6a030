// The realtime client against the stand-in's socket.io server.
//
// EmitToHandlerLatency: the engine's runtime on the real clock steps frames at 60 per second (its
// frame drains the dispatcher, then the loop sleeps to the next frame) while the server emits one event at a random moment of a frame; the time from the emit
// request to the handler running on the main thread. Goal: median at most one frame (16.7 ms). The
// time includes the control call that asks the server to emit, so it errs on the long side.
//
// CpuPerDeliveredEvent: a stream of server events; CPU of the client's network thread plus the main
// thread's drains, per delivered event. Goal: under 20 us. Each event arrives alone, so this includes
// the kernel's TCP receive and the thread's wake-up for every one of them.
//
// DecodeAndDeliver: the client's own part of that, with warm caches and no I/O: decoding the frame,
// posting to the dispatcher and the drain that runs the handler.
#include "platform/net/socketio/SocketIoClient.h"
#include "platform/net/socketio/SocketIoCodec.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "support/StandInServer.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

constexpr auto kFrame = std::chrono::microseconds(16667);
const std::string kCommand = R"({"command":"ruletaPorTiempo","data":{"tiempo":30,"premio":"1500.00"}})";

struct Rig {
    engine::test::StandInServer server;
    std::unique_ptr<engine::net::SocketIoClient> client;
    bool ready = false;

    Rig() {
        engine::SetMinLogLevel(engine::LogLevel::Warning);
        if (!server.Start()) return;
        client = std::make_unique<engine::net::SocketIoClient>();
        std::string error;
        if (!client->Connect(server.RealtimeUrl(), &error)) return;
        auto deadline = Clock::now() + 10s;
        while (!client->IsConnected() && Clock::now() < deadline) {
            engine::MainThreadDispatcher::Instance().Drain();
            std::this_thread::sleep_for(5ms);
        }
        ready = client->IsConnected() && server.WaitForRealtimeClients(1);
    }
};

Rig& SharedRig() {
    static Rig rig;
    return rig;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// CPU time of this thread.
std::chrono::nanoseconds ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// CPU time of the client's network thread, found by its name.
std::chrono::nanoseconds NetworkThreadCpu() {
    std::chrono::nanoseconds total{0};
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return total;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::string base = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(base + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name != "socketio") continue;
        std::ifstream schedstat(base + "/schedstat");
        long long ns = 0;
        schedstat >> ns;  // first field: time on a CPU, in nanoseconds
        total += std::chrono::nanoseconds(ns);
    }
    closedir(dir);
    return total;
}

void EmitToHandlerLatency(benchmark::State& state) {
    Rig& rig = SharedRig();
    if (!rig.ready) {
        state.SkipWithError("stand-in server or client not ready");
        return;
    }
    std::atomic<bool> got{false};
    Clock::time_point handled;
    rig.client->On("captureCommand", [&](const std::string&) {
        handled = Clock::now();
        got = true;
    });
    engine::Runtime runtime(std::make_unique<engine::RealClock>());
    std::mt19937 random(7);
    std::uniform_int_distribution<long> phase(0, kFrame.count() - 1);
    std::vector<double> latencies;
    auto frameStart = Clock::now();
    for (auto _ : state) {
        got = false;
        // The emit lands somewhere inside a frame, as a server's would.
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(phase(random)));
        auto sent = Clock::now();
        rig.server.EmitRealtime("captureCommand", Json::array({kCommand}));
        while (!got) {
            frameStart += kFrame;
            while (frameStart < Clock::now()) frameStart += kFrame;  // a slow step skips frames, as a game does
            std::this_thread::sleep_until(frameStart);
            runtime.RunFrame();
            if (Clock::now() - sent > 5s) {
                state.SkipWithError("event not delivered");
                return;
            }
        }
        double ms = std::chrono::duration<double, std::milli>(handled - sent).count();
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    rig.client->On("captureCommand", nullptr);
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p90_ms"] = Percentile(latencies, 0.9);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
    state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(kFrame).count();
}

void CpuPerDeliveredEvent(benchmark::State& state) {
    Rig& rig = SharedRig();
    if (!rig.ready) {
        state.SkipWithError("stand-in server or client not ready");
        return;
    }
    const int events = static_cast<int>(state.range(0));
    int received = 0;
    rig.client->On("captureCommand", [&](const std::string& text) {
        benchmark::DoNotOptimize(text.data());
        ++received;
    });
    double perEvent = 0;
    double mainPerEvent = 0;
    for (auto _ : state) {
        received = 0;
        auto netBefore = NetworkThreadCpu();
        std::chrono::nanoseconds mainCpu{0};
        // The server is asked from another thread, so this one only drains, as the frame does.
        std::thread emitter([&] {
            for (int i = 0; i < events; ++i) rig.server.EmitRealtime("captureCommand", Json::array({kCommand}));
        });
        auto deadline = Clock::now() + 60s;
        while (received < events && Clock::now() < deadline) {
            auto before = ThreadCpu();
            engine::MainThreadDispatcher::Instance().Drain();
            mainCpu += ThreadCpu() - before;
            std::this_thread::sleep_for(1ms);
        }
        emitter.join();
        auto netCpu = NetworkThreadCpu() - netBefore;
        if (received < events) {
            state.SkipWithError("events not delivered");
            return;
        }
        perEvent = std::chrono::duration<double, std::micro>(netCpu + mainCpu).count() / events;
        mainPerEvent = std::chrono::duration<double, std::micro>(mainCpu).count() / events;
        state.SetIterationTime(perEvent / 1e6);
    }
    rig.client->On("captureCommand", nullptr);
    state.counters["cpu_us_per_event"] = perEvent;
    state.counters["main_thread_us_per_event"] = mainPerEvent;
}

void DecodeAndDeliver(benchmark::State& state) {
    const std::string frame = "42" + Json::array({"captureCommand", kCommand}).dump();
    auto alive = std::make_shared<int>(0);
    std::size_t delivered = 0;
    for (auto _ : state) {
        auto packet = engine::net::DecodeEnginePacket(frame, nullptr);
        auto socketPacket = engine::net::DecodeSocketPacket(packet->data, nullptr);
        auto event = engine::net::DecodeSocketEvent(*socketPacket, nullptr);
        engine::MainThreadDispatcher::Instance().PostFor(
            alive, [&delivered, name = std::move(event->name), text = std::move(event->argument)] {
                benchmark::DoNotOptimize(text.data());
                delivered += name.size();
            });
        engine::MainThreadDispatcher::Instance().Drain();
    }
    benchmark::DoNotOptimize(delivered);
}

BENCHMARK(DecodeAndDeliver)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmitToHandlerLatency)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(CpuPerDeliveredEvent)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

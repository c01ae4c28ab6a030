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
// BM_BareSocketRead: the floor under CpuPerDeliveredEvent, measured the same way in the same run: the
// same event's bytes as the server frames them, each sent alone over a loopback TCP socket, as far
// apart as the server's events came, and read with a blocking recv into a buffer, nothing decoded;
// CPU of the reading thread per event.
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

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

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
// The mean time between two events of CpuPerDeliveredEvent's last run, which BM_BareSocketRead sends at;
// when that one did not run, about what it measures on a quiet machine.
double g_eventIntervalUs = 0;
constexpr double kDefaultIntervalUs = 700;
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
    double interval = 0;
    for (auto _ : state) {
        received = 0;
        auto netBefore = NetworkThreadCpu();
        std::chrono::nanoseconds mainCpu{0};
        const auto started = Clock::now();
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
        interval = std::chrono::duration<double, std::micro>(Clock::now() - started).count() / events;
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
    state.counters["event_interval_us"] = interval;
    g_eventIntervalUs = interval;
}

// The event as the server puts it on the wire: one unmasked websocket text frame holding the
// socket.io event packet.
std::string EventFrame() {
    const std::string payload = "42" + Json::array({"captureCommand", kCommand}).dump();
    std::string frame(1, '\x81');
    if (payload.size() < 126) {
        frame += static_cast<char>(payload.size());
    } else {
        frame += static_cast<char>(126);
        frame += static_cast<char>((payload.size() >> 8) & 0xff);
        frame += static_cast<char>(payload.size() & 0xff);
    }
    return frame + payload;
}

// A connected loopback TCP pair; -1s when one could not be made.
struct LoopbackPair {
    int writer = -1, reader = -1;
    LoopbackPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (listener >= 0) ::close(listener);
            return;
        }
        writer = ::socket(AF_INET, SOCK_STREAM, 0);
        if (writer >= 0 && ::connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            reader = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        const int on = 1;
        if (writer >= 0) ::setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~LoopbackPair() {
        if (writer >= 0) ::close(writer);
        if (reader >= 0) ::close(reader);
    }
    bool ok() const { return writer >= 0 && reader >= 0; }
};

void BM_BareSocketRead(benchmark::State& state) {
    LoopbackPair pair;
    if (!pair.ok()) {
        state.SkipWithError("no loopback socket pair");
        return;
    }
    const std::string frame = EventFrame();
    const int events = static_cast<int>(state.range(0));
    // The events come as far apart as the server's did in CpuPerDeliveredEvent: a reader woken from
    // idle pays more per event than one kept busy, and the two figures are compared.
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::micro>(g_eventIntervalUs > 0 ? g_eventIntervalUs : kDefaultIntervalUs));
    double perEvent = 0;
    for (auto _ : state) {
        std::atomic<int> read{0};
        const auto start = Clock::now();
        // Each event goes out once the one before it has been read, so each arrives alone, as the
        // server's do.
        std::thread sender([&] {
            for (int i = 0; i < events; ++i) {
                if (::send(pair.writer, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
                    return;
                read.wait(i);
                std::this_thread::sleep_until(start + (i + 1) * interval);
            }
        });
        char buffer[4096];
        bool failed = false;
        const auto before = ThreadCpu();
        for (int i = 0; i < events && !failed; ++i) {
            std::size_t got = 0;
            while (got < frame.size()) {
                const ssize_t n = ::recv(pair.reader, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    failed = true;
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
            benchmark::DoNotOptimize(buffer);
            read.store(i + 1);
            read.notify_one();
        }
        const auto cpu = ThreadCpu() - before;
        read.store(events);
        read.notify_one();
        sender.join();
        if (failed) {
            state.SkipWithError("the loopback read failed");
            return;
        }
        perEvent = std::chrono::duration<double, std::micro>(cpu).count() / events;
        state.SetIterationTime(perEvent / 1e6);
    }
    state.counters["cpu_us_per_event"] = perEvent;
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
    state.counters["event_interval_us"] = std::chrono::duration<double, std::micro>(interval).count();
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
BENCHMARK(BM_BareSocketRead)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

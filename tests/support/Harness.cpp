/*
 * Runs a runtime under a hand-moved clock and undoes its global changes when it goes. The
 * constructor swaps in a log sink that records every line, resets the random source, the time
 * source and the dispatcher, and points "data-dir" at a fresh folder. Step, AdvanceSeconds and
 * RunUntil move the clock first and then run a frame; RunUntilRealTime repeats Step against a real
 * deadline. The destructor depends on its order: runtime, workers, error report, log tail, and
 * only then the sink, settings and folder.
 */
#include "support/Harness.h"

#include "support/ErrorLog.h"

#include "platform/engine/LocalTime.h"
#include "platform/engine/Random.h"
#include "platform/engine/RuntimeImpl.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "platform/threads/Workers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <stdlib.h>

namespace engine::test {

Harness::Harness(double frameStepSeconds) : m_frameStep(frameStepSeconds) {
    const char* echo = std::getenv("KARUVEL_TEST_LOG");
    // Unset, empty, or a value beginning with '0' leaves echo off, so "0" is off and "1" is on.
    m_echo = echo && *echo && *echo != '0';
    m_previousLevel = MinLogLevel();
    SetMinLogLevel(LogLevel::Debug);
    // The earlier sink is kept but not called while the harness lives. NoteLogLine takes the
    // watch's own lock, so it runs before m_logMutex is taken and the two are not held together.
    m_previousSink = SetLogSink([this](LogLevel level, std::string_view text) {
        NoteLogLine(level, text);
        std::lock_guard lock(m_logMutex);
        m_logs.push_back({level, std::string(text)});
        if (m_echo)
            std::fprintf(stderr, "[%s] %.*s\n", std::string(LogLevelName(level)).c_str(), static_cast<int>(text.size()),
                         text.data());
    });
    MainThreadDispatcher::Instance().Clear();
    Random::SetIntSource({});
    // A fixed seed starts each harness on the same random sequence.
    Random::InitState(12345);
    LocalTime::UseSystemTime();
    // Each test gets a data folder of its own, so the preference store and the kept device code never
    // reach the real home folder or another test running in parallel.
    std::string pattern = (std::filesystem::temp_directory_path() / "karuvel-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so afterwards pattern holds the real
    // path.
    if (mkdtemp(pattern.data())) {
        // A non-empty m_dataFolder is also the destructor's sign that there is a setting to
        // restore and a folder to remove.
        m_dataFolder = pattern;
        m_previousDataFolder = Settings::Get().GetString("data-dir");
        Settings::Get().Set("data-dir", m_dataFolder);
    } else {
        ADD_FAILURE() << "cannot make a data folder for the test";
    }
    auto clock = std::make_unique<ManualClock>();
    // The plain pointer is taken before ownership moves into the runtime, and is valid only as
    // long as the runtime is.
    m_clock = clock.get();
    m_runtime = std::make_unique<Runtime>(std::move(clock));
}

Harness::~Harness() {
    // The runtime goes while the sink is still in place, so lines logged during its teardown are
    // recorded and checked too.
    m_runtime.reset();
    // Work still running on a worker (a screenshot being written) belongs to this test: its lines are
    // this test's, and the data folder removed below is still its folder.
    WaitForWorkers();
    // Comes before the HasFailure test below, so an undeclared error line also brings out the log
    // tail.
    ReportUndeclaredErrorLogs();
    // A failing test shows the end of its log, which usually says why.
    const std::vector<LogRecord> lines = logs();
    if (!m_echo && ::testing::Test::HasFailure() && !lines.empty()) {
        constexpr std::size_t kShown = 40;
        // With 100 lines this starts at 60 and prints the last 40; with 12 it starts at 0, and the
        // size test keeps the unsigned subtraction from wrapping.
        std::size_t from = lines.size() > kShown ? lines.size() - kShown : 0;
        std::fprintf(stderr, "--- last %zu log lines of the failing test ---\n", lines.size() - from);
        for (std::size_t i = from; i < lines.size(); ++i)
            std::fprintf(stderr, "[%s] %s\n", std::string(LogLevelName(lines[i].level)).c_str(), lines[i].text.c_str());
    }
    MainThreadDispatcher::Instance().Clear();
    Random::SetIntSource({});
    LocalTime::UseSystemTime();
    SetLogSink(std::move(m_previousSink));  // from here on no thread writes to m_logs
    SetMinLogLevel(m_previousLevel);
    if (!m_dataFolder.empty()) {
        // Closed without asking for the store: that would open one on whatever folder a test left in
        // "data-dir", the home folder among them.
        PlayerPrefs::Close();
        Settings::Get().Set("data-dir", m_previousDataFolder);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dataFolder, ec);
    }
}

void Harness::RegisterScene(int buildIndex, std::string name, SceneComposer compose) {
    SceneManager::Register(buildIndex, std::move(name), std::move(compose));
}

void Harness::LoadScene(int buildIndex) { m_runtime->LoadSceneNow(buildIndex); }

void Harness::RunFrame() {
    if (m_storeKeepsUp) PlayerPrefs::Flush();
    m_runtime->RunFrame();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_clock->AdvanceSeconds(m_frameStep);
        RunFrame();
    }
}

void Harness::AdvanceSeconds(double seconds, double frameStep) {
    // Zero or a negative frameStep means the harness's own step.
    double step = frameStep > 0 ? frameStep : m_frameStep;
    std::int64_t end = m_clock->NowUs() + SecondsToUs(seconds);
    // At least one microsecond, or a tiny step could round to zero and the loop would never end.
    std::int64_t stepUs = std::max<std::int64_t>(1, SecondsToUs(step));
    while (m_clock->NowUs() < end) {
        // The last step is cut to land on the end: 50 ms in 20 ms steps gives frames at 20, 40 and
        // 50 ms.
        m_clock->AdvanceUs(std::min(stepUs, end - m_clock->NowUs()));
        RunFrame();
    }
}

bool Harness::RunUntil(const std::function<bool()>& pred, double limitSeconds, std::string_view what,
                       double frameStep) {
    double step = frameStep > 0 ? frameStep : m_frameStep;
    std::int64_t end = m_clock->NowUs() + SecondsToUs(limitSeconds);
    std::int64_t stepUs = std::max<std::int64_t>(1, SecondsToUs(step));
    if (pred()) return true;
    while (m_clock->NowUs() < end) {
        // Steps are not cut here, so a 50 ms limit with 20 ms steps has its last frame at 60 ms.
        m_clock->AdvanceUs(stepUs);
        RunFrame();
        if (pred()) return true;
    }
    ADD_FAILURE() << "RunUntil: " << what << " not reached within " << limitSeconds << " s";
    return false;
}

bool Harness::RunUntilRealTime(const std::function<bool()>& pred, double limitSeconds, std::string_view what,
                               std::chrono::microseconds pause) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "timed out waiting for " << what;
            return false;
        }
        // Manual time moves one frame step per round, whatever the real pause is.
        Step();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

GameObject* Harness::Find(std::string_view path) const {
    // Looks in the current runtime rather than through m_runtime, and yields null when there is
    // none.
    Runtime::Impl* m = CurrentImpl();
    return m ? m->FindAny(path) : nullptr;
}

GameObject* Harness::Get(std::string_view path) const {
    GameObject* o = Find(path);
    if (!o) ADD_FAILURE() << "no object at \"" << path << "\"";
    return o;
}

bool Harness::IsActive(std::string_view path) const {
    GameObject* o = Get(path);
    return o && o->activeInHierarchy();
}

bool Harness::IsActiveSelf(std::string_view path) const {
    GameObject* o = Get(path);
    return o && o->activeSelf();
}

std::vector<Harness::LogRecord> Harness::logs() const {
    std::lock_guard lock(m_logMutex);
    return m_logs;
}

void Harness::ClearLogs() {
    std::lock_guard lock(m_logMutex);
    m_logs.clear();
}

void Harness::SetEchoLog(bool echo) {
    std::lock_guard lock(m_logMutex);
    m_echo = echo;
}

void Harness::ExpectErrorLog(std::string_view text) { engine::test::ExpectErrorLog(text); }

void Harness::AllowErrorLog(std::string_view text) { engine::test::AllowErrorLog(text); }

bool Harness::LogContains(std::string_view text) const { return LogCount(text) > 0; }

int Harness::LogCount(std::string_view text) const {
    std::lock_guard lock(m_logMutex);
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int n = 0;
    for (const auto& r : m_logs)
        if (r.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine::test

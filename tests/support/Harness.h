#pragma once
// engine::test::Harness: a runtime on a manual clock for tests. Make one per test (it replaces the
// live runtime, resets Settings-independent static state, and captures the log), register and load
// scenes, then drive frames:
//
//     engine::test::Harness h;
//     h.RegisterScene(0, "boot", [](engine::Scene& s) { ... });
//     h.LoadScene(0);                        // composed at once, Awake/OnEnable done
//     h.Step();                              // one frame: Start, Update, ...
//     h.AdvanceSeconds(2.0);                 // frames of frameStep() until 2 s have passed
//     h.RunUntil([&] { return done; }, 5.0); // fails the test (ADD_FAILURE) after 5 s
//     EXPECT_TRUE(h.IsActive("Canvas/Panel/Button"));
//
// UI driving (press or click by path, texts) lives in UiDriver, built on this class: everything it
// needs is public here.
//
// An error line in the log fails the test unless the test declares it: h.ExpectErrorLog("text").

#include "platform/engine/Clock.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "support/ErrorLog.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

class Harness {
public:
    struct LogRecord {
        LogLevel level;
        std::string text;
    };

    explicit Harness(double frameStepSeconds = 1.0 / 60.0);
    virtual ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& runtime() { return *m_runtime; }
    ManualClock& clock() { return *m_clock; }
    double frameStep() const { return m_frameStep; }
    void SetFrameStep(double seconds) { m_frameStep = seconds; }

    void RegisterScene(int buildIndex, std::string name, SceneComposer compose);
    // Loads the scene now (outside a frame).
    void LoadScene(int buildIndex);

    // The preference store writes on a thread of its own, and a request waits for what was stored
    // before it. On a manual clock frames take no time, so by default each frame first waits for the
    // store's writes, as if the disk kept up with the frames (it does, on a real clock). Off: the
    // store's writer runs free (slow-disk tests, benchmarks on a real clock).
    void SetStoreKeepsUp(bool on) { m_storeKeepsUp = on; }

    // Runs `frames` frames, the clock moving frameStep() before each.
    void Step(int frames = 1);
    // Runs frames of `frameStep` (default frameStep()) until at least `seconds` have passed.
    void AdvanceSeconds(double seconds, double frameStep = 0);
    // Runs frames until pred() is true (checked before each frame and after it). At `limitSeconds` of
    // clock time it records a test failure naming `what` and returns false.
    bool RunUntil(const std::function<bool()>& pred, double limitSeconds, std::string_view what = "condition",
                  double frameStep = 0);
    // Like RunUntil, for a server on another thread: the limit is real time, and each frame is followed
    // by a real `pause` so the server has time to answer.
    bool RunUntilRealTime(const std::function<bool()>& pred, double limitSeconds, std::string_view what,
                          std::chrono::microseconds pause);

    // An object by path from a root ("Canvas/Panel/Button"): kept objects first, then the loaded
    // scenes; inactive objects included, objects pending removal skipped. Null when absent.
    GameObject* Find(std::string_view path) const;
    // Like Find, but records a test failure when absent.
    GameObject* Get(std::string_view path) const;
    bool IsActive(std::string_view path) const;      // active in hierarchy; false (and failure) if absent
    bool IsActiveSelf(std::string_view path) const;  // own flag; false (and failure) if absent
    template <typename T>
    T* GetComponent(std::string_view path) const {
        GameObject* o = Get(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The log lines written since the harness started (every level): a copy, since worker and network
    // threads may be adding lines while the test reads them.
    std::vector<LogRecord> logs() const;
    bool LogContains(std::string_view text) const;
    int LogCount(std::string_view text) const;
    void ClearLogs();
    // Allows error lines containing `text` in this test (see support/ErrorLog.h): any other error line
    // fails the test when the harness goes, and a declaration that nothing matches fails it at its end.
    void ExpectErrorLog(std::string_view text);
    void AllowErrorLog(std::string_view text);  // allowed, and none need come
    // Echo log lines to stderr too (off by default; KARUVEL_TEST_LOG=1 turns it on). Without echo, a
    // failing test prints the last lines of its log when the harness goes.
    void SetEchoLog(bool echo);
    // The test's own data folder (the "data-dir" setting while the harness lives).
    const std::string& dataFolder() const { return m_dataFolder; }

private:
    void RunFrame();

    std::unique_ptr<Runtime> m_runtime;
    ManualClock* m_clock{nullptr};
    double m_frameStep{1.0 / 60.0};
    mutable std::mutex m_logMutex;  // guards m_logs and m_echo: the log sink runs on any thread
    std::vector<LogRecord> m_logs;
    LogSink m_previousSink;
    LogLevel m_previousLevel{LogLevel::Debug};
    bool m_echo{false};
    bool m_storeKeepsUp{true};
    std::string m_dataFolder;
    std::string m_previousDataFolder;
};

}  // namespace engine::test

#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine::test {
namespace {

struct ErrorLine {
    std::string text;
    bool reported{false};
};

struct Declaration {
    std::string text;
    bool required{true};
    bool matched{false};
};

// What the running test logged at error level and declared. Lines come from any thread (workers,
// the network); the test's own thread reads them.
struct Watch {
    std::mutex mutex;
    const ::testing::TestInfo* test{nullptr};  // the test these belong to; none between tests
    std::vector<ErrorLine> lines;
    std::vector<Declaration> declarations;
};

Watch& W() {
    static Watch watch;
    return watch;
}

const ::testing::TestInfo* RunningTest() { return ::testing::UnitTest::GetInstance()->current_test_info(); }

// Under the watch's lock, on the test's own thread: state left by an earlier test is forgotten when
// another test is running. Only this thread asks gtest which test runs: gtest sets it unlocked.
bool Follow(Watch& w) {
    const ::testing::TestInfo* running = RunningTest();
    if (w.test != running) {
        w.test = running;
        w.lines.clear();
        w.declarations.clear();
    }
    return running != nullptr;
}

// Under the watch's lock: the undeclared lines not yet reported (marked reported), as one message.
std::string TakeUndeclared(Watch& w) {
    std::vector<std::pair<std::string, int>> undeclared;  // text, times
    for (ErrorLine& line : w.lines) {
        bool allowed = false;
        for (Declaration& d : w.declarations) {
            if (line.text.find(d.text) != std::string::npos) {
                d.matched = true;
                allowed = true;
            }
        }
        if (allowed || line.reported) continue;
        line.reported = true;
        bool seen = false;
        for (auto& [text, times] : undeclared) {
            if (text == line.text) {
                ++times;
                seen = true;
                break;
            }
        }
        if (!seen) undeclared.emplace_back(line.text, 1);
    }
    if (undeclared.empty()) return {};
    std::string message = "error log lines the test did not declare (ExpectErrorLog):";
    for (const auto& [text, times] : undeclared) {
        message += "\n  [error] " + text;
        if (times > 1) message += " (" + std::to_string(times) + " times)";
    }
    return message;
}

class WatchListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Watch& w = W();
        std::lock_guard lock(w.mutex);
        Follow(w);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { EndErrorLogWatch(); }
};

void Declare(std::string_view text, bool required) {
    Watch& w = W();
    std::lock_guard lock(w.mutex);
    if (Follow(w)) w.declarations.push_back({std::string(text), required});
}

}  // namespace

void ExpectErrorLog(std::string_view text) { Declare(text, true); }

void AllowErrorLog(std::string_view text) { Declare(text, false); }

void NoteLogLine(LogLevel level, std::string_view text) {
    if (level < LogLevel::Error) return;
    Watch& w = W();
    std::lock_guard lock(w.mutex);
    // Any thread: the test is the one the test's thread last saw.
    if (w.test) w.lines.push_back({std::string(text)});
}

LogSink KeepingSink(std::vector<std::string>& lines) {
    return [&lines](LogLevel level, std::string_view text) {
        NoteLogLine(level, text);
        lines.emplace_back(text);
    };
}

void ReportUndeclaredErrorLogs() {
    std::string message;
    {
        Watch& w = W();
        std::lock_guard lock(w.mutex);
        if (!Follow(w)) return;
        message = TakeUndeclared(w);
    }
    // Reported outside the lock: a line logged meanwhile on another thread must not wait on gtest.
    if (!message.empty()) ADD_FAILURE() << message;
}

void EndErrorLogWatch() {
    std::string undeclared;
    std::string stale;
    {
        Watch& w = W();
        std::lock_guard lock(w.mutex);
        if (!Follow(w)) return;
        undeclared = TakeUndeclared(w);
        for (const Declaration& d : w.declarations)
            if (d.required && !d.matched) stale += "\n  \"" + d.text + "\"";
        w.lines.clear();
        w.declarations.clear();
        w.test = nullptr;  // lines between tests belong to none
    }
    if (!undeclared.empty()) ADD_FAILURE() << undeclared;
    if (!stale.empty()) ADD_FAILURE() << "declared error log lines that were never written:" << stale;
}

void InstallErrorLogWatch() {
    SetLogSink([](LogLevel level, std::string_view text) {
        NoteLogLine(level, text);
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                     static_cast<int>(text.size()), text.data());
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new WatchListener);
}

}  // namespace engine::test

#pragma once
// Shared by the Socket.IO integration tests: the dispatcher drained in real time, as frames would, and
// client options with quick retries so that no test waits for the real one to five seconds.

#include "platform/engine/Log.h"
#include "platform/net/socketio/SocketIoClient.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "support/ErrorLog.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::net::socketio_test {

// Drains until the condition holds (true) or the limit passes (false).
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MainThreadDispatcher::Instance().Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

inline SocketIoOptions FastOptions() {
    SocketIoOptions options;
    options.reconnectDelay = std::chrono::milliseconds(50);
    options.reconnectDelayMax = std::chrono::milliseconds(200);
    options.connectTimeout = std::chrono::milliseconds(1000);
    return options;
}

// Collects the log lines at or above a level, to see what was dropped and why. The network thread
// writes lines while the test reads them: both sides take the capture's lock.
class LogCapture {
public:
    explicit LogCapture(LogLevel least = LogLevel::Debug) {
        m_previous = SetLogSink([this, least](LogLevel level, std::string_view text) {
            engine::test::NoteLogLine(level, text);
            if (level < least) return;
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(text);
        });
    }
    // Once the sink is put back no thread writes here any more.
    ~LogCapture() { SetLogSink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(std::string_view part) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& line : m_lines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Has(std::string_view part) const { return Count(part) > 0; }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    LogSink m_previous;
};

}  // namespace engine::net::socketio_test

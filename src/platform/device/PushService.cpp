/*
 * Runs callbacks one at a time on a worker thread that is started with the first job. Subscribing,
 * issuing and delivering wrap their work in a job, Enqueue appends it and wakes the worker, and
 * Run pops and executes it. One mutex guards the queue, the flags, the handlers and the generated
 * token. Reset lets the worker finish the queue, joins it and leaves the object ready to start
 * again.
 */
#include "platform/device/PushService.h"

#include "platform/device/DeviceCode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace engine::device {

PushService& PushService::Get() {
    static PushService service;
    return service;
}

PushService::~PushService() { Reset(); }

void PushService::Enqueue(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    // While Reset winds the thread down, a handler it is still running may ask for more work: that
    // work is dropped, or a second thread would start and the first would never stop.
    if (m_stopping) return;
    // After Reset the member is a moved-from thread and not joinable, so the next job starts a new
    // worker.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
}

void PushService::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and nothing left to deliver
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Marks the time when the queue may already be empty but the job still runs; without it
        // Flush would return too early.
        m_busy = true;
        // Jobs lock this same non-recursive mutex to read their handler, so running one with it
        // held would deadlock.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            LogError("push: a handler failed: {}", e.what());
        } catch (...) {
            LogError("push: a handler failed");
        }
        lock.lock();
        m_busy = false;
        if (m_jobs.empty()) m_idle.notify_all();
    }
}

std::string PushService::DefaultToken() {
    std::string given = Settings::Get().GetString("push-token");
    if (!given.empty()) return given;
    std::lock_guard lock(m_mutex);
    if (m_generatedToken.empty()) {
        auto a = DeviceCode::Generate();
        auto b = DeviceCode::Generate();
        m_generatedToken = "standin:" + a.value_or("0") + b.value_or("0");
    }
    return m_generatedToken;
}

void PushService::CheckDependencies(std::function<void(int)> done) {
    Enqueue([done = std::move(done)] {
        if (done) done(kAvailable);
    });
}

void PushService::OnTokenReceived(std::function<void(const std::string&)> handler) {
    {
        std::lock_guard lock(m_mutex);
        m_tokenHandler = std::move(handler);
    }
    // Called after the block has released the mutex, because DefaultToken and Enqueue both lock
    // it.
    IssueToken(DefaultToken());
}

void PushService::OnMessageReceived(std::function<void(const MessageData&)> handler) {
    std::lock_guard lock(m_mutex);
    m_messageHandler = std::move(handler);
}

void PushService::IssueToken(std::string token) {
    Enqueue([this, token = std::move(token)] {
        std::function<void(const std::string&)> handler;
        {
            std::lock_guard lock(m_mutex);
            // Read when the job runs, not when it was queued, and copied so the handler can
            // subscribe another one while it runs.
            handler = m_tokenHandler;
        }
        if (handler) handler(token);
    });
}

void PushService::DeliverMessage(MessageData data) {
    Enqueue([this, data = std::move(data)] {
        std::function<void(const MessageData&)> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = m_messageHandler;
        }
        if (handler) handler(data);
    });
}

void PushService::Flush() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void PushService::Reset() {
    std::thread worker;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        // Taking the thread out lets the join happen without the mutex, which the worker needs to
        // finish.
        worker = std::move(m_thread);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(m_mutex);
    m_jobs.clear();
    m_tokenHandler = nullptr;
    m_messageHandler = nullptr;
    m_generatedToken.clear();
    m_stopping = false;
}

}  // namespace engine::device

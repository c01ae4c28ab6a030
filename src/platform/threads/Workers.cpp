/*
 * Runs callables on a lazily started pool of two threads fed from one first-in, first-out queue.
 * Push appends an item and wakes a thread; Loop takes the front item, runs it unlocked and signals
 * m_idle once nothing is queued or running. The RunOnWorker overload with a completion wraps both
 * callables in one item, which posts the completion to the dispatcher from the worker thread.
 */
#include "platform/threads/Workers.h"

#include "platform/engine/Log.h"
#include "platform/threads/MainThreadDispatcher.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A small fixed pool, started on first use and joined at exit.
class Pool {
public:
    static Pool& Get() {
        static Pool pool;
        return pool;
    }

    void Push(std::function<void()> work) {
        {
            std::lock_guard lock(m_mutex);
            // Tested under the lock, so two first callers can't both start threads. The new
            // threads block on m_mutex until this item is queued.
            if (m_threads.empty()) Start();
            m_queue.push_back(std::move(work));
        }
        m_wake.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        // A running item has already left the queue, so m_busy must be checked too. Don't call
        // this from a work item: its own count stays up until it returns, so it would wait for
        // itself.
        m_idle.wait(lock, [&] { return m_queue.empty() && m_busy == 0; });
    }

    std::size_t Busy() {
        std::lock_guard lock(m_mutex);
        return m_queue.size() + m_busy;
    }

    ~Pool() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so that a worker can't miss it between testing its wait condition
            // and going to sleep.
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads) t.join();
    }

private:
    static constexpr int kThreads = 2;

    void Start() {
        for (int i = 0; i < kThreads; ++i) m_threads.emplace_back([this] { Loop(); });
    }

    void Loop() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            // A stopping worker leaves only when the queue is empty, so items queued before
            // shutdown still run before the join completes.
            if (m_queue.empty()) return;  // stopping
            std::function<void()> work = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
            lock.unlock();
            try {
                work();
            } catch (const std::exception& e) {
                LogError("worker: work threw: {}", e.what());
            } catch (...) {
                LogError("worker: work threw a non-standard exception");
            }
            lock.lock();
            --m_busy;
            if (m_queue.empty() && m_busy == 0) m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    int m_busy{0};
    bool m_stop{false};
};

}  // namespace

void RunOnWorker(std::function<void()> work) { Pool::Get().Push(std::move(work)); }

void RunOnWorker(std::function<void()> work, std::function<void()> done, std::weak_ptr<const void> owner) {
    Pool::Get().Push([work = std::move(work), done = std::move(done), owner = std::move(owner)]() mutable {
        if (work) work();
        // Reached only when work returned normally or was empty; if it throws, the exception goes
        // to the handler in Loop and done is not posted.
        if (done) MainThreadDispatcher::Instance().PostFor(std::move(owner), std::move(done));
    });
}

void WaitForWorkers() { Pool::Get().WaitIdle(); }

std::size_t WorkersBusy() { return Pool::Get().Busy(); }

}  // namespace engine

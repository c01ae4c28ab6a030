/*
 * Queues callables under a mutex and runs them in batches on the thread that calls Drain. Both
 * post methods append to the same vector, so plain and guarded items share one order. The lock
 * covers queue access only, not the running of an item.
 */
#include "platform/threads/MainThreadDispatcher.h"

#include "platform/engine/Log.h"

#include <exception>

namespace engine {

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(work), {}, false});
}

void MainThreadDispatcher::PostFor(std::weak_ptr<const void> alive, std::function<void()> work) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back({std::move(work), std::move(alive), true});
}

std::size_t MainThreadDispatcher::Drain() {
    std::vector<Item> batch;
    {
        std::lock_guard lock(m_mutex);
        // Emptying the queue in one swap releases the lock before items run; an item that posts
        // would otherwise lock this non-recursive mutex twice on one thread.
        batch.swap(m_queue);
    }
    std::size_t ran = 0;
    for (auto& item : batch) {
        // expired() is also true for an empty weak_ptr, so the flag is what lets items from Post
        // through.
        if (item.guarded && item.alive.expired()) continue;
        if (!item.work) continue;
        try {
            item.work();
        } catch (const std::exception& e) {
            LogError("dispatcher: work threw: {}", e.what());
        } catch (...) {
            LogError("dispatcher: work threw a non-standard exception");
        }
        // A throwing item counts as run; dropped and empty ones do not.
        ++ran;
    }
    return ran;
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

}  // namespace engine

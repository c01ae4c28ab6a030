#pragma once
// Hands work from any thread to the main thread. The frame drains it once (step 2 of the frame), so
// results of the network thread, worker threads and the push stand-in run where game logic runs.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    static MainThreadDispatcher& Instance();

    // Callable from any thread.
    void Post(std::function<void()> work);
    // Like Post, but the work is dropped when `alive` has expired by the time it would run: a result
    // whose receiving component is gone is not delivered.
    void PostFor(std::weak_ptr<const void> alive, std::function<void()> work);

    // Main thread only. Runs the work posted before the call, in posting order; work posted while
    // draining waits for the next drain. An exception from one piece of work is logged and the rest
    // still run. Returns how many ran.
    std::size_t Drain();

    std::size_t Pending() const;
    // Drops everything pending (test teardown).
    void Clear();

private:
    struct Item {
        std::function<void()> work;
        std::weak_ptr<const void> alive;
        bool guarded{false};
    };
    mutable std::mutex m_mutex;
    std::vector<Item> m_queue;
};

}  // namespace engine

#pragma once
// Worker threads for slow work off the main thread (the screenshot writer, file readers, pruning).
// Results go back through the main-thread dispatcher; with an owner's alive token a result whose
// receiver is gone is dropped.

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

// Runs `work` on a worker thread. An exception from it is logged.
void RunOnWorker(std::function<void()> work);

// Runs `work` on a worker, then `done` on the main thread (next dispatcher drain), unless `owner`
// has expired by then.
void RunOnWorker(std::function<void()> work, std::function<void()> done, std::weak_ptr<const void> owner);

// Blocks until every queued work item has finished (tests, shutdown). Results still arrive through
// the dispatcher.
void WaitForWorkers();
std::size_t WorkersBusy();

}  // namespace engine

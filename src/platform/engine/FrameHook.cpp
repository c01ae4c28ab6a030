/*
 * Keeps a list of callbacks per frame stage and runs a stage's list in insertion order. A nonzero
 * id links each handle to its hook; 0 marks a removed hook or an empty handle. Removal during a
 * run only zeroes the id, and the outermost run sweeps the lists afterwards.
 */
#include "platform/engine/FrameHook.h"

#include "platform/engine/FrameHookRegistry.h"
#include "platform/engine/RuntimeImpl.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {

struct Hook {
    std::uint64_t id;
    std::function<void()> fn;
};

struct Registry {
    // A deque keeps a running hook in place while another hook is added.
    std::deque<Hook> stages[3];
    std::uint64_t nextId{1};
    // Depth of nested runs across stages; entries are erased only at 0, because erasing sooner
    // could destroy the function being executed.
    int running{0};
    bool dirty{false};
};

Registry& Hooks() {
    static Registry registry;
    return registry;
}

}  // namespace

FrameHookHandle& FrameHookHandle::operator=(FrameHookHandle&& other) noexcept {
    if (this != &other) {
        // Without this, the hook already held would stay registered with no handle to remove it.
        Remove();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void FrameHookHandle::Remove() {
    if (m_id == 0) return;
    Registry& r = Hooks();
    for (auto& stage : r.stages) {
        for (auto& h : stage) {
            if (h.id != m_id) continue;
            h.id = 0;
            if (r.running > 0) {
                r.dirty = true;  // dropped after the stage has run
            } else {
                stage.erase(std::find_if(stage.begin(), stage.end(), [](const Hook& x) { return x.id == 0; }));
            }
            m_id = 0;
            return;
        }
    }
    m_id = 0;
}

FrameHookHandle AddFrameHook(FrameStage stage, std::function<void()> hook) {
    Registry& r = Hooks();
    std::uint64_t id = r.nextId++;
    r.stages[static_cast<int>(stage)].push_back({id, std::move(hook)});
    return FrameHookHandle(id);
}

void RunFrameHooks(FrameStage stage) {
    Registry& r = Hooks();
    auto& list = r.stages[static_cast<int>(stage)];
    if (list.empty()) return;
    ++r.running;
    // The size is read once: if the first of 2 hooks adds a third, that one waits for the stage's
    // next run.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Hook& h = list[i];
        if (h.id == 0 || !h.fn) continue;
        Guarded("frame hook", nullptr, [&] { h.fn(); });
    }
    --r.running;
    if (r.running == 0 && r.dirty) {
        r.dirty = false;
        for (auto& s : r.stages)
            s.erase(std::remove_if(s.begin(), s.end(), [](const Hook& x) { return x.id == 0; }), s.end());
    }
}

}  // namespace engine

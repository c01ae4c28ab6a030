#pragma once
// Hooks that services and the presenter add to fixed places in the frame (see Runtime.h):
// Poll (step 2, after the main-thread dispatcher: the HTTP adapter polls here), Input (step 3: the
// presenter or the test harness feeds pointer and key events) and LayoutRender (step 9). Hooks of a
// stage run in the order they were added. The handle removes its hook when destroyed or Remove()d,
// so a service that goes away takes its hook with it.

#include <cstdint>
#include <functional>

namespace engine {

enum class FrameStage : std::uint8_t { Poll, Input, LayoutRender };

class [[nodiscard]] FrameHookHandle {
public:
    FrameHookHandle() = default;
    FrameHookHandle(FrameHookHandle&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    FrameHookHandle& operator=(FrameHookHandle&& other) noexcept;
    FrameHookHandle(const FrameHookHandle&) = delete;
    FrameHookHandle& operator=(const FrameHookHandle&) = delete;
    ~FrameHookHandle() { Remove(); }

    void Remove();
    bool active() const { return m_id != 0; }

private:
    friend FrameHookHandle AddFrameHook(FrameStage stage, std::function<void()> hook);
    explicit FrameHookHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t m_id{0};
};

// Main thread only. Process-wide (they survive a runtime being replaced, as in the tests); an
// exception from a hook is logged and the frame goes on.
FrameHookHandle AddFrameHook(FrameStage stage, std::function<void()> hook);
inline FrameHookHandle AddFramePollHook(std::function<void()> hook) {
    return AddFrameHook(FrameStage::Poll, std::move(hook));
}

}  // namespace engine

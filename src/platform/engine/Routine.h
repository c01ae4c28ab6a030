#pragma once
// Step routines as C++20 coroutines. A routine is a method returning engine::Routine that waits with
// co_await:
//
//     engine::Routine Blink::Parpadeo() {
//         while (true) {
//             lamp->SetActive(!lamp->activeSelf());
//             co_await engine::WaitForSeconds(0.08f);
//         }
//     }
//
// Calling the method makes a fresh, unstarted routine (nothing runs). Component::StartRoutine runs it
// at once up to its first wait; the frame resumes it afterwards (step 7, in start order). A Routine is
// a shared handle to one routine: copies refer to the same one.
// - Stop keeps the routine where it is. Starting a stopped routine resumes it at once after its last
//   wait, dropping that wait. Starting a running one does nothing. A fresh run is a new call of the
//   method.
// - A stop issued inside a step lets that step finish (it takes effect at the next wait).
// - A routine belongs to the component that started it: it stops for good when that component is
//   removed, and stops (resumable) when its object is deactivated. Handles outlive their owner; once
//   the owner is gone, Stop and Start are no-ops.
// - A member routine made by a component that is gone never starts (its `this` would dangle).
// - An exception escaping a step ends that routine only, and is logged.
//
// Waits: WaitForSeconds (scaled time), WaitForSecondsRealtime, NextFrame, EndOfFrame, WaitUntil,
// WaitWhile, WaitForFixedUpdate, and another Routine (started with the same owner if not running;
// resumes after it ends). A timed wait of t resumes on the first frame whose time is at least the
// time of the frame it began in plus t, never in that frame; t <= 0 means the next frame.

#include "platform/engine/Object.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
class Routine;

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitForFixedUpdate {};
// A predicate that captures something with a destructor (an engine::Ref, a string, a shared_ptr) must
// be awaited as a named wait (`engine::WaitUntil gone(...); co_await gone;`): g++ 12 may destroy such
// a closure twice when it is a temporary of the co_await expression, which frees what it holds.
// Captures of pointers and references are safe either way.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

namespace detail {

struct RoutineState;

enum class WaitKind : std::uint8_t { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, While, FixedUpdate, Child };

// Records the wait on the routine's state; the runtime resumes it when the wait is over.
void SuspendOn(RoutineState* state, WaitKind kind, float seconds, const std::function<bool()>* predicate);
void SuspendOnChild(RoutineState* state, const Routine& child);
std::shared_ptr<RoutineState> MakeRoutineState(std::coroutine_handle<> frame, std::weak_ptr<const void> creator,
                                               bool hasCreator);
void LogRoutineException();
// True while Instantiate copies components: a copied Routine field starts empty, as the copy must
// not share (and resume) the original's routine.
bool CopyingForInstantiate();

struct WaitAwaiter {
    RoutineState* state;
    WaitKind kind;
    float seconds;
    const std::function<bool()>* predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const { SuspendOn(state, kind, seconds, predicate); }
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    RoutineState* state;
    const Routine* child;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const { SuspendOnChild(state, *child); }
    void await_resume() const noexcept {}
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        promise_type() = default;
        // A member routine's promise sees its object first: remember it, so that a routine whose
        // maker is gone is never resumed.
        template <typename First, typename... Rest>
        explicit promise_type(First& first, Rest&...) {
            // The object comes as *this (g++ deduces First as a reference); be lenient about `this`.
            using Arg = std::remove_cvref_t<First>;
            using Plain = std::remove_cv_t<std::remove_pointer_t<Arg>>;
            if constexpr (std::is_base_of_v<Object, Plain>) {
                const Object* self = nullptr;
                if constexpr (std::is_pointer_v<Arg>) self = first;
                else self = &first;
                if (self) {
                    creator = self->AliveToken();
                    hasCreator = true;
                }
            }
        }

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { detail::LogRoutineException(); }

        detail::WaitAwaiter await_transform(const WaitForSeconds& w) {
            return {state, detail::WaitKind::Seconds, w.seconds, nullptr};
        }
        detail::WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
            return {state, detail::WaitKind::Realtime, w.seconds, nullptr};
        }
        detail::WaitAwaiter await_transform(NextFrame) { return {state, detail::WaitKind::NextFrame, 0, nullptr}; }
        detail::WaitAwaiter await_transform(EndOfFrame) { return {state, detail::WaitKind::EndOfFrame, 0, nullptr}; }
        detail::WaitAwaiter await_transform(WaitForFixedUpdate) {
            return {state, detail::WaitKind::FixedUpdate, 0, nullptr};
        }
        // The predicate lives in the awaited object, which the coroutine frame keeps until resumption.
        detail::WaitAwaiter await_transform(const WaitUntil& w) {
            return {state, detail::WaitKind::Until, 0, &w.predicate};
        }
        detail::WaitAwaiter await_transform(const WaitWhile& w) {
            return {state, detail::WaitKind::While, 0, &w.predicate};
        }
        detail::ChildAwaiter await_transform(const Routine& child) { return {state, &child}; }

        detail::RoutineState* state{nullptr};
        std::weak_ptr<const void> creator;
        bool hasCreator{false};
    };

    Routine() = default;
    Routine(const Routine& other) : m_state(detail::CopyingForInstantiate() ? nullptr : other.m_state) {}
    Routine(Routine&&) noexcept = default;
    Routine& operator=(const Routine& other) {
        if (this != &other) m_state = detail::CopyingForInstantiate() ? nullptr : other.m_state;
        return *this;
    }
    Routine& operator=(Routine&&) noexcept = default;
    ~Routine() = default;

    bool valid() const { return m_state != nullptr; }
    bool IsRunning() const;  // started, not stopped, not finished
    bool IsDone() const;     // finished, threw, or its owner is gone
    // Stops it where it is (see above). No-op when empty, not running or the owner is gone.
    void Stop();
    Component* owner() const;  // null before the first start and once the owner is gone

    friend bool operator==(const Routine& a, const Routine& b) { return a.m_state == b.m_state; }

private:
    friend class Component;
    friend class Runtime;
    friend struct detail::RoutineState;
    friend void detail::SuspendOnChild(detail::RoutineState*, const Routine&);
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> m_state;
};

inline Routine Routine::promise_type::get_return_object() {
    auto frame = std::coroutine_handle<promise_type>::from_promise(*this);
    auto s = detail::MakeRoutineState(frame, creator, hasCreator);
    state = s.get();
    return Routine(std::move(s));
}

}  // namespace engine

#pragma once
// engine::ui::Event<Args...>: what a control fires (a click, a new value).
//
// Two kinds of listeners:
// - scene-bound listeners, wired by scene code, each with a call state: 0 off, 1 and 2 on. Controls
//   are switched by setting the state of a listener (SetPersistentListenerState); the state is read
//   when the event fires. A scene-bound listener may name a target: it is skipped once the target is
//   removed, so a stale wiring never reaches freed memory.
// - run-time listeners added by code (AddListener); RemoveAllListeners clears these only.
//
// Invoke runs the scene-bound listeners that are on, in wiring order, then the run-time ones, in the
// order added. The list is taken when the event fires: listeners added or removed by a listener take
// effect from the next Invoke. An exception escaping a listener is logged and ends only that listener.
//
// Copying an event (a control copied from a template) copies its scene-bound listeners with their
// states, but not its run-time listeners: code adds those to the copy. A listener wired to a
// component method whose component lies inside the copied template calls the copy's component (its
// target is an engine::Ref, which Instantiate re-points); a lambda keeps what it captured.

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::ui {

// Call states of a scene-bound listener.
inline constexpr int kListenerOff = 0;
inline constexpr int kListenerEditorAndRuntime = 1;
inline constexpr int kListenerRuntimeOnly = 2;

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : m_persistent(other.m_persistent) {}
    Event& operator=(const Event& other) {
        m_persistent = other.m_persistent;
        m_runtime.clear();
        return *this;
    }

    // Scene wiring: a listener with a name (what it calls, shown in test output) and a state. F may
    // take the event's arguments or none. A target, when given, must stay alive for the call to run.
    template <typename F>
    void AddPersistentListener(std::string name, F&& fn, int state = kListenerRuntimeOnly, Object* target = nullptr) {
        Callback call = Wrap(std::forward<F>(fn));
        Add(
            std::move(name), [call](Object*, Args... args) { call(args...); }, state, target);
    }

    // Scene wiring of a component's method: `target->*method` with the event's arguments or none,
    // skipped once the target is removed.
    template <typename T, typename R, typename... MethodArgs>
    void AddPersistentListener(std::string name, T* target, R (T::*method)(MethodArgs...),
                               int state = kListenerRuntimeOnly) {
        static_assert(std::is_base_of_v<Object, T>, "the target is a component or a game object");
        if constexpr (sizeof...(MethodArgs) == 0) {
            Add(
                std::move(name), [method](Object* t, Args...) { (static_cast<T*>(t)->*method)(); }, state, target);
        } else {
            Add(
                std::move(name), [method](Object* t, Args... args) { (static_cast<T*>(t)->*method)(args...); }, state,
                target);
        }
    }

    int GetPersistentEventCount() const { return static_cast<int>(m_persistent.size()); }
    std::string GetPersistentMethodName(int index) const {
        return Valid(index) ? m_persistent[static_cast<size_t>(index)].name : std::string();
    }
    // 0 off, 1 and 2 on. An index out of range is logged and ignored.
    void SetPersistentListenerState(int index, int state) {
        if (!Valid(index)) {
            LogWarning("ui event: no scene-bound listener {} (it has {})", index, m_persistent.size());
            return;
        }
        m_persistent[static_cast<size_t>(index)].state = state;
    }
    // -1 when there is no such listener.
    int GetPersistentListenerState(int index) const {
        return Valid(index) ? m_persistent[static_cast<size_t>(index)].state : -1;
    }

    template <typename F>
    void AddListener(F&& fn) {
        m_runtime.push_back(Wrap(std::forward<F>(fn)));
    }
    void RemoveAllListeners() { m_runtime.clear(); }
    int RuntimeListenerCount() const { return static_cast<int>(m_runtime.size()); }

    void Invoke(Args... args) {
        struct Call {
            BoundCall bound;  // scene-bound: checked against its target right before the call
            Ref<Object> target;
            bool hasTarget{false};
            Callback runtime;
        };
        std::vector<Call> calls;
        calls.reserve(m_persistent.size() + m_runtime.size());
        for (const auto& p : m_persistent) {
            if (p.state == kListenerOff) continue;
            if (p.hasTarget && !p.target) continue;
            calls.push_back({p.call, p.target, p.hasTarget, {}});
        }
        for (const auto& r : m_runtime) calls.push_back({{}, {}, false, r});
        // From here on nothing of `this` is touched: a listener may change or destroy the event.
        for (auto& call : calls) {
            try {
                if (call.bound) {
                    // An earlier listener may have removed the target.
                    if (call.hasTarget && !call.target) continue;
                    call.bound(call.target.Get(), args...);
                } else {
                    call.runtime(args...);
                }
            } catch (const std::exception& e) {
                LogError("ui event: a listener failed: {}", e.what());
            } catch (...) {
                LogError("ui event: a listener failed with an unknown exception");
            }
        }
    }

private:
    using BoundCall = std::function<void(Object* target, Args...)>;

    struct Persistent {
        std::string name;
        BoundCall call;
        int state{kListenerRuntimeOnly};
        Ref<Object> target;
        bool hasTarget{false};
    };

    void Add(std::string name, BoundCall call, int state, Object* target) {
        Persistent entry;
        entry.name = std::move(name);
        entry.call = std::move(call);
        entry.state = state;
        entry.target = target;
        entry.hasTarget = target != nullptr;
        m_persistent.push_back(std::move(entry));
    }

    template <typename F>
    static Callback Wrap(F&& fn) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            return Callback(std::forward<F>(fn));
        } else {
            static_assert(std::is_invocable_v<F&>, "a listener takes the event's arguments or none");
            return [f = std::forward<F>(fn)](Args...) mutable { f(); };
        }
    }

    bool Valid(int index) const { return index >= 0 && static_cast<size_t>(index) < m_persistent.size(); }

    std::vector<Persistent> m_persistent;
    std::vector<Callback> m_runtime;
};

}  // namespace engine::ui

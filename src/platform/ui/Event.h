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
// Copying an event (a control copied from a template) copies its scene-bound listeners, with their
// states and targets, but not its run-time listeners: code adds those to the copy.

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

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
    void AddPersistentListener(std::string name, F&& fn, int state = kListenerRuntimeOnly,
                               const Object* target = nullptr) {
        Persistent entry;
        entry.name = std::move(name);
        entry.call = Wrap(std::forward<F>(fn));
        entry.state = state;
        if (target) {
            entry.target = target->AliveToken();
            entry.hasTarget = true;
        }
        m_persistent.push_back(std::move(entry));
    }

    // Scene wiring of a component's method: `target->*method` with the event's arguments or none,
    // skipped once the target is removed.
    template <typename T, typename R, typename... MethodArgs>
    void AddPersistentListener(std::string name, T* target, R (T::*method)(MethodArgs...),
                               int state = kListenerRuntimeOnly) {
        static_assert(std::is_base_of_v<Object, T>, "the target is a component or a game object");
        if constexpr (sizeof...(MethodArgs) == 0) {
            AddPersistentListener(std::move(name), [target, method] { (target->*method)(); }, state, target);
        } else {
            AddPersistentListener(
                std::move(name), [target, method](Args... args) { (target->*method)(args...); }, state, target);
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
        std::vector<Callback> calls;
        calls.reserve(m_persistent.size() + m_runtime.size());
        for (const auto& p : m_persistent) {
            if (p.state == kListenerOff) continue;
            if (p.hasTarget && p.target.expired()) continue;
            calls.push_back(p.call);
        }
        calls.insert(calls.end(), m_runtime.begin(), m_runtime.end());
        // From here on nothing of `this` is touched: a listener may change or destroy the event.
        for (auto& call : calls) {
            try {
                call(args...);
            } catch (const std::exception& e) {
                LogError("ui event: a listener failed: {}", e.what());
            } catch (...) {
                LogError("ui event: a listener failed with an unknown exception");
            }
        }
    }

private:
    struct Persistent {
        std::string name;
        Callback call;
        int state{kListenerRuntimeOnly};
        std::weak_ptr<const void> target;
        bool hasTarget{false};
    };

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

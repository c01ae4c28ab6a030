#pragma once
// The base of every behaviour. Declare a component like this:
//
//     class Blink : public engine::Component {
//     public:
//         Blink() { Bind("Parpadeo", &Blink::Parpadeo); Bind("Gif_cargando", &Blink::Gif_cargando); }
//         engine::Ref<engine::GameObject> lamp;        // wired by scene code
//     protected:
//         void Start() override { InvokeRepeating("Parpadeo", 0.5f, 0.08f); }
//         void Update() override { ... }
//     private:
//         void Parpadeo() { ... }
//         engine::Routine Gif_cargando() { ... co_await engine::WaitForSecondsRealtime(0.01f); ... }
//     };
//
// Hooks are virtual and empty; the runtime calls Update/LateUpdate/FixedUpdate only for classes that
// override them. Copies for Instantiate use the class's copy constructor (registered by AddComponent
// when T is copy-constructible); override Clone() when a plain copy is wrong or impossible. The base
// copy constructor copies the bindings and the enabled flag only, never the identity or the routines.

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Runtime;

namespace detail {
struct HookProbe;
}

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;  // the object's name

    bool enabled() const { return m_enabled; }
    // Runs OnEnable/OnDisable when the effective state changes. Routines keep running, as in the
    // engine we mirror; deactivating the object stops them.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // --- step routines ------------------------------------------------------------------------------
    // Starts (or resumes) `routine` owned by this component and runs it at once up to its next wait.
    // Returns the same handle. Empty, finished or already running routines are left alone.
    Routine StartRoutine(Routine routine);
    // Calls the routine method bound under `name` and starts the result. Unknown name: logged.
    Routine StartRoutine(std::string_view name);
    void StopRoutine(Routine routine) { routine.Stop(); }
    // Stops every routine this component started by that name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // --- calls by name ------------------------------------------------------------------------------
    // The call runs after `delay` seconds of scaled time (never in this frame; <= 0 means next
    // frame). Many pending calls of one name coexist. Unknown names are logged and ignored.
    void Invoke(std::string_view name, float delay);
    // First after `delay`, then every `period` (next due = previous due + period; at most once a
    // frame). A running call may cancel its own repetition and arm a new one.
    void InvokeRepeating(std::string_view name, float delay, float period);
    void CancelInvoke();                       // every pending call of this component
    void CancelInvoke(std::string_view name);  // every pending call of that name
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;
    // Runs the method bound under `name` now (animation events). False, and logged, when unknown.
    bool CallByName(std::string_view name);
    bool HasBinding(std::string_view name) const { return FindBinding(name) >= 0; }

    // Makes a copy for Instantiate; null means "not copyable" (the copy then lacks this component,
    // logged). The default uses the copy constructor registered by AddComponent.
    virtual std::unique_ptr<Component> Clone() const;

protected:
    // Binds a method for calls by name (Invoke, CallByName) and a routine method for StartRoutine by
    // name. Bind in the constructor; a later Bind of the same name replaces the earlier one.
    template <typename C>
    void Bind(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<Component, C>, "Bind a method of a component class");
        BindPlain(std::move(name), static_cast<void (Component::*)()>(method));
    }
    template <typename C>
    void Bind(std::string name, Routine (C::*method)()) {
        static_assert(std::is_base_of_v<Component, C>, "Bind a method of a component class");
        BindRoutine(std::move(name), static_cast<Routine (Component::*)()>(method));
    }

    // --- hooks (see Runtime.h for when each runs) --------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Routine;
    friend struct detail::HookProbe;
    friend struct detail::RoutineState;

    struct Binding {
        std::string name;
        void (Component::*plain)(){nullptr};
        Routine (Component::*routine)(){nullptr};
        std::uint32_t generation{0};  // bumped by CancelInvoke: older pending calls are void
        std::uint32_t pending{0};     // live pending calls of this name
    };

    void BindPlain(std::string name, void (Component::*method)());
    void BindRoutine(std::string name, Routine (Component::*method)());
    int FindBinding(std::string_view name) const;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* m_gameObject{nullptr};
    Cloner m_cloner{nullptr};
    std::vector<Binding> m_bindings;
    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;  // started by this component
    std::uint32_t m_pendingCalls{0};
    std::uint32_t m_callEntries{0};  // entries in the runtime's call heap, cancelled ones included
    unsigned m_hooks{0};
    std::int32_t m_updateSlot{-1};
    std::int32_t m_lateSlot{-1};
    std::int32_t m_fixedSlot{-1};
    bool m_enabled{true};
    bool m_awoken{false};
    bool m_enabledCalled{false};  // OnEnable ran without a matching OnDisable
    bool m_started{false};
    bool m_startQueued{false};
    bool m_destroyed{false};  // removal began: hooks no longer run
};

namespace detail {

// Which per-frame hooks a class overrides. A hook declared in a class below Component reads as
// overridden; one it cannot see (private) also does, which only costs an empty call.
struct HookProbe {
    enum : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

    template <typename T>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else return true;
    }
    template <typename T>
    static constexpr bool OverridesLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else return true;
    }
    template <typename T>
    static constexpr bool OverridesFixedUpdate() {
        if constexpr (requires { &T::FixedUpdate; })
            return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        else return true;
    }
    template <typename T>
    static constexpr unsigned Mask() {
        return (OverridesUpdate<T>() ? kUpdate : 0u) | (OverridesLateUpdate<T>() ? kLateUpdate : 0u) |
               (OverridesFixedUpdate<T>() ? kFixedUpdate : 0u);
    }
};

}  // namespace detail

}  // namespace engine

// Component::GetComponent<T> is defined there.
#include "platform/engine/GameObject.h"

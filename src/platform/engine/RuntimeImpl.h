#pragma once
// The runtime's state, shared by the engine's own .cpp files (not for game code).

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

#include <coroutine>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider2D;

namespace detail {

struct RoutineState {
    std::coroutine_handle<> frame;
    std::weak_ptr<const void> creator;
    bool hasCreator{false};
    Component* owner{nullptr};
    WaitKind wait{WaitKind::None};
    std::int64_t due{0};        // microseconds, or the fixed-step count for WaitForFixedUpdate
    std::int64_t waitFrame{0};  // the frame the wait began in
    const std::function<bool()>* predicate{nullptr};
    std::shared_ptr<RoutineState> child;
    int nameBinding{-1};    // started by name: the owner's binding index
    std::int32_t slot{-1};  // index in the runtime's list while scheduled
    bool started{false};
    bool scheduled{false};
    bool executing{false};
    bool done{false};
    bool killAfterStep{false};

    ~RoutineState();
};

}  // namespace detail

struct Runtime::Impl {
    explicit Impl(Runtime& owner) : runtime(owner) {}

    Runtime& runtime;

    // --- time (microseconds) ---
    std::int64_t originUs{0};
    std::int64_t unscaledUs{0};
    std::int64_t unscaledDeltaUs{0};
    std::int64_t timeUs{0};
    std::int64_t deltaUs{0};
    std::int64_t fixedTimeUs{0};
    std::int64_t fixedDeltaUs{20000};
    std::int64_t fixedSteps{0};
    double timeScale{1.0};
    std::int64_t frame{0};
    bool inFixedStep{false};

    // --- scenes ---
    struct Registered {
        std::string name;
        SceneComposer compose;
    };
    std::map<int, Registered> registry;
    std::unique_ptr<Scene> scene;  // the active (and only loaded) scene
    std::unique_ptr<Scene> kept;   // DontDestroyOnLoad objects
    Scene* composing{nullptr};
    std::vector<Component*> deferredAwake;  // components added while composing
    int pendingLoad{-1};
    std::deque<std::shared_ptr<AsyncOperation>> asyncLoads;

    // --- per-frame lists (null entries are holes, compacted at the end of the frame) ---
    std::vector<Component*> updaters;
    std::vector<Component*> laters;
    std::vector<Component*> fixers;
    std::size_t holes{0};
    std::vector<Component*> startQueue;
    std::vector<Collider2D*> colliders;
    struct Contact {
        Collider2D* a;
        Collider2D* b;
    };
    std::vector<Contact> contacts;

    // --- routines, in start order ---
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
    std::size_t routineHoles{0};
    int endOfFrameWaiters{0};
    int fixedWaiters{0};
    // Lets a frame skip the scan when nothing can be due: routines whose wait is checked every frame,
    // and lower bounds of the timed waits' due times (stale-low at worst, which costs one scan).
    int everyFrameWaiters{0};
    std::int64_t minScaledDue{INT64_MAX};
    std::int64_t minRealDue{INT64_MAX};

    // --- calls by name: a min-heap on (due, seq) ---
    struct PendingCall {
        std::int64_t due;
        std::uint64_t seq;
        Component* owner;
        std::int64_t period;  // < 0: once
        std::int64_t armedFrame;
        std::uint32_t binding;
        std::uint32_t generation;
    };
    std::vector<PendingCall> calls;
    std::vector<PendingCall> heldCalls;  // due but armed this frame
    std::uint64_t callSeq{0};

    // --- removals ---
    std::vector<GameObject*> pendingObjects;
    std::vector<Component*> pendingComponents;

    // --- Instantiate: components attached while copying wake when the copy is complete ---
    int instantiating{0};
    std::vector<Component*> instantiated;

    bool quitDelivered{false};
    bool tearingDown{false};

    // Lifecycle.
    void OnAttached(Component* c);
    void AwakeAndEnable(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void ActivationChanged(GameObject* o, bool nowActive);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void RunStart(Component* c);
    void TearDownObject(GameObject* o);
    void RemoveObjectNow(GameObject* o);
    void RemoveAllRoots(Scene* s);
    void DeliverPause(bool paused);
    void MarkPendingRemoval(GameObject* o);
    void Keep(GameObject* root);
    GameObject* Instantiate(const GameObject* original, GameObject* parent);
    GameObject* CopyObject(const GameObject* original, GameObject* parent, class CloneContext& ctx);
    void CopyComponents(const GameObject* original, GameObject* copy, CloneContext& ctx);
    GameObject* FindActive(std::string_view nameOrPath);
    GameObject* FindAny(std::string_view path);
    void RemoveComponentNow(Component* c);
    void TearDownComponent(Component* c);
    void ProcessRemovals();
    void ApplySceneLoad(int buildIndex);
    void ProcessSceneLoads();
    void Compact();

    // Routines.
    void Schedule(detail::RoutineState* s, const std::shared_ptr<detail::RoutineState>& strong);
    void Unschedule(detail::RoutineState* s);
    void SetWait(detail::RoutineState* s, detail::WaitKind kind);
    void ClearWait(detail::RoutineState* s);
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    void Kill(detail::RoutineState* s);
    void StartRoutine(Component* owner, const std::shared_ptr<detail::RoutineState>& s);
    void StopRoutinesOf(Component* c);
    void KillRoutinesOf(Component* c);
    bool Due(detail::RoutineState* s);
    void ResumeDueRoutines();
    void ResumeWaiters(detail::WaitKind kind);

    // Calls by name.
    void Arm(Component* owner, int binding, std::int64_t delayUs, std::int64_t periodUs);
    void RunDueCalls();
    void PurgeCallsOf(Component* c);

    // Fixed step and contacts.
    void FixedStep();
    void SweepContacts();

    // Walks every component of every loaded and kept object.
    template <typename F>
    void ForEachComponent(F&& f);
};

// The live runtime's state (null when none); the static APIs read it.
Runtime::Impl* CurrentImpl();

// Runs one piece of work; an exception is logged with `what` and the component, and goes no further.
void ReportException(const char* what, const Component* c);
template <typename F>
inline void Guarded(const char* what, const Component* c, F&& f) {
    try {
        f();
    } catch (...) {
        ReportException(what, c);
    }
}

}  // namespace engine

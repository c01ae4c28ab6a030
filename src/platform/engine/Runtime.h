#pragma once
// The runtime: owns every scene, object, routine and pending call, and runs the frame. One runtime
// exists at a time (the app makes one with the real clock; each test's Harness makes one with a
// manual clock); the static APIs (Time, SceneManager, Find, Destroy, ...) act on it.
//
// One frame, in this order (RunFrame; tests pin it):
//   1. advance time (clock -> Time, frame count)
//   2. drain the main-thread dispatcher, then the Poll hooks (HTTP)
//   3. the Input hooks
//   4. due fixed steps: FixedUpdate, trigger contacts, WaitForFixedUpdate resumptions; per tick
//   5. Start of components not yet started, then Update
//   6. due calls by name (by due time, then arming order)
//   7. routine resumptions (by start order)
//   8. LateUpdate
//   9. the LayoutRender hooks
//  10. EndOfFrame resumptions
//  11. removals (Destroy), then a pending scene load; quit handling
// An exception escaping any hook, call, routine or callback ends only that piece of work and is
// logged.

#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"

#include <cstdint>
#include <memory>

namespace engine {

class Component;
class GameObject;

class Runtime {
public:
    explicit Runtime(std::unique_ptr<Clock> clock);
    ~Runtime();  // removes every object (OnDisable/OnDestroy run), ends every routine
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; null when none exists.
    static Runtime* Current();

    void RunFrame();

    // Loads a scene at once, outside a frame (start of the app, test setup). Same as LoadScene
    // otherwise: objects not kept are removed, the new scene is composed, Awake/OnEnable run.
    void LoadSceneNow(int buildIndex);

    Clock& clock() { return *m_clock; }
    std::int64_t frameCount() const;

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

/*
 * Drives the frame loop and the life cycle of scenes, objects and components. A new component
 * passes through OnAttached, AwakeAndEnable and the start queue, and RunStart then puts it in the
 * update lists its hooks call for. Removals run from ProcessRemovals through teardown, which calls
 * the hooks and expires the tokens, to the freeing of memory. Since hooks can change nearly
 * anything while a list is being walked, list entries are nulled rather than erased, and Compact
 * closes the gaps at the end of RunFrame. g_current and g_impl give the rest of the engine access
 * to the runtime in use.
 */
#include "platform/engine/Runtime.h"

#include "platform/engine/Application.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/FrameHookRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"
#include "platform/engine/Screen.h"
#include "platform/threads/MainThreadDispatcher.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace engine {
namespace {

Runtime* g_current = nullptr;
Runtime::Impl* g_impl = nullptr;

std::string TypeName(const Component* c) {
    if (!c) return "?";
    // Dereferencing gives the dynamic type, so a derived component is logged under its own class.
    // If demangling fails the raw name is used.
    const char* mangled = typeid(*c).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && plain) ? plain : mangled;
    // __cxa_demangle allocates its result with malloc, so the caller has to free it; freeing null
    // is harmless.
    std::free(plain);
    return name;
}

// Visits an object's own components before its children, depth first.
template <typename F>
void WalkObject(GameObject* o, F& f) {
    for (int i = 0; i < o->componentCount(); ++i) f(o->GetComponentAt(i));
    for (int i = 0; i < o->childCount(); ++i) WalkObject(o->GetChild(i), f);
}

}  // namespace

Runtime::Impl* CurrentImpl() { return g_impl; }

void ReportException(const char* what, const Component* c) {
    std::string where = c ? fmt::format("{} on \"{}\"", TypeName(c), c->gameObject() ? c->name() : std::string("?"))
                          : std::string("engine");
    try {
        // Rethrows the exception being handled to find its type, so this function must be called
        // from within a catch block; elsewhere the bare throw would terminate the program.
        throw;
    } catch (const std::exception& e) {
        LogError("{} of {} threw: {}", what, where, e.what());
    } catch (...) {
        LogError("{} of {} threw a non-standard exception", what, where);
    }
}

template <typename F>
void Runtime::Impl::ForEachComponent(F&& f) {
    // Collected first, so a callback that adds or removes objects does not disturb the walk over
    // the trees.
    std::vector<Component*> all;
    auto collect = [&](Component* c) { all.push_back(c); };
    for (Scene* s : {kept.get(), scene.get()}) {
        if (!s) continue;
        for (auto& root : s->m_roots) WalkObject(root.get(), collect);
    }
    for (Component* c : all) f(c);
}

// --- life cycle -------------------------------------------------------------------------------------

void Runtime::Impl::OnAttached(Component* c) {
    // While a scene is being composed, Awake is put off until ApplySceneLoad has the complete
    // scene in place.
    if (composing) {
        deferredAwake.push_back(c);
        return;
    }
    AwakeAndEnable(c);
}

void Runtime::Impl::AwakeAndEnable(Component* c) {
    GameObject* o = c->m_gameObject;
    if (!o || c->m_destroyed || !o->activeInHierarchy()) return;
    if (!c->m_awoken) {
        // Set before the hook, so that an Awake which switches its own object off and on does not
        // run a second time.
        c->m_awoken = true;
        Guarded("Awake", c, [&] { c->Awake(); });
        // Awake may have destroyed the component or deactivated its object; OnEnable must not
        // follow then.
        if (c->m_destroyed || !c->m_gameObject->activeInHierarchy()) return;
    }
    if (c->m_enabled) Enable(c);
}

void Runtime::Impl::Enable(Component* c) {
    if (c->m_enabledCalled || c->m_destroyed) return;
    c->m_enabledCalled = true;
    // A component that has not had Start goes to the start queue and gets no updates yet; RunStart
    // adds it to the lists. One re-enabled after Start goes straight back.
    if (!c->m_started) {
        if (!c->m_startQueued) {
            c->m_startQueued = true;
            startQueue.push_back(c);
        }
    } else {
        AddToLists(c);
    }
    Guarded("OnEnable", c, [&] { c->OnEnable(); });
}

void Runtime::Impl::Disable(Component* c) {
    // Pairs OnDisable with an earlier OnEnable: a component that was not enabled gets no call.
    if (!c->m_enabledCalled) return;
    c->m_enabledCalled = false;
    RemoveFromLists(c);
    Guarded("OnDisable", c, [&] { c->OnDisable(); });
}

void Runtime::Impl::AddToLists(Component* c) {
    auto add = [&](std::vector<Component*>& list, std::int32_t& slot) {
        // A slot of -1 means "not in this list", which makes a repeated add harmless, for instance
        // when Start disables and re-enables its own component.
        if (slot >= 0) return;
        slot = static_cast<std::int32_t>(list.size());
        list.push_back(c);
    };
    if (c->m_hooks & detail::HookProbe::kUpdate) add(updaters, c->m_updateSlot);
    if (c->m_hooks & detail::HookProbe::kLateUpdate) add(laters, c->m_lateSlot);
    if (c->m_hooks & detail::HookProbe::kFixedUpdate) add(fixers, c->m_fixedSlot);
}

void Runtime::Impl::RemoveFromLists(Component* c) {
    auto drop = [&](std::vector<Component*>& list, std::int32_t& slot) {
        if (slot < 0) return;
        // RunFrame may be walking this list by index, so the entry is nulled and its position
        // kept.
        list[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        ++holes;
    };
    drop(updaters, c->m_updateSlot);
    drop(laters, c->m_lateSlot);
    drop(fixers, c->m_fixedSlot);
}

void Runtime::Impl::RunStart(Component* c) {
    // Cleared even if Start is then refused, so that the next Enable can queue the component
    // again.
    c->m_startQueued = false;
    if (c->m_started || c->m_destroyed || !c->isActiveAndEnabled()) return;
    c->m_started = true;
    Guarded("Start", c, [&] { c->Start(); });
    // Start may have disabled or destroyed its component, so both are checked before it begins to
    // get updates.
    if (!c->m_destroyed && c->m_enabledCalled) AddToLists(c);
}

void Runtime::Impl::ActivationChanged(GameObject* o, bool nowActive) {
    // Copy: hooks may add components. Lamps and labels are switched on and off many times a frame
    // and carry a few components each, so the copy is kept on the stack when it fits.
    constexpr std::size_t kOnStack = 8;
    const std::size_t n = o->m_components.size();
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    Component** comps = onStack;
    if (n > kOnStack) {
        onHeap.resize(n);
        comps = onHeap.data();
    }
    for (std::size_t i = 0; i < n; ++i) comps[i] = o->m_components[i].get();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = comps[i];
        if (c->m_destroyed) continue;
        if (nowActive) {
            if (composing && !c->m_awoken) continue;  // composition end wakes it
            AwakeAndEnable(c);
        } else {
            Disable(c);
            // The routines are taken off the schedule but keep their place; reactivating the
            // object does not restart them by itself.
            StopRoutinesOf(c);
        }
    }
}

// The component is going away: hooks, routines, calls, lists. Its memory is freed by the caller.
void Runtime::Impl::TearDownComponent(Component* c) {
    if (c->m_destroyed) return;
    // Comes before m_destroyed is set, because OnDisable should still see a component that counts
    // as present.
    Disable(c);
    // From here on Enable and StartRoutine refuse this component, so OnDestroy cannot put it back
    // in a list or give it a new routine.
    c->m_destroyed = true;
    if (c->m_gameObject) ++c->m_gameObject->m_componentsVersion;
    KillRoutinesOf(c);
    PurgeCallsOf(c);
    if (c->m_startQueued) {
        // Nulled, not erased, as RunFrame may be going through the queue by index at this moment.
        for (auto& q : startQueue)
            if (q == c) q = nullptr;
        c->m_startQueued = false;
    }
    if (c->m_awoken) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    // Expires after OnDestroy, so refs to this component still resolve inside that hook.
    c->ExpireToken();
}

void Runtime::Impl::TearDownObject(GameObject* o) {
    if (o->m_removing) return;
    o->m_removing = true;
    o->m_pendingRemoval = true;
    // Indexed with the size read anew each time, because a hook may add components and reallocate
    // the vector. The same holds for the children.
    for (std::size_t i = 0; i < o->m_components.size(); ++i) TearDownComponent(o->m_components[i].get());
    for (std::size_t i = 0; i < o->m_children.size(); ++i) TearDownObject(o->m_children[i].get());
    o->ExpireToken();
}

void Runtime::Impl::RemoveObjectNow(GameObject* o) {
    bool already = o->m_removing;
    TearDownObject(o);
    auto gone = [](GameObject* p) { return p->m_removing; };
    // The whole subtree was torn down, so its pending entries go too. If a parent and its child
    // are both pending, removing the parent clears both; the child is freed with it, and its entry
    // would otherwise dangle.
    pendingObjects.erase(std::remove_if(pendingObjects.begin(), pendingObjects.end(), gone), pendingObjects.end());
    auto destroyed = [](Component* c) { return c->m_destroyed; };
    pendingComponents.erase(std::remove_if(pendingComponents.begin(), pendingComponents.end(), destroyed),
                            pendingComponents.end());
    // A removal further up (or an object being removed above this one) frees it with its parent.
    if (already || tearingDown || (o->m_parent && o->m_parent->m_removing)) return;
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == o) {
                // Moved out and erased from the list before being freed, so destructors do not run
                // in the middle of the erase.
                owned = std::move(*it);
                list.erase(it);
                return;
            }
        }
    };
    if (o->m_parent) {
        take(o->m_parent->m_children);
    } else if (o->m_scene) {
        take(o->m_scene->m_roots);
    }
    owned.reset();
}

void Runtime::Impl::RemoveAllRoots(Scene* s) {
    while (s && !s->m_roots.empty()) {
        GameObject* root = s->m_roots.back().get();
        // A root already torn down but still listed is freed by the pop. RemoveObjectNow would
        // return early for it and the loop would not advance.
        if (root->m_removing) {
            s->m_roots.pop_back();
            continue;
        }
        RemoveObjectNow(root);
    }
}

void Runtime::Impl::RemoveComponentNow(Component* c) {
    GameObject* o = c->m_gameObject;
    TearDownComponent(c);
    pendingComponents.erase(std::remove(pendingComponents.begin(), pendingComponents.end(), c),
                            pendingComponents.end());
    // An object under removal frees its components itself, and erasing here would shift the list
    // TearDownObject is walking.
    if (!o || o->m_removing) return;
    for (auto it = o->m_components.begin(); it != o->m_components.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> owned = std::move(*it);
            o->m_components.erase(it);
            ++o->m_componentsVersion;
            return;
        }
    }
}

void Runtime::Impl::ProcessRemovals() {
    // OnDestroy may destroy more; loop until nothing is pending.
    while (!pendingComponents.empty() || !pendingObjects.empty()) {
        if (!pendingComponents.empty()) {
            Component* c = pendingComponents.front();
            // Takes the component out of pendingComponents itself, which is what moves this loop
            // forward.
            RemoveComponentNow(c);
            continue;
        }
        GameObject* o = pendingObjects.front();
        RemoveObjectNow(o);
    }
}

void Runtime::Impl::Compact() {
    if (holes > 0) {
        // Keeps the order and rewrites the slots: A, null, B becomes A, B, and B's slot goes from
        // 2 to 1. Must not run while one of these lists is being walked by index.
        auto squeeze = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
            std::size_t w = 0;
            for (std::size_t r = 0; r < list.size(); ++r) {
                if (!list[r]) continue;
                list[w] = list[r];
                list[w]->*slot = static_cast<std::int32_t>(w);
                ++w;
            }
            list.resize(w);
        };
        squeeze(updaters, &Component::m_updateSlot);
        squeeze(laters, &Component::m_lateSlot);
        squeeze(fixers, &Component::m_fixedSlot);
        holes = 0;
    }
    if (routineHoles > 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < routines.size(); ++r) {
            if (!routines[r]) continue;
            if (w != r) routines[w] = std::move(routines[r]);
            routines[w]->slot = static_cast<std::int32_t>(w);
            ++w;
        }
        routines.resize(w);
        routineHoles = 0;
    }
    startQueue.erase(std::remove(startQueue.begin(), startQueue.end(), nullptr), startQueue.end());
}

// --- scenes -----------------------------------------------------------------------------------------

void Runtime::Impl::ApplySceneLoad(int buildIndex) {
    auto it = registry.find(buildIndex);
    // An unknown index leaves the current scene untouched.
    if (it == registry.end()) {
        LogError("scene {} is not registered", buildIndex);
        return;
    }
    ProcessRemovals();
    // Everything not kept goes, with its hooks.
    RemoveAllRoots(scene.get());
    // OnDestroy hooks of the outgoing scene may have queued further removals, which are finished
    // before the scene object is replaced.
    ProcessRemovals();
    scene.reset(new Scene(buildIndex, it->second.name));
    scene->m_loaded = true;
    LogInfo("scene {} \"{}\" loading", buildIndex, it->second.name);
    composing = scene.get();
    Scene* target = scene.get();
    SceneComposer compose = it->second.compose;
    try {
        if (compose) compose(*target);
    } catch (...) {
        // Composition stops at the exception, but the objects made up to then stay and are woken
        // below.
        ReportException("composition of the scene", nullptr);
    }
    // Cleared before the wake-up, so a component added by one of these Awake calls is woken at
    // once instead of being deferred.
    composing = nullptr;
    std::vector<Component*> wake;
    wake.swap(deferredAwake);
    for (Component* c : wake) {
        // An earlier Awake may have activated an object further down and woken its components
        // already; those are skipped.
        if (!c->m_awoken || (c->m_enabled && !c->m_enabledCalled)) AwakeAndEnable(c);
    }
}

void Runtime::Impl::ProcessSceneLoads() {
    if (pendingLoad >= 0) {
        int index = pendingLoad;
        // Cleared before loading, so that a load requested by one of the new scene's hooks is kept
        // for the next frame.
        pendingLoad = -1;
        ApplySceneLoad(index);
    }
    if (asyncLoads.empty()) return;
    // Just the front operation is handled, so one that is not allowed to activate holds back those
    // behind it.
    std::shared_ptr<AsyncOperation> op = asyncLoads.front();
    if (!op->m_loaded) {
        op->m_loaded = true;
        // Activation needs a later frame: marked loaded in frame 10, with progress at 0.9, the
        // scene is applied in frame 11 at the earliest.
        op->m_loadedFrame = frame;
        op->m_progress = 0.9f;
        return;
    }
    if (!op->m_allowActivation || frame <= op->m_loadedFrame) return;
    asyncLoads.pop_front();
    ApplySceneLoad(op->m_buildIndex);
    op->m_progress = 1.0f;
    op->m_done = true;
    if (op->completed) {
        try {
            op->completed();
        } catch (...) {
            ReportException("scene load completion callback", nullptr);
        }
    }
}

// --- the runtime --------------------------------------------------------------------------------------

Runtime::Runtime(std::unique_ptr<Clock> clock) : m_clock(std::move(clock)), m_impl(std::make_unique<Impl>(*this)) {
    if (g_current) LogError("a runtime already exists; the new one replaces it");
    g_current = this;
    g_impl = m_impl.get();
    // Frame times are measured from here, so a clock that does not start at zero gives no huge
    // first delta.
    m_impl->originUs = m_clock->NowUs();
    m_impl->scene.reset(new Scene(-1, ""));
    m_impl->scene->m_loaded = true;
    m_impl->kept.reset(new Scene(-1, "DontDestroyOnLoad"));
    m_impl->kept->m_loaded = true;
    Application::Reset();
    Screen::Reset();
}

Runtime::~Runtime() {
    Impl& m = *m_impl;
    // Every object goes with its hooks, kept ones last.
    m.ProcessRemovals();
    // The hooks run while g_impl is still set, so they can reach the runtime through CurrentImpl.
    m.RemoveAllRoots(m.scene.get());
    m.RemoveAllRoots(m.kept.get());
    m.tearingDown = true;
    m.routines.clear();
    m.calls.clear();
    m.scene.reset();
    m.kept.reset();
    // If a newer runtime has taken over, its pointers are left alone.
    if (g_current == this) {
        g_current = nullptr;
        g_impl = nullptr;
    }
}

Runtime* Runtime::Current() { return g_current; }

std::int64_t Runtime::frameCount() const { return m_impl->frame; }

void Runtime::LoadSceneNow(int buildIndex) { m_impl->ApplySceneLoad(buildIndex); }

void Runtime::RunFrame() {
    Impl& m = *m_impl;

    // 1. Time.
    std::int64_t now = m_clock->NowUs() - m.originUs;
    // A clock that steps back gives a delta of 0 instead of a negative one, and time stands still
    // until the clock catches up.
    m.unscaledDeltaUs = std::max<std::int64_t>(0, now - m.unscaledUs);
    m.unscaledUs += m.unscaledDeltaUs;
    // A real delta of 16,000 us at a timeScale of 0.5 advances timeUs by 8,000 and unscaledUs by
    // 16,000.
    m.deltaUs = static_cast<std::int64_t>(std::llround(static_cast<double>(m.unscaledDeltaUs) * m.timeScale));
    m.timeUs += m.deltaUs;
    ++m.frame;

    // 2. Results from other threads, then the services' polls (HTTP).
    MainThreadDispatcher::Instance().Drain();
    RunFrameHooks(FrameStage::Poll);

    // 3. Input.
    RunFrameHooks(FrameStage::Input);

    // 4. Fixed steps that fell due.
    m.FixedStep();

    // 5. Start of new components, then Update. Components started during Start are started too;
    //    those added during Update wait for the next frame.
    for (std::size_t i = 0; i < m.startQueue.size(); ++i) {
        if (Component* c = m.startQueue[i]) m.RunStart(c);
    }
    m.startQueue.clear();
    // Entries can turn null during the loop but the list does not shrink, so the count taken here
    // stays valid.
    for (std::size_t i = 0, n = m.updaters.size(); i < n; ++i) {
        Component* c = m.updaters[i];
        if (!c || !c->m_enabled) continue;
        Guarded("Update", c, [c] { c->Update(); });
    }

    // 6. Calls by name.
    m.RunDueCalls();

    // 7. Routines.
    m.ResumeDueRoutines();

    // 8. LateUpdate.
    for (std::size_t i = 0, n = m.laters.size(); i < n; ++i) {
        Component* c = m.laters[i];
        if (!c || !c->m_enabled) continue;
        Guarded("LateUpdate", c, [c] { c->LateUpdate(); });
    }

    // 9. Layout and render.
    RunFrameHooks(FrameStage::LayoutRender);

    // 10. End of frame.
    if (m.endOfFrameWaiters > 0) m.ResumeWaiters(detail::WaitKind::EndOfFrame);

    // 11. Removals, then a pending scene load; quit.
    m.ProcessRemovals();
    m.ProcessSceneLoads();
    // The request stays set, so this flag keeps the hook from being delivered again in later
    // frames.
    if (Application::quitRequested() && !m.quitDelivered) {
        m.quitDelivered = true;
        m.ForEachComponent([](Component* c) {
            if (!c->m_destroyed && c->m_awoken) Guarded("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
        });
    }
    // Runs last, when the loops above no longer hold an index into these lists.
    m.Compact();
}

// --- pause (called by Application) -----------------------------------------------------------------

void Runtime::Impl::DeliverPause(bool paused) {
    ForEachComponent([paused](Component* c) {
        if (!c->m_destroyed && c->m_awoken)
            Guarded("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
    });
}

}  // namespace engine

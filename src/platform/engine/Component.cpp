/*
 * Lets components register methods under a name and later call them at once, after a delay,
 * repeatedly, or as routines. Delayed calls of all components share one heap in the runtime,
 * ordered by due time: Arm adds an entry and RunDueCalls runs those that are due. An entry refers
 * to its binding by index and carries the generation it was armed with, so a cancel bumps a
 * counter instead of searching the heap.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"

#include <algorithm>

namespace engine {

// A copy has no entries in the call heap, so its bindings must start with nothing pending, or
// IsInvoking by name would report calls that never come.
Component::Component(const Component& other) : Object(other), m_bindings(other.m_bindings), m_enabled(other.m_enabled) {
    for (auto& b : m_bindings) {
        b.pending = 0;
        b.generation = 0;
    }
}

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }

const std::string& Component::name() const {
    static const std::string kNone;
    return m_gameObject ? m_gameObject->name() : kNone;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_gameObject && m_gameObject->activeInHierarchy();
}

// The flag is stored before any hook runs. On an inactive or detached object only the flag
// changes.
void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Runtime::Impl* m = CurrentImpl();
    if (!m || m_destroyed || !m_gameObject || !m_gameObject->activeInHierarchy()) return;
    if (enabled) {
        m->AwakeAndEnable(this);
    } else {
        m->Disable(this);
    }
}

std::unique_ptr<Component> Component::Clone() const { return m_cloner ? m_cloner(*this) : nullptr; }

// --- bindings -----------------------------------------------------------------------------------------

void Component::BindPlain(std::string name, void (Component::*method)()) {
    int i = FindBinding(name);
    if (i < 0) {
        m_bindings.push_back({std::move(name), method, nullptr});
    } else {
        // Replaced in place so the index stays valid: heap entries and routines started by name
        // refer to a binding by index. A name has one kind at a time, so the other pointer is
        // cleared.
        m_bindings[static_cast<std::size_t>(i)].plain = method;
        m_bindings[static_cast<std::size_t>(i)].routine = nullptr;
    }
}

void Component::BindRoutine(std::string name, Routine (Component::*method)()) {
    int i = FindBinding(name);
    if (i < 0) {
        m_bindings.push_back({std::move(name), nullptr, method});
    } else {
        m_bindings[static_cast<std::size_t>(i)].plain = nullptr;
        m_bindings[static_cast<std::size_t>(i)].routine = method;
    }
}

int Component::FindBinding(std::string_view name) const {
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Component::CallByName(std::string_view name) {
    int i = FindBinding(name);
    if (i < 0 || !m_bindings[static_cast<std::size_t>(i)].plain) {
        LogWarning("\"{}\": no method \"{}\" to call", this->name(), name);
        return false;
    }
    auto method = m_bindings[static_cast<std::size_t>(i)].plain;
    Guarded("a call by name", this, [&] { (this->*method)(); });
    return true;
}

// --- routines -----------------------------------------------------------------------------------------

Routine Component::StartRoutine(Routine routine) {
    if (Runtime::Impl* m = CurrentImpl()) m->StartRoutine(this, routine.m_state);
    return routine;
}

Routine Component::StartRoutine(std::string_view name) {
    int i = FindBinding(name);
    if (i < 0 || !m_bindings[static_cast<std::size_t>(i)].routine) {
        LogWarning("\"{}\": no routine \"{}\" to start", this->name(), name);
        return {};
    }
    Runtime::Impl* m = CurrentImpl();
    if (!m || m_destroyed) return {};
    auto method = m_bindings[static_cast<std::size_t>(i)].routine;
    Routine routine;
    Guarded("a routine by name", this, [&] { routine = (this->*method)(); });
    // Set before the start, because the start runs the routine up to its first wait and that part
    // may already call StopRoutine with this name.
    if (routine.m_state) routine.m_state->nameBinding = i;
    m->StartRoutine(this, routine.m_state);
    return routine;
}

void Component::StopRoutine(std::string_view name) {
    int i = FindBinding(name);
    if (i < 0) return;
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    std::vector<std::shared_ptr<detail::RoutineState>> list = m_routines;
    for (auto& s : list)
        if (s->nameBinding == i) m->Unschedule(s.get());
}

void Component::StopAllRoutines() {
    if (Runtime::Impl* m = CurrentImpl()) m->StopRoutinesOf(this);
}

// --- calls by name --------------------------------------------------------------------------------------

void Component::Invoke(std::string_view name, float delay) {
    int i = FindBinding(name);
    if (i < 0 || !m_bindings[static_cast<std::size_t>(i)].plain) {
        LogWarning("\"{}\": Invoke of unknown method \"{}\"", this->name(), name);
        return;
    }
    if (Runtime::Impl* m = CurrentImpl(); m && !m_destroyed) m->Arm(this, i, SecondsToUs(delay), -1);
}

void Component::InvokeRepeating(std::string_view name, float delay, float period) {
    int i = FindBinding(name);
    if (i < 0 || !m_bindings[static_cast<std::size_t>(i)].plain) {
        LogWarning("\"{}\": InvokeRepeating of unknown method \"{}\"", this->name(), name);
        return;
    }
    // A negative period marks a one-shot call (Invoke passes -1), so a negative argument is raised
    // to 0, which repeats once a frame.
    if (Runtime::Impl* m = CurrentImpl(); m && !m_destroyed)
        m->Arm(this, i, SecondsToUs(delay), std::max<std::int64_t>(0, SecondsToUs(period)));
}

void Component::CancelInvoke() {
    // The heap is not touched. Two entries armed at generation 0 are stale once the binding is at
    // 1, and RunDueCalls drops each when it comes due.
    for (auto& b : m_bindings) {
        ++b.generation;
        b.pending = 0;
    }
    m_pendingCalls = 0;
}

void Component::CancelInvoke(std::string_view name) {
    int i = FindBinding(name);
    if (i < 0) return;
    Binding& b = m_bindings[static_cast<std::size_t>(i)];
    ++b.generation;
    // m_pendingCalls stays the sum of pending over the bindings: with 5 in all and 2 under this
    // name, 3 are left.
    m_pendingCalls -= b.pending;
    b.pending = 0;
}

bool Component::IsInvoking() const { return m_pendingCalls > 0; }

bool Component::IsInvoking(std::string_view name) const {
    int i = FindBinding(name);
    return i >= 0 && m_bindings[static_cast<std::size_t>(i)].pending > 0;
}

namespace {
// std::push_heap builds a max-heap: "later" is "less".
struct CallLater {
    // For equal due times the lower seq comes out first, so calls run in the order they were
    // armed.
    bool operator()(const Runtime::Impl::PendingCall& a, const Runtime::Impl::PendingCall& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

// A negative delay counts as 0. With timeUs at 2000000, a delay of 500000 is due at 2500000.
void Runtime::Impl::Arm(Component* owner, int binding, std::int64_t delayUs, std::int64_t periodUs) {
    Component::Binding& b = owner->m_bindings[static_cast<std::size_t>(binding)];
    ++b.pending;
    ++owner->m_pendingCalls;
    ++owner->m_callEntries;
    calls.push_back({timeUs + std::max<std::int64_t>(0, delayUs), callSeq++, owner, periodUs, frame,
                     static_cast<std::uint32_t>(binding), b.generation});
    std::push_heap(calls.begin(), calls.end(), CallLater{});
}

void Runtime::Impl::RunDueCalls() {
    while (!calls.empty() && calls.front().due <= timeUs) {
        std::pop_heap(calls.begin(), calls.end(), CallLater{});
        PendingCall call = calls.back();
        calls.pop_back();
        Component* owner = call.owner;
        --owner->m_callEntries;
        Component::Binding* b = &owner->m_bindings[call.binding];
        if (b->generation != call.generation) continue;  // cancelled
        // Kept off the heap until the loop ends: an entry put back now would be due again at once
        // and the loop would not finish.
        if (call.armedFrame >= frame) {
            heldCalls.push_back(call);  // never in the frame that armed it
            continue;
        }
        // A one-shot stops counting before it runs, so its own method no longer sees it in
        // IsInvoking. A repeating call stays counted until it is cancelled.
        if (call.period < 0) {
            --b->pending;
            --owner->m_pendingCalls;
        }
        auto method = b->plain;
        // The method may delete its owner, so expired() has to be tested before anything is read
        // from owner again.
        std::weak_ptr<const void> alive = owner->AliveToken();
        Guarded("a call by name", owner, [&] { (owner->*method)(); });
        if (call.period < 0 || alive.expired() || owner->m_destroyed) continue;
        // Looked up again because a Bind inside the method can reallocate m_bindings.
        b = &owner->m_bindings[call.binding];
        if (b->generation != call.generation) continue;  // it cancelled itself
        // Keep the cadence: the next is due one period after this one was due.
        call.due += call.period;
        call.seq = callSeq++;
        // Limits a late repetition to one run a frame. Due at 1000 with period 100 while timeUs is
        // 1350, it runs now, goes back as due at 1100 and is then held until the next frame.
        call.armedFrame = frame;
        ++owner->m_callEntries;
        calls.push_back(call);
        std::push_heap(calls.begin(), calls.end(), CallLater{});
    }
    for (const PendingCall& held : heldCalls) {
        ++held.owner->m_callEntries;
        calls.push_back(held);
        std::push_heap(calls.begin(), calls.end(), CallLater{});
    }
    heldCalls.clear();
}

void Runtime::Impl::PurgeCallsOf(Component* c) {
    // Cancelled entries stay in the heap until due, so count entries, not live calls.
    if (c->m_callEntries == 0) return;
    auto mine = [c](const PendingCall& p) { return p.owner == c; };
    auto before = calls.size();
    calls.erase(std::remove_if(calls.begin(), calls.end(), mine), calls.end());
    heldCalls.erase(std::remove_if(heldCalls.begin(), heldCalls.end(), mine), heldCalls.end());
    // Erasing from the middle breaks the heap order that pop_heap and push_heap rely on.
    if (calls.size() != before) std::make_heap(calls.begin(), calls.end(), CallLater{});
    c->m_callEntries = 0;
    c->CancelInvoke();
}

}  // namespace engine

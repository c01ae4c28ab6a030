/*
 * Runs step routines, which are coroutines owned by a component: starts them, records what each
 * one waits for, resumes them when it is due and frees their frames. A body that suspends stores
 * its wait through SuspendOn or SuspendOnChild; ResumeDueRoutines later picks up time, condition,
 * next-frame and child waits, and ResumeWaiters those for the end of frame or a fixed step. The
 * waiter counts and the least due times let a scan be skipped, so they must agree with the wait of
 * each scheduled state. Stopping keeps the frame for a later start, while killing destroys it.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"

#include <algorithm>

namespace engine {

using detail::RoutineState;
using detail::WaitKind;

namespace detail {

// The state owns the coroutine frame. Code that destroys the frame earlier sets the handle to
// null, so it is not destroyed twice.
RoutineState::~RoutineState() {
    if (frame) frame.destroy();
}

std::shared_ptr<RoutineState> MakeRoutineState(std::coroutine_handle<> frame, std::weak_ptr<const void> creator,
                                               bool hasCreator) {
    auto s = std::make_shared<RoutineState>();
    s->frame = frame;
    s->creator = std::move(creator);
    // An empty weak_ptr also reads as expired, so this flag tells a routine that had no creator
    // from one whose creator is gone.
    s->hasCreator = hasCreator;
    return s;
}

void LogRoutineException() { ReportException("a step routine", nullptr); }

// Only the pointer to the predicate is kept, so the function must outlive the wait. Without a
// current runtime nothing is recorded.
void SuspendOn(RoutineState* s, WaitKind kind, float seconds, const std::function<bool()>* predicate) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    m->SetWait(s, kind);
    s->waitFrame = m->frame;
    s->predicate = predicate;
    switch (kind) {
        case WaitKind::Seconds:
            // A negative wait counts as zero, and even then Due holds the routine back until a
            // later frame.
            s->due = m->timeUs + std::max<std::int64_t>(0, SecondsToUs(seconds));
            // Lowering the least due time keeps ResumeDueRoutines from skipping the frame in which
            // this wait ends.
            m->minScaledDue = std::min(m->minScaledDue, s->due);
            break;
        case WaitKind::Realtime:
            s->due = m->unscaledUs + std::max<std::int64_t>(0, SecondsToUs(seconds));
            m->minRealDue = std::min(m->minRealDue, s->due);
            break;
        case WaitKind::FixedUpdate:
            // ResumeWaiters wants a higher step count than this: a wait begun at step 7 ends at
            // step 8.
            s->due = m->fixedSteps;
            break;
        default:
            s->due = 0;
            break;
    }
}

void SuspendOnChild(RoutineState* s, const Routine& child) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    std::shared_ptr<RoutineState> c = child.m_state;
    // A child not yet running is started on the same owner, and its first step runs inside this
    // call. It may thus have ended already, which is why its state is tested again below.
    if (c && !c->done && !c->scheduled && s->owner) m->StartRoutine(s->owner, c);
    if (!c || c->done || !c->scheduled) {
        // Nothing to wait for (ended, or could not start): carry on next frame.
        m->SetWait(s, WaitKind::NextFrame);
    } else {
        m->SetWait(s, WaitKind::Child);
        // The strong reference keeps the child's state readable when its handle is gone. The wait
        // ends once the child is done, by finishing or by being killed; a child that is merely
        // stopped keeps its parent waiting.
        s->child = std::move(c);
    }
    s->waitFrame = m->frame;
}

}  // namespace detail

// --- the handle -------------------------------------------------------------------------------------

bool Routine::IsRunning() const { return m_state && m_state->scheduled && !m_state->done; }

// Also true for a killed routine; a stopped one is neither running nor done.
bool Routine::IsDone() const { return m_state && m_state->done; }

// Takes the routine off the schedule but leaves its frame suspended, so a later start carries on
// from the same point.
void Routine::Stop() {
    if (!m_state || !m_state->scheduled || m_state->done) return;
    if (Runtime::Impl* m = CurrentImpl()) m->Unschedule(m_state.get());
}

Component* Routine::owner() const { return m_state ? m_state->owner : nullptr; }

// --- scheduling --------------------------------------------------------------------------------------

namespace {
bool CountsAsEndOfFrame(WaitKind k) { return k == WaitKind::EndOfFrame; }
bool CountsAsFixed(WaitKind k) { return k == WaitKind::FixedUpdate; }
// Seconds and Realtime belong to none of the three groups, since the least due times stand for
// them.
bool CheckedEveryFrame(WaitKind k) {
    return k == WaitKind::None || k == WaitKind::NextFrame || k == WaitKind::Until || k == WaitKind::While ||
           k == WaitKind::Child;
}
}  // namespace

// Moves a scheduled routine from its old wait's count to the new one: from NextFrame to
// EndOfFrame, everyFrameWaiters drops by one and endOfFrameWaiters rises by one. An unscheduled
// routine is not counted; Schedule adds it later. The old wait is read here, so it is overwritten
// last.
void Runtime::Impl::SetWait(RoutineState* s, WaitKind kind) {
    if (s->scheduled) {
        endOfFrameWaiters += (CountsAsEndOfFrame(kind) ? 1 : 0) - (CountsAsEndOfFrame(s->wait) ? 1 : 0);
        fixedWaiters += (CountsAsFixed(kind) ? 1 : 0) - (CountsAsFixed(s->wait) ? 1 : 0);
        everyFrameWaiters += (CheckedEveryFrame(kind) ? 1 : 0) - (CheckedEveryFrame(s->wait) ? 1 : 0);
    }
    s->wait = kind;
}

void Runtime::Impl::ClearWait(RoutineState* s) {
    SetWait(s, WaitKind::None);
    s->predicate = nullptr;
    s->child.reset();
}

// `strong` must point to the same state as `s`. The slot is its index in the list, which lets
// Unschedule find it without a search.
void Runtime::Impl::Schedule(RoutineState* s, const std::shared_ptr<RoutineState>& strong) {
    if (s->scheduled) return;
    s->scheduled = true;
    s->slot = static_cast<std::int32_t>(routines.size());
    routines.push_back(strong);
    if (CountsAsEndOfFrame(s->wait)) ++endOfFrameWaiters;
    if (CountsAsFixed(s->wait)) ++fixedWaiters;
    if (CheckedEveryFrame(s->wait)) ++everyFrameWaiters;
    if (s->wait == WaitKind::Seconds) minScaledDue = std::min(minScaledDue, s->due);
    if (s->wait == WaitKind::Realtime) minRealDue = std::min(minRealDue, s->due);
}

// The caller holds a strong reference: the list's may be the last but one.
void Runtime::Impl::Unschedule(RoutineState* s) {
    if (!s->scheduled) return;
    if (CountsAsEndOfFrame(s->wait)) --endOfFrameWaiters;
    if (CountsAsFixed(s->wait)) --fixedWaiters;
    if (CheckedEveryFrame(s->wait)) --everyFrameWaiters;
    s->scheduled = false;
    if (s->slot >= 0 && static_cast<std::size_t>(s->slot) < routines.size()) {
        // The entry is emptied, not erased, so the other slots and the index of a scan in progress
        // stay valid.
        std::shared_ptr<RoutineState> hold = std::move(routines[static_cast<std::size_t>(s->slot)]);
        ++routineHoles;
        s->slot = -1;
        // `hold` is released here; the caller's reference keeps the state.
    }
    s->slot = -1;
}

// Runs one step. `strong` must be the caller's own reference, not an element of `routines` or of
// the owner's list, because ending the routine empties both entries while `strong` is still in
// use. The executing test keeps a body from resuming itself, which is undefined for a coroutine.
void Runtime::Impl::Resume(const std::shared_ptr<RoutineState>& strong) {
    RoutineState* s = strong.get();
    if (s->done || !s->frame || s->executing) return;
    if (s->hasCreator && s->creator.expired()) {
        // Started by another component, but its maker (whose members it uses) is gone.
        Kill(s);
        return;
    }
    s->executing = true;
    s->frame.resume();  // an exception in the body ends it (promise_type::unhandled_exception)
    s->executing = false;
    // Kill was called during the step and has already done everything except freeing the frame,
    // which could not be destroyed while it ran.
    if (s->killAfterStep) {
        s->killAfterStep = false;
        s->frame.destroy();
        s->frame = nullptr;
        return;
    }
    if (s->frame.done()) {
        s->done = true;
        Unschedule(s);
        ClearWait(s);
        if (Component* owner = s->owner) {
            auto& list = owner->m_routines;
            list.erase(std::remove(list.begin(), list.end(), strong), list.end());
        }
        s->owner = nullptr;
        // Freed now and not with the state, so the body's locals go at once even if handles
        // remain.
        s->frame.destroy();
        s->frame = nullptr;
    }
}

void Runtime::Impl::Kill(RoutineState* s) {
    if (s->done) return;
    // Set first, because destroying the frame runs the destructors of the body's locals, and a
    // Stop or Kill from there must find nothing left to do.
    s->done = true;
    Unschedule(s);
    ClearWait(s);
    s->owner = nullptr;
    if (s->executing) {
        s->killAfterStep = true;  // its frame goes once the running step returns
        return;
    }
    if (s->frame) {
        s->frame.destroy();
        s->frame = nullptr;
    }
}

// Starts a new routine or restarts a stopped one, and runs it up to its next suspension before
// returning. A restarted routine forgets its old wait.
void Runtime::Impl::StartRoutine(Component* owner, const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done || !s->frame) return;
    if (s->hasCreator && s->creator.expired()) {
        LogWarning("a routine made by a component that is gone was not started");
        return;
    }
    if (!owner || owner->m_destroyed || !owner->m_gameObject) return;
    if (!owner->m_gameObject->activeInHierarchy()) {
        LogWarning("routine not started: \"{}\" is inactive", owner->m_gameObject->name());
        return;
    }
    if (s->scheduled) return;  // already running
    // A state sits in the list of one owner, so a routine restarted by another component moves
    // over and is later killed with that one.
    if (s->owner != owner) {
        if (Component* previous = s->owner) {
            auto& list = previous->m_routines;
            list.erase(std::remove(list.begin(), list.end(), s), list.end());
        }
        s->owner = owner;
        owner->m_routines.push_back(s);
    }
    s->started = true;
    // Cleared before scheduling, so that the routine is counted under None and not under a wait
    // left from before the stop.
    ClearWait(s.get());
    Schedule(s.get(), s);
    if (s->executing) return;  // stopped and started again inside its own step: it carries on
    Resume(s);
}

void Runtime::Impl::StopRoutinesOf(Component* c) {
    if (c->m_routines.empty()) return;
    // The copy holds the strong references that Unschedule asks for. The component's own list is
    // left alone, so stopped routines can still be killed with it.
    std::vector<std::shared_ptr<RoutineState>> list = c->m_routines;
    for (auto& s : list) Unschedule(s.get());
}

void Runtime::Impl::KillRoutinesOf(Component* c) {
    std::vector<std::shared_ptr<RoutineState>> list;
    // Emptying the list first keeps destructors run by Kill from changing the list being walked.
    list.swap(c->m_routines);
    for (auto& s : list) Kill(s.get());
}

// May call the game's predicate, which can throw; ResumeDueRoutines catches that. A missing
// predicate counts as fulfilled. The end-of-frame and fixed-step waits are false here because
// ResumeWaiters serves them.
bool Runtime::Impl::Due(RoutineState* s) {
    if (s->waitFrame >= frame) return false;  // never in the frame the wait began
    switch (s->wait) {
        case WaitKind::None:
            return true;
        case WaitKind::Seconds:
            return timeUs >= s->due;
        case WaitKind::Realtime:
            return unscaledUs >= s->due;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            return !s->predicate || (*s->predicate)();
        case WaitKind::While:
            return !s->predicate || !(*s->predicate)();
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::FixedUpdate:
            return false;
        case WaitKind::Child:
            return !s->child || s->child->done;
    }
    return false;
}

void Runtime::Impl::ResumeDueRoutines() {
    if (everyFrameWaiters == 0 && timeUs < minScaledDue && unscaledUs < minRealDue) return;  // nothing due
    minScaledDue = INT64_MAX;  // recomputed by this scan and by the waits it starts
    minRealDue = INT64_MAX;
    // Goes by index, since a resumed body may start routines and so move the vector's storage.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        RoutineState* s = routines[i].get();
        if (!s || s->executing) continue;
        // A wait begun in this frame is put back even if its time has come. With due and timeUs
        // both 500, the least due time becomes 500 and the next frame's scan is not skipped.
        if (s->wait == WaitKind::Seconds && (timeUs < s->due || s->waitFrame >= frame)) {
            minScaledDue = std::min(minScaledDue, s->due);
            continue;
        }
        if (s->wait == WaitKind::Realtime && (unscaledUs < s->due || s->waitFrame >= frame)) {
            minRealDue = std::min(minRealDue, s->due);
            continue;
        }
        bool due = false;
        try {
            due = Due(s);
        } catch (...) {
            ReportException("the wait condition of a routine", s->owner);
            std::shared_ptr<RoutineState> hold = routines[i];
            // Ending the routine keeps a failing condition from being called and reported again
            // every frame.
            Kill(s);
            continue;
        }
        if (!due) continue;
        std::shared_ptr<RoutineState> hold = routines[i];
        // Must come before the step, or it would wipe the wait that the body sets when it suspends
        // again.
        ClearWait(s);
        Resume(hold);
    }
}

void Runtime::Impl::ResumeWaiters(WaitKind kind) {
    // The count is taken up front, so routines added by the resumed bodies are left for the next
    // call. Unlike Due, this does not look at waitFrame: an end-of-frame wait can end in the frame
    // it began.
    for (std::size_t i = 0, n = routines.size(); i < n && i < routines.size(); ++i) {
        RoutineState* s = routines[i].get();
        if (!s || s->executing || s->wait != kind) continue;
        if (kind == WaitKind::FixedUpdate && fixedSteps <= s->due) continue;
        std::shared_ptr<RoutineState> hold = routines[i];
        ClearWait(s);
        Resume(hold);
    }
}

}  // namespace engine

/*
 * Keeps weak refs and redirects those copied during an instantiation. While a CloneContext is
 * active on the thread, a ref that gains a target notes itself there, and one that is destroyed
 * withdraws. Finish then looks the noted targets up in the context's map and switches those refs
 * to the copies; targets outside the map stay as they were.
 */
#include "platform/engine/Ref.h"

#include "platform/engine/CloneContext.h"
#include "platform/engine/Routine.h"

#include <algorithm>

namespace engine {
namespace {
thread_local CloneContext* t_active = nullptr;
}

RefBase::RefBase(Object* target) { Assign(target); }

RefBase::RefBase(const RefBase& other) : m_target(other.m_target), m_alive(other.m_alive), m_retype(other.m_retype) {
    if (t_active && m_target) t_active->Note(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
    if (this == &other) return *this;
    m_target = other.m_target;
    m_alive = other.m_alive;
    m_retype = other.m_retype;
    if (t_active && m_target) t_active->Note(this);
    return *this;
}

RefBase::~RefBase() {
    if (t_active) t_active->Forget(this);
}

void RefBase::Assign(Object* target) {
    m_target = target;
    m_alive = target ? target->AliveToken() : std::weak_ptr<const void>();
    if (t_active && m_target) t_active->Note(this);
}

void RefBase::Reset() {
    m_target = nullptr;
    m_alive.reset();
}

namespace detail {
bool CopyingForInstantiate() { return t_active != nullptr; }
}  // namespace detail

CloneContext::CloneContext() : m_previous(t_active) { t_active = this; }

CloneContext::~CloneContext() { Finish(); }

CloneContext* CloneContext::Active() { return t_active; }

void CloneContext::Forget(RefBase* ref) {
    // Usually the last noted (a temporary); search from the back.
    for (auto it = m_refs.rbegin(); it != m_refs.rend(); ++it) {
        if (*it == ref) {
            *it = nullptr;
            return;
        }
    }
}

void CloneContext::Finish() {
    if (m_finished) return;
    m_finished = true;
    // An inner context hands the thread back to the one around it, so later copies are noted
    // there.
    t_active = m_previous;
    for (RefBase* ref : m_refs) {
        if (!ref || !ref->m_target) continue;
        auto it = m_map.find(ref->m_target);
        if (it == m_map.end()) continue;
        ref->m_target = it->second;
        ref->m_alive = it->second->AliveToken();
        // The base knows just an Object*; without this call a Ref<T> would still return the
        // original through its typed pointer.
        if (ref->m_retype) ref->m_retype(*ref, it->second);
    }
    m_refs.clear();
}

}  // namespace engine

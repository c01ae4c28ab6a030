#pragma once
// engine::Ref<T>: a weak handle to a game object or component. It reads as empty once its target is
// removed, so a class-wide (static) field, a late callback or a scene-wired field never touches freed
// memory. Copies made while a template is instantiated are re-pointed to the copies of targets that
// lie inside the template (see Instantiate in GameObject.h).

#include "platform/engine/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

// The untyped part; Instantiate re-points refs through it.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target);
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other);
    ~RefBase();

    Object* GetObject() const { return m_alive.expired() ? nullptr : m_target; }
    void Reset();

protected:
    using Retype = void (*)(RefBase& self, Object* target);
    void Assign(Object* target);
    bool Alive() const { return !m_alive.expired(); }
    void SetRetype(Retype retype) { m_retype = retype; }

private:
    friend class CloneContext;
    Object* m_target{nullptr};
    std::weak_ptr<const void> m_alive;
    Retype m_retype{nullptr};  // updates the typed pointer of a Ref<T> when Instantiate re-points it
};

// T may be incomplete where a Ref<T> is only read (Get, ->, bool); it must be complete where one is
// assigned from a T*.
template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(ToObject(target)), m_typed(target) { SetRetype(&RetypeTo); }
    Ref(const Ref& other) : RefBase(other), m_typed(other.m_typed) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other), m_typed(other.Raw()) {
        SetRetype(&RetypeTo);
    }

    Ref& operator=(const Ref& other) {
        RefBase::operator=(other);
        m_typed = other.m_typed;
        return *this;
    }
    Ref& operator=(T* target) {
        Assign(ToObject(target));
        m_typed = target;
        SetRetype(&RetypeTo);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        m_typed = nullptr;
        return *this;
    }

    // Null once the target is removed.
    T* Get() const { return Alive() ? m_typed : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // The pointer without the liveness check (for conversions between Ref types only).
    T* Raw() const { return m_typed; }

private:
    static Object* ToObject(T* target) {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs a GameObject or a Component type");
        return target;
    }
    static void RetypeTo(RefBase& self, Object* target) { static_cast<Ref&>(self).m_typed = static_cast<T*>(target); }

    T* m_typed{nullptr};
};

}  // namespace engine

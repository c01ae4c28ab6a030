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
    void Assign(Object* target);

private:
    friend class CloneContext;
    Object* m_target{nullptr};
    std::weak_ptr<const void> m_alive;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Null once the target is removed.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs a GameObject or a Component type");
        return static_cast<T*>(GetObject());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
};

}  // namespace engine

#pragma once
// The common base of game objects and components: an identity whose "alive token" expires when the
// object is removed. Ref<T>, the dispatcher's PostFor and services that own callbacks (HTTP requests
// owned by a component) hold the token weakly, so nothing reaches a destroyed object.

#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    // A copy is a new identity: it gets its own token.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Expires when the object is removed (end-of-frame removal, DestroyImmediate, scene unload).
    std::weak_ptr<const void> AliveToken() const { return m_alive; }
    bool IsAlive() const { return m_alive != nullptr; }

protected:
    // Called by the runtime when the object is removed; Refs read as empty from then on.
    void ExpireToken() { m_alive.reset(); }

private:
    friend class Runtime;
    std::shared_ptr<const char> m_alive{std::make_shared<const char>('\0')};
};

}  // namespace engine

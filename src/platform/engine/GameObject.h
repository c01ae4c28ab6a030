#pragma once
// A game object: a name, an active flag (its own and the one that follows from its parents), a parent,
// ordered children, a transform and the components it owns. Objects are made with GameObject::Create
// and live in a scene (or among the kept objects) until removed; their memory belongs to the runtime.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Makes an active object under `parent`, or as a root of the scene being composed (else of the
    // active scene) when parent is null. The runtime owns it.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Only the runtime deletes objects (Destroy / DestroyImmediate).
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Runs OnEnable/OnDisable of the affected components; deactivating stops their routines.
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // --- hierarchy --------------------------------------------------------------------------------
    GameObject* parent() const { return m_parent; }
    // Moves the object under `parent` (null: a root of its scene), as its last child. With
    // worldPositionStays the world placement is kept, else the local values are.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    GameObject* GetChild(int index) const;  // null (and logged) when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by relative path ("Panel/Button"), inactive ones included; null when absent.
    GameObject* FindChild(std::string_view path) const;
    GameObject* root();
    Scene* scene() const { return m_scene; }

    // --- state --------------------------------------------------------------------------------------
    bool isPendingRemoval() const { return m_pendingRemoval; }
    bool isKept() const;  // DontDestroyOnLoad applies to its root

    // --- components ---------------------------------------------------------------------------------
    // Makes a T owned by this object. Awake (and OnEnable) run now when the object is active, except
    // while a scene is being composed: then they run when the composition function returns, so that
    // scene wiring is in place. Start runs before the component's first Update.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component* GetComponentAt(int index) const;
    // Changes whenever a component is added or goes away: a lookup kept by a caller is good while
    // this stays the same.
    std::uint64_t componentsVersion() const { return m_componentsVersion; }

private:
    friend class Runtime;
    friend class Component;
    friend class Scene;
    friend class CloneContext;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, unsigned hookMask);
    void AddAllComponentsInChildren(std::vector<Component*>& out, bool includeInactive) const;
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* s);

    std::string m_name;
    Transform m_transform{this};
    GameObject* m_parent{nullptr};
    Scene* m_scene{nullptr};
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf{true};
    bool m_activeInHierarchy{true};
    bool m_pendingRemoval{false};
    bool m_removing{false};
    std::uint64_t m_componentsVersion{0};
};

// --- free functions -------------------------------------------------------------------------------

// Marks the object (and its children) for removal at the end of the frame. Lookups skip it at once;
// Refs read as empty after the removal. Destroying twice is harmless; null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Removes now: OnDisable, OnDestroy, then the memory. Never destroy the object whose hook is running
// this way; use Destroy.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Copies `original` with its children and components (see Component::Clone) under `parent` (null: a
// root of the active scene), keeping its local placement. Refs inside the copies that point into the
// original are re-pointed to the matching copies. Awake/OnEnable of the copies run before it returns.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
// The same, placed at a world position.
GameObject* Instantiate(const GameObject* original, GameObject* parent, const Vector3& worldPosition);

// The first active object of that name (or "Root/Child" path) in the kept objects, then the loaded
// scenes, depth first; objects pending removal are skipped. Null when none, as in the engine we
// mirror (inactive objects are not found; use GameObject::FindChild from a known parent for those).
GameObject* Find(std::string_view nameOrPath);

// --- template definitions -------------------------------------------------------------------------

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_copy_constructible_v<T>) {
        raw->m_cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    Attach(std::move(component), detail::HookProbe::Mask<T>());
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : m_children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    AddAllComponentsInChildren(all, includeInactive);
    std::vector<T*> out;
    for (Component* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine

/*
 * Holds the tree of objects and the ways to change it: creating, moving, activating, copying,
 * finding and removing. An object is owned by one list, its parent's children or its scene's
 * roots, so a move takes the unique_ptr out of one list, puts it into another and then brings
 * parent, scene and effective activity into line. Destroy of an object marks its subtree and
 * queues it, and lookups by name skip marked objects from then on. Copying builds all objects
 * first, then their components, and wakes those last.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/CloneContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"

#include <algorithm>

namespace engine {
namespace {

// While a scene is being composed, new root objects go there instead of into the current scene.
Scene* TargetScene(Runtime::Impl& m) { return m.composing ? m.composing : m.scene.get(); }

}  // namespace

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() = default;

// The returned pointer does not own the object; the parent's child list or the scene's root list
// does. Under an inactive parent the new object starts inactive in the hierarchy.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) {
        LogError("GameObject::Create(\"{}\") without a runtime", name);
        return nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* o = owned.get();
    if (parent) {
        o->m_parent = parent;
        o->m_scene = parent->m_scene;
        o->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(owned));
    } else {
        Scene* s = TargetScene(*m);
        o->m_scene = s;
        s->m_roots.push_back(std::move(owned));
    }
    return o;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, unsigned hookMask) {
    Component* c = component.get();
    // The owner and the hook mask must be in place before OnAttached sees the component.
    c->m_gameObject = this;
    c->m_hooks = hookMask;
    m_components.push_back(std::move(component));
    ++m_componentsVersion;
    if (Runtime::Impl* m = CurrentImpl()) {
        if (m->instantiating > 0) {
            m->instantiated.push_back(c);  // woken once the whole copy exists
        } else {
            m->OnAttached(c);
        }
    }
    return c;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return m_components[static_cast<std::size_t>(index)].get();
}

void GameObject::AddAllComponentsInChildren(std::vector<Component*>& out, bool includeInactive) const {
    // Without includeInactive an inactive object ends the walk for its whole branch, since nothing
    // below it can be active in the hierarchy. Otherwise an object's own components come before
    // those of its children.
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components)
        if (!c->m_destroyed) out.push_back(c.get());
    for (const auto& child : m_children) child->AddAllComponentsInChildren(out, includeInactive);
}

// --- activity ---------------------------------------------------------------------------------------

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf;
    // Children depend on this object only through this value, so if it is unchanged nothing below
    // can change either.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (Runtime::Impl* m = CurrentImpl(); m && !m_removing) m->ActivationChanged(this, now);
    // Walked by index, which stays usable if the child list grows and reallocates during the walk.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->UpdateActiveInHierarchy(now);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Under an inactive parent the result stays false, so only the object's own flag changes and
    // takes effect when the parent is activated.
    UpdateActiveInHierarchy(!m_parent || m_parent->m_activeInHierarchy);
}

// --- hierarchy ----------------------------------------------------------------------------------------

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogError("\"{}\": child {} out of range ({} children)", m_name, index, childCount());
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0. In a list of 4,
    // index 99 becomes 3 and -5 becomes 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    // The index means the final place, after the removal. Moving A to 2 in A B C D leaves B C D,
    // and the insert gives B C A D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

bool GameObject::isKept() const {
    Runtime::Impl* m = CurrentImpl();
    return m && m_scene == m->kept.get();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Walks up from the new parent. Meeting this object would mean a cycle, in which the subtree
    // owns itself and is cut off from its scene.
    for (GameObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            LogError("\"{}\" cannot become a child of its own descendant", m_name);
            return;
        }
    }
    Runtime::Impl* m = CurrentImpl();
    // The world pose depends on the current parent, so it is read before the object is detached.
    Vector3 worldPos = m_transform.position();
    float worldRot = m_transform.rotationZ();
    auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // From here until the push below, this local is the only owner of the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(std::move(owned));
        SetSceneRecursive(parent->m_scene);
    } else {
        // With no parent the object becomes a root of the scene it is already in, so a kept object
        // stays kept.
        Scene* s = m_scene ? m_scene : (m ? m->scene.get() : nullptr);
        s->m_roots.push_back(std::move(owned));
        SetSceneRecursive(s);
    }
    // Only position and rotation are restored; the local scale is left as it is, so the world
    // scale can change with the parent. Without this step the old local values apply under the new
    // parent.
    if (worldPositionStays) {
        m_transform.SetPosition(worldPos);
        m_transform.SetRotationZ(worldRot);
    }
    // Done last, so that code reacting to the change finds the object in its new place.
    UpdateActiveInHierarchy(!m_parent || m_parent->m_activeInHierarchy);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        // For "Arm/Hand" the first round looks for "Arm" and leaves "Hand"; a name without a slash
        // is used whole. Each level takes the first match and does not go back, so a second child
        // named "Arm" is not tried when the first has no "Hand". Inactive children match too.
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& c : at->m_children) {
            if (c->m_name == part && !c->m_pendingRemoval) {
                next = c.get();
                break;
            }
        }
        at = next;
    }
    // An empty path never leaves this object and gives null, not the object itself.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

void GameObject::SetSceneRecursive(Scene* s) {
    m_scene = s;
    for (auto& c : m_children) c->SetSceneRecursive(s);
}

// --- removal and keeping -------------------------------------------------------------------------------

void Destroy(GameObject* object) {
    Runtime::Impl* m = CurrentImpl();
    // A child of an object already queued carries the mark too, so it is not queued a second time.
    if (!object || !m || object->isPendingRemoval()) return;
    m->MarkPendingRemoval(object);
    m->pendingObjects.push_back(object);
}

void Destroy(Component* component) {
    Runtime::Impl* m = CurrentImpl();
    if (!component || !m || !component->IsAlive()) return;
    // Components get no mark when queued, so the queue itself is searched to keep out a second
    // entry.
    if (std::find(m->pendingComponents.begin(), m->pendingComponents.end(), component) != m->pendingComponents.end())
        return;
    m->pendingComponents.push_back(component);
}

void DestroyImmediate(GameObject* object) {
    Runtime::Impl* m = CurrentImpl();
    if (!object || !m) return;
    m->RemoveObjectNow(object);
}

void DestroyImmediate(Component* component) {
    Runtime::Impl* m = CurrentImpl();
    if (!component || !m) return;
    m->RemoveComponentNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    Runtime::Impl* m = CurrentImpl();
    if (!object || !m) return;
    GameObject* root = object->root();
    // Keep moves entries of a scene's root list, so a nested object can only be kept together with
    // its whole tree.
    if (root != object) LogWarning("DontDestroyOnLoad(\"{}\"): keeping its root \"{}\"", object->name(), root->name());
    m->Keep(root);
}

// --- copies ---------------------------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    Runtime::Impl* m = CurrentImpl();
    if (!original || !m) {
        LogError("Instantiate of nothing");
        return nullptr;
    }
    return m->Instantiate(original, parent);
}

GameObject* Instantiate(const GameObject* original, GameObject* parent, const Vector3& worldPosition) {
    GameObject* copy = Instantiate(original, parent);
    if (copy) copy->transform().SetPosition(worldPosition);
    return copy;
}

// --- lookup ---------------------------------------------------------------------------------------------

GameObject* Find(std::string_view nameOrPath) {
    Runtime::Impl* m = CurrentImpl();
    if (!m || nameOrPath.empty()) return nullptr;
    return m->FindActive(nameOrPath);
}

// --- the runtime's side of the object tree ------------------------------------------------------------

void Runtime::Impl::MarkPendingRemoval(GameObject* o) {
    o->m_pendingRemoval = true;
    for (auto& c : o->m_children) MarkPendingRemoval(c.get());
}

void Runtime::Impl::Keep(GameObject* root) {
    // Past this check the two root lists are different vectors, so the push into kept leaves the
    // iterator into the old list valid for the erase.
    if (!root->m_scene || root->m_scene == kept.get()) return;
    auto& from = root->m_scene->m_roots;
    auto it = std::find_if(from.begin(), from.end(), [root](const auto& p) { return p.get() == root; });
    if (it == from.end()) return;
    kept->m_roots.push_back(std::move(*it));
    from.erase(it);
    root->SetSceneRecursive(kept.get());
}

GameObject* Runtime::Impl::CopyObject(const GameObject* original, GameObject* parent, CloneContext& ctx) {
    GameObject* copy = GameObject::Create(original->m_name, parent);
    copy->m_activeSelf = original->m_activeSelf;
    // Set directly rather than through SetActive, so no activation is reported while the copy is
    // still being built. An inactive original gives an inactive copy even under an active parent.
    copy->m_activeInHierarchy = (!parent || parent->m_activeInHierarchy) && original->m_activeSelf;
    copy->m_transform.localPosition = original->m_transform.localPosition;
    copy->m_transform.localRotationZ = original->m_transform.localRotationZ;
    copy->m_transform.localScale = original->m_transform.localScale;
    ctx.Map(original, copy);
    return copy;
}

void Runtime::Impl::CopyComponents(const GameObject* original, GameObject* copy, CloneContext& ctx) {
    for (std::size_t i = 0; i < original->m_components.size(); ++i) {
        const Component* c = original->m_components[i].get();
        if (c->m_destroyed) continue;
        std::unique_ptr<Component> clone;
        // If Clone throws or returns null, clone stays null, and the copy goes on without that
        // component.
        Guarded("Clone", c, [&] { clone = c->Clone(); });
        if (!clone) {
            LogWarning("Instantiate(\"{}\"): a component has no copy (give it a Clone)", original->name());
            continue;
        }
        // The base copy constructor does not carry the cloner over; without this line a copy could
        // not itself be copied by the default Clone.
        clone->m_cloner = c->m_cloner;
        // Mapped before the Attach below, which takes the pointer out of clone.
        ctx.Map(c, clone.get());
        copy->Attach(std::move(clone), c->m_hooks);
    }
}

GameObject* Runtime::Impl::Instantiate(const GameObject* original, GameObject* parent) {
    // A Clone may itself call Instantiate, so the list of the outer copy is set aside and put back
    // afterwards.
    std::vector<Component*> outer = std::move(instantiated);
    instantiated.clear();
    ++instantiating;
    GameObject* copy = nullptr;
    {
        // The shape of the original is taken first: the copy may go under the original itself.
        struct Node {
            const GameObject* original;
            int parent;
        };
        // Parents come before their children here, so the copy of a parent exists when its child
        // needs it. A root with children A and B, where A has a child C, is stored as root, A, C,
        // B with parent indexes -1, 0, 1, 0.
        std::vector<Node> nodes;
        auto collect = [&](auto& self, const GameObject* o, int parentIndex) -> void {
            int index = static_cast<int>(nodes.size());
            nodes.push_back({o, parentIndex});
            for (const auto& child : o->m_children)
                if (!child->m_removing) self(self, child.get(), index);
        };
        collect(collect, original, -1);
        std::vector<GameObject*> copies(nodes.size());
        CloneContext ctx;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            GameObject* under = nodes[i].parent < 0 ? parent : copies[static_cast<std::size_t>(nodes[i].parent)];
            copies[i] = CopyObject(nodes[i].original, under, ctx);
        }
        // A second pass, so every object of the copy exists and is mapped before the first
        // component is cloned.
        for (std::size_t i = 0; i < nodes.size(); ++i) CopyComponents(nodes[i].original, copies[i], ctx);
        ctx.Finish();
        copy = copies.front();
    }
    // Lowered before the waking loop, so that components added by woken code are attached at once
    // instead of being put on the list.
    --instantiating;
    std::vector<Component*> mine = std::move(instantiated);
    instantiated = std::move(outer);
    for (Component* c : mine) {
        // Still inside an outer copy: the components join its list and are woken when that copy is
        // complete.
        if (instantiating > 0) {
            instantiated.push_back(c);
        } else {
            OnAttached(c);
        }
    }
    return copy;
}

namespace {

// Depth first, with an object tested before its children. A marked object, or an inactive one when
// activeOnly is set, hides its whole branch.
GameObject* FirstNamed(GameObject* o, std::string_view name, bool activeOnly) {
    if (o->isPendingRemoval()) return nullptr;
    if (activeOnly && !o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (GameObject* f = FirstNamed(o->GetChild(i), name, activeOnly)) return f;
    return nullptr;
}

GameObject* Lookup(std::initializer_list<Scene*> scenes, std::string_view path, bool activeOnly) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto finish = [&](GameObject* start) -> GameObject* {
        if (!start) return nullptr;
        // For "Lamp/Bulb", start is an object named "Lamp" and rest is "Bulb". FindChild does not
        // check activity, so the result is tested again below.
        GameObject* found = rest.empty() ? start : start->FindChild(rest);
        if (!found || found->isPendingRemoval()) return nullptr;
        if (activeOnly && !found->activeInHierarchy()) return nullptr;
        return found;
    };
    // A root of that name first; else (a single name) the first object of that name at any depth.
    for (Scene* s : scenes) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name() != head || root->isPendingRemoval()) continue;
            if (activeOnly && !root->activeInHierarchy()) continue;
            // A root that lacks the rest of the path does not end the search; a later root of the
            // same name may have it.
            if (GameObject* f = finish(root)) return f;
        }
    }
    for (Scene* s : scenes) {
        if (!s) continue;
        // Paths come through here as well: "Lamp/Bulb" can match a nested "Lamp", but only the
        // first one under each root is tried.
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* f = finish(FirstNamed(root, head, activeOnly))) return f;
    }
    return nullptr;
}

}  // namespace

GameObject* Runtime::Impl::FindActive(std::string_view nameOrPath) {
    // Kept objects are searched before the current scene, so at the same level of match the kept
    // one wins.
    return Lookup({kept.get(), scene.get()}, nameOrPath, true);
}

GameObject* Runtime::Impl::FindAny(std::string_view path) { return Lookup({kept.get(), scene.get()}, path, false); }

}  // namespace engine

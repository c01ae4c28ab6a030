/*
 * Scenes own their root objects through m_roots, while callers receive raw pointers that do not
 * extend an object's life.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : m_buildIndex(buildIndex), m_name(std::move(name)) {}

// Defaulted here because destroying m_roots needs the complete GameObject type, which the header
// only forward-declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::CreateRoot(std::string name) {
    GameObject* o = GameObject::Create(std::move(name), nullptr);
    if (o && o->scene() != this) {
        // Created while another scene was the target: move it here.
        auto& from = o->m_scene->m_roots;
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it->get() != o) continue;
            // Moving the owning pointer leaves the object's address unchanged, so o stays valid;
            // erase invalidates the iterator, hence the break below.
            m_roots.push_back(std::move(*it));
            from.erase(it);
            o->SetSceneRecursive(this);
            break;
        }
    }
    return o;
}

}  // namespace engine

#pragma once
// A loaded scene: its build index, name and root objects. Scenes are composition functions
// registered by build index (SceneManager::Register); loading one runs the function, which makes the
// objects and components and wires them.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    int buildIndex() const { return m_buildIndex; }
    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    // A root object of this scene (same as GameObject::Create with no parent while composing).
    GameObject* CreateRoot(std::string name);

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

private:
    friend class Runtime;
    friend class GameObject;
    friend class SceneManager;
    Scene(int buildIndex, std::string name);

    int m_buildIndex{-1};
    std::string m_name;
    bool m_loaded{false};
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine

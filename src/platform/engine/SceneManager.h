#pragma once
// Scenes by build index. Register the composition functions once (app start, or a test); loads
// replace every object that is not kept (DontDestroyOnLoad).

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

using SceneComposer = std::function<void(Scene&)>;

class SceneManager {
public:
    static void Register(int buildIndex, std::string name, SceneComposer compose);
    static bool IsRegistered(int buildIndex);
    static int sceneCountInBuildSettings();

    // Applied at the end of the frame (step 11), after removals. Unknown index: logged, nothing.
    static void LoadScene(int buildIndex);
    // See AsyncOperation. Null (logged) for an unknown index.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // The scene loaded last; build index -1 before any load.
    static Scene& GetActiveScene();
};

}  // namespace engine

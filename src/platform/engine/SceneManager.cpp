/*
 * Scene requests are recorded in the current runtime's state and not carried out here: both load
 * calls check the index against the registry, then leave a pending index or a queued operation
 * behind.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, SceneComposer compose) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) {
        LogError("SceneManager::Register({}) without a runtime", buildIndex);
        return;
    }
    // Registering an index again replaces its name and composer.
    m->registry[buildIndex] = {std::move(name), std::move(compose)};
}

bool SceneManager::IsRegistered(int buildIndex) {
    Runtime::Impl* m = CurrentImpl();
    return m && m->registry.count(buildIndex) > 0;
}

int SceneManager::sceneCountInBuildSettings() {
    Runtime::Impl* m = CurrentImpl();
    return m ? static_cast<int>(m->registry.size()) : 0;
}

void SceneManager::LoadScene(int buildIndex) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return;
    if (!m->registry.count(buildIndex)) {
        LogError("LoadScene({}): no such scene", buildIndex);
        return;
    }
    // There is one slot, so a later request overwrites an earlier one still pending: 2 then 3
    // leaves 3.
    m->pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Runtime::Impl* m = CurrentImpl();
    if (!m) return nullptr;
    if (!m->registry.count(buildIndex)) {
        LogError("LoadSceneAsync({}): no such scene", buildIndex);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_buildIndex = buildIndex;
    // The queue shares ownership, so a queued operation survives a caller that drops its pointer.
    m->asyncLoads.push_back(op);
    return op;
}

Scene& SceneManager::GetActiveScene() {
    Runtime::Impl* m = CurrentImpl();
    if (!m) {
        // Gives the returned reference something to refer to when no runtime exists.
        static Scene none(-1, "");
        LogError("GetActiveScene without a runtime");
        return none;
    }
    return *m->scene;
}

}  // namespace engine

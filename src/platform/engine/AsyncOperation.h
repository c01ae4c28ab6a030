#pragma once
// A scene load in progress (SceneManager::LoadSceneAsync). Loading reaches progress 0.9 at the end of
// the frame it was asked in; the scene is then activated at the end of the first frame in which
// allowSceneActivation is true (at the earliest the next frame): progress becomes 1, isDone true and
// `completed` runs. While activation is held back, progress stays at 0.9.

#include <functional>

namespace engine {

class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    int buildIndex() const { return m_buildIndex; }

    std::function<void()> completed;

private:
    friend class Runtime;
    friend class SceneManager;
    float m_progress{0};
    bool m_done{false};
    bool m_allowActivation{true};
    bool m_loaded{false};
    long long m_loadedFrame{0};
    int m_buildIndex{-1};
};

}  // namespace engine

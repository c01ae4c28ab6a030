#pragma once
// What a player could see of the loaded scene, as one comparable text: every object's path with its
// own active flag and, for a text, what it reads. Two equal states mean nothing visible changed.
// Beside it, the log lines that tell of a fault.

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

inline void AppendObjectState(const GameObject& o, const std::string& parent, std::string& out) {
    const std::string path = parent.empty() ? o.name() : parent + "/" + o.name();
    out += path;
    out += o.activeSelf() ? " on" : " off";
    if (const auto* t = o.GetComponent<ui::Text>()) out += " \"" + t->text + "\"";
    out += '\n';
    for (int i = 0; i < o.childCount(); ++i)
        if (const GameObject* c = o.GetChild(i)) AppendObjectState(*c, path, out);
}

inline std::string SceneState(const Harness& h, const char* keptRoot = "dontDestroy") {
    std::string out;
    for (const GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (root) AppendObjectState(*root, "", out);
    if (const GameObject* kept = keptRoot ? h.Find(keptRoot) : nullptr) AppendObjectState(*kept, "", out);
    return out;
}

// The lines of `after` that differ from `before`, for a failure message ("" when the states match).
inline std::string StateDifference(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string la, lb, out;
    while (true) {
        const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) break;
        if (la != lb || ha != hb) out += "- " + (ha ? la : "") + "\n+ " + (hb ? lb : "") + "\n";
        la.clear();
        lb.clear();
    }
    return out;
}

// The log lines at warning level and above: what a fault writes, without the debug chatter of the
// scene's own requests and services.
inline std::vector<Harness::LogRecord> WarningsAndErrors(const Harness& h) {
    std::vector<Harness::LogRecord> out;
    for (auto& r : h.logs())
        if (r.level >= LogLevel::Warning) out.push_back(r);
    return out;
}

}  // namespace engine::test

/*
 * Answers permission questions from settings and keeps a record of what was asked. An answer set
 * for one permission wins over the general setting. One mutex guards the answers, the request list
 * and the page counter.
 */
#include "platform/device/Permissions.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace engine::device {

Permissions& Permissions::Get() {
    static Permissions permissions;
    return permissions;
}

bool Permissions::IsGranted(std::string_view permission) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_answers.find(permission); it != m_answers.end()) return it->second;
    // Any value but "denied" grants, an empty one included.
    return Settings::Get().GetString("permissions") != "denied";
}

bool Permissions::Request(std::string_view permission) {
    {
        // The inner block releases the lock before IsGranted() takes the same mutex; holding it
        // across that call would lock it twice on one thread.
        std::lock_guard lock(m_mutex);
        // Recorded before the answer is known, so denied and repeated requests are listed too.
        m_requests.emplace_back(permission);
    }
    const bool granted = IsGranted(permission);
    LogInfo("permission {} requested: {}", permission, granted ? "granted" : "denied");
    return granted;
}

void Permissions::OpenSettingsPage() {
    std::lock_guard lock(m_mutex);
    ++m_settingsPageOpened;
    LogInfo("permissions: the app's settings page was opened");
}

void Permissions::SetAnswer(std::string_view permission, bool granted) {
    std::lock_guard lock(m_mutex);
    m_answers[std::string(permission)] = granted;
}

// Forgets the set answers as well, so the setting decides again.
void Permissions::Reset() {
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_requests.clear();
    m_settingsPageOpened = 0;
}

std::vector<std::string> Permissions::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int Permissions::SettingsPageOpenCount() const {
    std::lock_guard lock(m_mutex);
    return m_settingsPageOpened;
}

}  // namespace engine::device

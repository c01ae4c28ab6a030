#pragma once
// Runtime permissions ("android.permission.CAMERA" and the storage ones). Every permission is granted
// unless the "permissions" setting is "denied" or a test denies that one. Requests and visits to the
// app's settings page are recorded for tests.

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

class Permissions {
public:
    static Permissions& Get();

    bool IsGranted(std::string_view permission) const;
    // Asks the user; the stand-in answers at once. Returns the answer.
    bool Request(std::string_view permission);
    void OpenSettingsPage();

    // Tests: a per-permission answer that wins over the setting; Reset() forgets answers and records.
    void SetAnswer(std::string_view permission, bool granted);
    void Reset();
    std::vector<std::string> Requests() const;
    int SettingsPageOpenCount() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, bool, std::less<>> m_answers;
    std::vector<std::string> m_requests;
    int m_settingsPageOpened{0};
};

}  // namespace engine::device

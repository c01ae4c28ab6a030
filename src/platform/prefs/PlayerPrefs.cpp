#include "platform/prefs/PlayerPrefs.h"

#include "platform/engine/Settings.h"
#include "platform/prefs/PrefsStore.h"

#include <mutex>

namespace engine {

namespace {

PrefsStore& SharedStore() {
    static PrefsStore store;
    return store;
}

std::once_flag g_opened;

}  // namespace

PrefsStore& PlayerPrefs::Store() {
    std::call_once(g_opened, [] {
        SharedStore().Open(std::filesystem::path(Settings::Get().GetString("data-dir")) /
                           std::string(PrefsStore::kFileName));
    });
    return SharedStore();
}

void PlayerPrefs::UseFolder(const std::filesystem::path& dataFolder) {
    std::call_once(g_opened, [] {});
    SharedStore().Open(dataFolder / std::string(PrefsStore::kFileName));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace engine

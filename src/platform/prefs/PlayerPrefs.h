#pragma once
// The program's preference store, called as the game calls its engine's: PlayerPrefs::SetString(key, v).
//
// A process-wide PrefsStore (see PrefsStore.h for the durability and error rules) on the file
// PrefsStore::kFileName in the data folder (setting "data-dir"), opened at first use. When the setting
// changes (a test giving itself a fresh folder), the next call reopens the store there. A key holds one
// kind of value; reading it as another kind gives the default. Keys are data: any text is a valid key.

#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

class PlayerPrefs {
public:
    static void SetString(std::string_view key, std::string_view value);
    static void SetFloat(std::string_view key, float value);
    static void SetInt(std::string_view key, int value);

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static int GetInt(std::string_view key, int defaultValue = 0);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every set is already durable; kept because callers save after their sets.
    static void Save();

    // The process-wide store, open on the current "data-dir" folder.
    static PrefsStore& Store();
};

}  // namespace engine

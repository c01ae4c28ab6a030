#pragma once
// The program's preference store, called as the game calls its engine's: PlayerPrefs::SetString(key, v).
//
// A process-wide PrefsStore (see PrefsStore.h for the durability and error rules) on the file
// PrefsStore::kFileName in the data folder (setting "data-dir"), opened at first use. When the setting
// changes (a test giving itself a fresh folder), the next call reopens the store there. A key holds one
// kind of value; reading it as another kind gives the default. Keys are data: any text is a valid key.

#include <cstdint>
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
    // Every set is already on its way to the disk; kept because callers save after their sets. It
    // does not wait.
    static void Save();

    // The ticket of the last write made to the store (0: none), and whether it and every write before
    // it is on disk. Neither opens the store nor waits: a request takes the ticket as it starts and
    // goes out once it is written.
    static std::uint64_t LastWrite();
    static bool Written(std::uint64_t ticket);
    // Waits until every write made so far is on disk (the app's end; tests).
    static void Flush();

    // The process-wide store, open on the current "data-dir" folder.
    static PrefsStore& Store();
    // Writes what is queued and closes the store, without opening one where none is open: the next
    // use opens it again on whatever "data-dir" is then.
    static void Close();
};

}  // namespace engine

/*
 * Forwards static calls to one process-wide PrefsStore. Reads and writes go through Store(), which
 * opens the store first when none is open or "data-dir" has changed. A mutex guards the record of
 * what is open, and is released before the forwarded call runs.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/engine/Settings.h"
#include "platform/prefs/PrefsStore.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Built at the first call, so it does not depend on the order of static initialization.
PrefsStore& SharedStore() {
    static PrefsStore store;
    return store;
}

// Which folder the shared store is open on.
std::mutex openMutex;
std::string openFolder;
bool opened = false;

}  // namespace

void PlayerPrefs::Close() {
    std::lock_guard lock(openMutex);
    if (opened) SharedStore().Close();
    opened = false;
    openFolder.clear();
}

PrefsStore& PlayerPrefs::Store() {
    std::lock_guard lock(openMutex);
    std::string folder = Settings::Get().GetString("data-dir");
    // The flag is needed besides the folder: an empty "data-dir" equals the cleared openFolder.
    if (!opened || folder != openFolder) {
        SharedStore().Open(std::filesystem::path(folder) / std::string(PrefsStore::kFileName));
        // Recorded after Open returns, so if it throws, the next call tries again.
        openFolder = folder;
        opened = true;
    }
    return SharedStore();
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

// SharedStore() skips the "data-dir" check, so these three never switch folders.
std::uint64_t PlayerPrefs::LastWrite() { return SharedStore().LastWrite(); }
bool PlayerPrefs::Written(std::uint64_t ticket) { return SharedStore().Written(ticket); }
void PlayerPrefs::Flush() { SharedStore().Flush(); }

}  // namespace engine

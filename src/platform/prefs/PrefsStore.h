#pragma once
// One preference database: strings, floats and integers by key, kept in a single SQLite table.
//
// Every set is written through at once in its own transaction (WAL journal, full sync), so a process
// that is killed right after a set loses nothing. Reads come from an in-memory copy loaded at open;
// when the file cannot be opened or a write fails, the error is logged and the values stay readable
// in memory for the rest of the run.
//
// Keys are data (they carry user and wheel ids): they only ever reach SQLite as bound parameters and
// never name a file. A key holds one kind of value at a time; reading it as another kind gives the
// default, and setting it as another kind replaces it.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    // The database file inside a data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (creating when needed) the database at the path and loads every value. Any earlier
    // database is closed first. Returns false, logged, when the file cannot be used; the store then
    // works in memory only.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsPersistent() const;

    void SetString(std::string_view key, std::string_view value);
    void SetFloat(std::string_view key, float value);
    void SetInt(std::string_view key, int value);

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every set is already durable: nothing to flush.
    void Save() {}

private:
    using Value = std::variant<std::string, float, int>;

    void Put(std::string_view key, Value value);
    template <typename T>
    T Read(std::string_view key, T defaultValue) const;
    bool Exec(const char* sql);
    bool WriteRow(std::string_view key, const Value& value);
    bool DeleteRow(std::string_view key);
    void LoadAll();
    void CloseLocked();

    mutable std::mutex m_mutex;
    sqlite3* m_db{nullptr};
    sqlite3_stmt* m_upsert{nullptr};
    std::string m_path;
    std::map<std::string, Value, std::less<>> m_values;
};

}  // namespace engine

#pragma once
// One preference database: strings, floats and integers by key, kept in a single SQLite table.
//
// A set changes the in-memory copy at once, which every read comes from, and hands the row to the
// store's own writer thread, which writes the rows in the order they were set (WAL journal, full
// sync; rows that queued up together share a transaction). The caller never waits for the disk: a
// frame that sets a value goes on at once. A write is acknowledged when its transaction is synced;
// what must be on disk before something else happens (a request that refers to a stored play)
// takes the ticket of the last write and waits, without blocking, until Written(ticket). Close,
// reopen and the destructor write everything still queued first, so a clean end loses nothing.
//
// When the file cannot be opened or a write fails, the error is logged and the values stay readable
// in memory for the rest of the run; a failed write still counts as done, so nothing waits for it.
//
// Keys are data (they carry user and wheel ids): they only ever reach SQLite as bound parameters and
// never name a file. A key holds one kind of value at a time; reading it as another kind gives the
// default, and setting it as another kind replaces it.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    // The database file inside a data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    // Writes are numbered from 1 in the order they are made, across reopens; 0 stands for none.
    using Ticket = std::uint64_t;

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (creating when needed) the database at the path and loads every value. Any earlier
    // database is written out and closed first. Returns false, logged, when the file cannot be used;
    // the store then works in memory only.
    bool Open(const std::filesystem::path& file);
    // Writes out what is queued, then closes.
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
    // Every set is already on its way to the disk, in order; saving does not wait for it (a frame
    // must not). Flush waits.
    void Save() {}

    // The ticket of the last set or delete made so far.
    Ticket LastWrite() const;
    // True once the write of `ticket` and every write before it is synced to disk (or has failed and
    // been logged). Never blocks.
    bool Written(Ticket ticket) const;
    // Blocks until every write made so far is written (shutdown, tests; not a frame).
    void Flush();

private:
    using Value = std::variant<std::string, float, int>;
    enum class Op { kPut, kDelete, kDeleteAll };
    struct Write {
        Op op{Op::kPut};
        std::string key;
        Value value;
        Ticket ticket{0};
    };

    void Put(std::string_view key, Value value);
    void Queue(Op op, std::string_view key, Value value);
    template <typename T>
    T Read(std::string_view key, T defaultValue) const;
    bool Exec(const char* sql);
    bool WriteRow(std::string_view key, const Value& value);
    bool DeleteRow(std::string_view key);
    void LoadAll();
    void WriterLoop();
    void WriteBatch(const std::vector<Write>& batch);
    void StopWriter();
    void CloseLocked();

    // Guards the values, the queue and the tickets; the writer holds it only to take the queue and
    // to publish what it wrote, never while it works on the file.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;          // the writer: work queued, or stop
    mutable std::condition_variable m_done;  // Flush: a batch written
    std::vector<Write> m_queue;
    Ticket m_lastTicket{0};
    Ticket m_written{0};
    bool m_stop{false};
    std::thread m_writer;
    std::map<std::string, Value, std::less<>> m_values;

    // The database: opened and loaded by Open, then used by the writer thread alone until Close.
    sqlite3* m_db{nullptr};
    sqlite3_stmt* m_upsert{nullptr};
    std::string m_path;
};

}  // namespace engine

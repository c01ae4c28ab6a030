/*
 * Serves preferences from a map in memory and mirrors the changes to SQLite on one background
 * thread. Open loads the rows before that thread starts, and the connection is closed only after
 * the thread has been joined. A set or delete changes the map and queues its row under one lock.
 * WriterLoop takes the whole queue, writes it with the lock released, then publishes the batch's
 * last ticket, the number that Written and Flush compare against.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/engine/Log.h"
#include "platform/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <system_error>

namespace engine {

namespace {

// The kind column keeps the type a value was set with, so a float set as 1 reads back as a float.
enum Kind : int { kKindString = 0, kKindFloat = 1, kKindInt = 2 };

// Owns one prepared statement for a scope. Copying is deleted because two owners would finalize
// the same statement twice.
struct Statement {
    sqlite3_stmt* stmt{nullptr};
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text need not outlive the call. The
    // length is passed because a string_view need not end in a zero byte.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::filesystem::path& file) {
    // Must come before the lock: StopWriter takes m_mutex itself, and the writer needs it to
    // finish its last batch, so holding it here would deadlock.
    StopWriter();
    std::lock_guard lock(m_mutex);
    CloseLocked();
    m_values.clear();
    m_path = file.string();

    if (file.has_parent_path()) io::EnsureFolder(file.parent_path());
    // The store holds the kept login's cipher text: it is made readable by its owner only, and SQLite
    // gives its journal files the same permissions.
    if (int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) ::close(fd);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        LogError("prefs: cannot open {}: {}; values are kept in memory only", m_path,
                 db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // SQLite can hand back a handle even when opening fails, and that handle must still be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    // A database locked by another connection is retried for up to 2000 ms before a statement
    // fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    // WAL makes each commit one append; full sync makes it survive a power cut as well as a kill.
    bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
              Exec(
                  "CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (!ok) {
        LogError("prefs: {} is not usable; values are kept in memory only", m_path);
        // Leaves m_db null and no writer running, so IsPersistent answers false and Queue marks
        // later writes done at once.
        CloseLocked();
        return false;
    }
    LoadAll();
    // An earlier StopWriter leaves this true, and a new writer would then return as soon as its
    // queue was empty.
    m_stop = false;
    // The new thread blocks on m_mutex until Open returns and releases it.
    m_writer = std::thread([this] { WriterLoop(); });
    return true;
}

void PrefsStore::Close() {
    StopWriter();
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

// The writer leaves once the queue is empty, so everything set before this call is written.
void PrefsStore::StopWriter() {
    {
        std::lock_guard lock(m_mutex);
        // No thread was started, or it was joined already, so Close followed by the destructor
        // stops the writer just once.
        if (!m_writer.joinable()) return;
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined with m_mutex released, because the writer locks it again after each batch.
    m_writer.join();
}

// Called with m_mutex held and the writer joined. The statement goes first: sqlite3_close refuses
// to close a connection that still has unfinalized statements.
void PrefsStore::CloseLocked() {
    sqlite3_finalize(m_upsert);
    m_upsert = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool PrefsStore::IsPersistent() const {
    std::lock_guard lock(m_mutex);
    return m_db != nullptr;
}

void PrefsStore::WriterLoop() {
    std::unique_lock lock(m_mutex);
    while (true) {
        // Waiting releases the mutex. After a stop with rows still queued, the loop writes them,
        // comes back here, passes at once and returns on the empty queue.
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) return;  // stopping, with nothing left to write
        std::vector<Write> batch;
        batch.swap(m_queue);
        lock.unlock();
        WriteBatch(batch);
        lock.lock();
        // Tickets enter the queue in rising order, so the last one covers the batch: after tickets
        // 5, 6 and 7, m_written becomes 7. It advances even when the batch failed, which keeps
        // Flush from waiting forever.
        m_written = batch.back().ticket;
        m_done.notify_all();
    }
}

// One transaction, so one sync, for every row that queued up while the last one was written.
void PrefsStore::WriteBatch(const std::vector<Write>& batch) {
    // IMMEDIATE takes the write lock here instead of at the first row. If it fails, the rows are
    // still tried, each as its own transaction, and no COMMIT follows.
    const bool inTransaction = Exec("BEGIN IMMEDIATE");
    for (const Write& write : batch) {
        switch (write.op) {
            case Op::kPut:
                WriteRow(write.key, write.value);
                break;
            case Op::kDelete:
                DeleteRow(write.key);
                break;
            case Op::kDeleteAll:
                Exec("DELETE FROM prefs");
                break;
        }
    }
    if (inTransaction && !Exec("COMMIT")) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then be
        // refused.
        Exec("ROLLBACK");
        LogError("prefs: {} value(s) could not be written to {}; they are kept in memory only", batch.size(), m_path);
    }
}

PrefsStore::Ticket PrefsStore::LastWrite() const {
    std::lock_guard lock(m_mutex);
    return m_lastTicket;
}

bool PrefsStore::Written(Ticket ticket) const {
    std::lock_guard lock(m_mutex);
    // Ticket 0 passes from the start, as m_written begins at 0.
    return m_written >= ticket;
}

void PrefsStore::Flush() {
    std::unique_lock lock(m_mutex);
    // Fixed before waiting, so writes that other threads add meanwhile do not prolong the wait.
    const Ticket last = m_lastTicket;
    m_done.wait(lock, [&] { return m_written >= last; });
}

bool PrefsStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    LogError("prefs: {} failed on {}: {}", sql, m_path, error ? error : "unknown error");
    // SQLite allocates the message, so it is released with SQLite's own function, which accepts
    // null.
    sqlite3_free(error);
    return false;
}

void PrefsStore::LoadAll() {
    Statement select(m_db, "SELECT key, kind, value FROM prefs");
    if (!select) {
        LogError("prefs: cannot read {}: {}", m_path, sqlite3_errmsg(m_db));
        return;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
        // The text is fetched before its byte count, since fetching may convert the column and
        // change its size. Using the count keeps zero bytes inside a key.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select.stmt, 0)));
        switch (sqlite3_column_int(select.stmt, 1)) {
            case kKindFloat:
                // SQLite stores reals as doubles; a float widened to double and cast back is
                // unchanged.
                m_values[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
                break;
            case kKindInt:
                m_values[key] = static_cast<int>(sqlite3_column_int64(select.stmt, 2));
                break;
            // Strings land here, and so does a row with an unknown kind, which is read as text.
            default: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
                m_values[key] =
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select.stmt, 2)));
                break;
            }
        }
    }
    // Rows read before an error stay in the map.
    if (rc != SQLITE_DONE) LogError("prefs: reading {} stopped: {}", m_path, sqlite3_errmsg(m_db));
}

bool PrefsStore::WriteRow(std::string_view key, const Value& value) {
    if (!m_db) return false;
    // Prepared once per open database: the play road sets a value at every saved play.
    if (!m_upsert && sqlite3_prepare_v2(m_db,
                                        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                        -1, &m_upsert, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_upsert);
        m_upsert = nullptr;
        LogError("prefs: cannot write to {}: {}", m_path, sqlite3_errmsg(m_db));
        return false;
    }
    sqlite3_stmt* upsert = m_upsert;
    // Each bind runs only if the ones before it succeeded, and the statement is stepped only when
    // all three did. The kind is rewritten with the value, so setting 3 as an int and then 1.5 as
    // a float leaves one row whose kind went from 2 to 1.
    bool bound = BindText(upsert, 1, key);
    if (auto* text = std::get_if<std::string>(&value)) {
        bound = bound && sqlite3_bind_int(upsert, 2, kKindString) == SQLITE_OK && BindText(upsert, 3, *text);
    } else if (auto* real = std::get_if<float>(&value)) {
        bound = bound && sqlite3_bind_int(upsert, 2, kKindFloat) == SQLITE_OK &&
                sqlite3_bind_double(upsert, 3, *real) == SQLITE_OK;
    } else {
        bound = bound && sqlite3_bind_int(upsert, 2, kKindInt) == SQLITE_OK &&
                sqlite3_bind_int64(upsert, 3, std::get<int>(value)) == SQLITE_OK;
    }
    const bool written = bound && sqlite3_step(upsert) == SQLITE_DONE;
    if (!written) LogError("prefs: a value could not be written to {}: {}", m_path, sqlite3_errmsg(m_db));
    // Ready for the next set, and no bound copy of this value is kept.
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return written;
}

bool PrefsStore::DeleteRow(std::string_view key) {
    if (!m_db) return false;
    Statement remove(m_db, "DELETE FROM prefs WHERE key = ?1");
    // Deleting a key that has no row also ends in SQLITE_DONE, so it counts as success.
    if (!remove || !BindText(remove.stmt, 1, key) || sqlite3_step(remove.stmt) != SQLITE_DONE) {
        LogError("prefs: a value could not be deleted from {}: {}", m_path, sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

void PrefsStore::Put(std::string_view key, Value value) {
    // One lock spans the map change and the queueing, so rows reach the database in the order the
    // map changed.
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    // The map already has its copy, so the value can be moved into the queue.
    Queue(Op::kPut, key, std::move(value));
}

// Called with m_mutex held. Without a database there is nothing to wait for: the write is done.
void PrefsStore::Queue(Op op, std::string_view key, Value value) {
    const Ticket ticket = ++m_lastTicket;
    if (!m_writer.joinable()) {
        m_written = ticket;
        return;
    }
    m_queue.push_back({op, std::string(key), std::move(value), ticket});
    m_wake.notify_one();
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }

template <typename T>
T PrefsStore::Read(std::string_view key, T defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // No conversion between kinds: after SetInt(key, 1), GetFloat(key, 0.5f) returns 0.5. The
    // result is a copy, so callers hold nothing inside the map once the lock is released.
    auto* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(key, std::string(defaultValue));
}
float PrefsStore::GetFloat(std::string_view key, float defaultValue) const { return Read(key, defaultValue); }
int PrefsStore::GetInt(std::string_view key, int defaultValue) const { return Read(key, defaultValue); }

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_values.find(key) != m_values.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
    // Queued even when the key was absent, so each delete takes a ticket. The empty value is not
    // used for this op.
    Queue(Op::kDelete, key, {});
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    m_values.clear();
    Queue(Op::kDeleteAll, {}, {});
}

}  // namespace engine

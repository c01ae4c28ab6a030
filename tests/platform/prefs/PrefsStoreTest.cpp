#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder and the path of a store file in it. The file is not created here,
// so the first Open starts from nothing.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karuvel-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and the real folder name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_file = m_dir / std::string(engine::PrefsStore::kFileName);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, so cleanup can't turn a
        // finished test into an exception.
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    fs::path m_file;
};

// Keys are data: quotes, SQL text, path separators, unicode and the empty key are all plain keys.
const std::vector<std::string> kAwkwardKeys = {
    "sesionIniciada",
    "userPassword:",
    "ultimasJugadas4.523.111-2",
    "it's \"quoted\"",
    "x'); DROP TABLE prefs; --",
    "../../etc/passwd",
    "ruletaJugadaProgreso Ñandutí 🎰",
    "",
};

TEST_F(PrefsStoreTest, ValuesOfEveryKindSurviveReopenUnderAnyKey) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(m_file));
        for (size_t i = 0; i < kAwkwardKeys.size(); ++i) store.SetString(kAwkwardKeys[i], fmt::format("v{} ñ'\"", i));
        store.SetFloat("volumen", -60.25f);
        store.SetInt("contador", -7);
        store.SetString("vacio", "");
        store.SetString("sesionIniciada", "replaced");  // a later set replaces the value
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(m_file));
    EXPECT_EQ(store.GetString("sesionIniciada"), "replaced");
    for (size_t i = 1; i < kAwkwardKeys.size(); ++i)
        EXPECT_EQ(store.GetString(kAwkwardKeys[i]), fmt::format("v{} ñ'\"", i)) << kAwkwardKeys[i];
    EXPECT_EQ(store.GetFloat("volumen"), -60.25f);
    EXPECT_EQ(store.GetInt("contador"), -7);
    EXPECT_TRUE(store.HasKey("vacio"));
    EXPECT_EQ(store.GetString("vacio", "default"), "");

    // Absent keys and keys of another kind give the default.
    EXPECT_FALSE(store.HasKey("nunca"));
    EXPECT_EQ(store.GetString("nunca", "def"), "def");
    EXPECT_EQ(store.GetFloat("nunca", 1.5f), 1.5f);
    EXPECT_EQ(store.GetInt("nunca", 9), 9);
    EXPECT_EQ(store.GetString("contador", "def"), "def");
    EXPECT_EQ(store.GetInt("volumen", 3), 3);

    // No key ever became a file: the folder holds the database and its WAL companions only.
    for (auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().rfind(std::string(engine::PrefsStore::kFileName), 0), 0u)
            << entry.path();
}

TEST_F(PrefsStoreTest, ChildKilledRightAfterItsSetsAreAcknowledgedLosesNothing) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::PrefsStore store;
        if (!store.Open(m_file)) _exit(2);
        store.SetString("sesionIniciada", "4.523.111");
        store.SetFloat("volumen", 0.5f);
        store.SetInt("ultimasJugadas4.523.111", 12);
        store.SetString("it's \"quoted\" 🎰", "último");
        // As a request does: it looks at the last ticket until it is written, and then goes.
        const engine::PrefsStore::Ticket last = store.LastWrite();
        while (!store.Written(last)) usleep(100);
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(m_file));
    EXPECT_EQ(store.GetString("sesionIniciada"), "4.523.111");
    EXPECT_EQ(store.GetFloat("volumen"), 0.5f);
    EXPECT_EQ(store.GetInt("ultimasJugadas4.523.111"), 12);
    EXPECT_EQ(store.GetString("it's \"quoted\" 🎰"), "último");
}

// Another connection holds the database's write lock, as a slow or busy disk would hold a commit: a
// set returns at once and reads back from memory, but its ticket is acknowledged only once the row is
// written, and rows land in the order they were set.
TEST_F(PrefsStoreTest, ASetDoesNotWaitForTheDiskAndIsAcknowledgedOnlyOnceWritten) {
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(m_file));
    EXPECT_EQ(store.LastWrite(), 0u);
    EXPECT_TRUE(store.Written(0));
    store.SetString("antes", "1");
    store.Flush();
    EXPECT_TRUE(store.Written(store.LastWrite()));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("refMaqJuegoPrincipal", "101112202701040");
    const engine::PrefsStore::Ticket referencia = store.LastWrite();
    store.SetString("refMaqJuegoPrincipal", "");  // cleared again: the later value wins on disk too
    store.SetInt("contador", 7);
    const engine::PrefsStore::Ticket ultima = store.LastWrite();
    EXPECT_EQ(ultima, referencia + 2);
    EXPECT_EQ(store.GetString("refMaqJuegoPrincipal", "<absent>"), "");
    EXPECT_EQ(store.GetInt("contador"), 7);
    EXPECT_FALSE(store.Written(referencia));
    EXPECT_FALSE(store.Written(ultima));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store.Flush();
    EXPECT_TRUE(store.Written(ultima));
    engine::PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(m_file));
    EXPECT_EQ(reopened.GetString("refMaqJuegoPrincipal", "<absent>"), "");
    EXPECT_EQ(reopened.GetInt("contador"), 7);
    EXPECT_EQ(reopened.GetString("antes"), "1");
}

// What is still queued when the store closes (the app's clean end) is written first, twice over.
TEST_F(PrefsStoreTest, CloseWritesWhatIsStillQueued) {
    for (int vez = 0; vez < 2; ++vez) {
        {
            engine::PrefsStore store;
            ASSERT_TRUE(store.Open(m_file));
            for (int i = 0; i < 200; ++i) store.SetInt(fmt::format("k{}", i), i + vez);
            store.DeleteKey("k3");
        }
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(m_file));
        for (int i = 0; i < 200; ++i) {
            if (i == 3) continue;
            EXPECT_EQ(store.GetInt(fmt::format("k{}", i), -1), i + vez) << i;
        }
        EXPECT_FALSE(store.HasKey("k3"));
    }
}

// Deletes are checked twice, at once in the same store and again after a reopen, so removing a key
// only from memory would not pass.
TEST_F(PrefsStoreTest, DeletesAreDurable) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(m_file));
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.SetInt("c", 3);
        store.DeleteKey("a");
        store.DeleteKey("nunca");  // deleting an absent key is harmless
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(m_file));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetString("b"), "2");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(m_file));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(PrefsStoreTest, UnusableFileIsLoggedAndValuesStayInMemory) {
    engine::test::ExpectErrorLog("values are kept in memory only");
    engine::test::ExpectErrorLog("io: cannot create folder");
    // The data folder's place is taken by a plain file, so nothing can be created there.
    std::ofstream(m_dir / "blocked") << "x";
    std::vector<std::string> errors;
    auto previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
        engine::test::NoteLogLine(level, line);
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    engine::PrefsStore store;
    EXPECT_FALSE(store.Open(m_dir / "blocked" / "prefs.sqlite3"));
    store.SetString("k", "v");
    store.SetInt("n", 4);
    engine::SetLogSink(previous);

    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(errors.empty());
    // Nothing will ever be written, so nothing may wait for it (a request would never leave).
    EXPECT_EQ(store.LastWrite(), 2u);
    EXPECT_TRUE(store.Written(store.LastWrite()));
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_EQ(store.GetInt("n"), 4);
}

TEST_F(PrefsStoreTest, TheStoreAndItsJournalAreReadableByTheirOwnerOnly) {
    const mode_t previous = ::umask(0);  // nothing of the process's own mask helps
    fs::path file = m_dir / "nuevo" / std::string(engine::PrefsStore::kFileName);
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("userPassword:", "cifrado");
        // Checked while the store is still open, because SQLite normally removes the -wal and -shm
        // files when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path made = file.string() + suffix;
            ASSERT_TRUE(fs::exists(made)) << made;
            EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
                << made;
        }
    }
    ::umask(previous);
    // Open also created the missing folder nuevo, and even with a zero mask it must be open to its
    // owner alone.
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Changing data-dir must move PlayerPrefs to another file on its next use, without an explicit
// reopen. The path goes m_dir, other, then m_dir again, and a value set in one folder must not
// appear in the other.
TEST_F(PrefsStoreTest, PlayerPrefsFollowsTheDataFolderSetting) {
    auto& settings = engine::Settings::Get();
    const std::string previous = settings.GetString("data-dir");
    fs::path other = m_dir / "other";
    settings.Set("data-dir", m_dir.string());
    engine::PlayerPrefs::SetString("tokenFCM", "abc");
    engine::PlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(m_file));

    settings.Set("data-dir", other.string());  // a fresh folder holds nothing yet
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("tokenFCM"));
    engine::PlayerPrefs::SetInt("n", 1);

    settings.Set("data-dir", m_dir.string());  // back: read again from the file
    EXPECT_EQ(engine::PlayerPrefs::GetString("tokenFCM"), "abc");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("n"));
    // Closes the shared store while its folder still exists, since TearDown deletes that folder
    // and PlayerPrefs outlives this test.
    engine::PlayerPrefs::Store().Close();
    settings.Set("data-dir", previous);
}

// Closing writes what is queued and opens nothing: a test's end must not make a store in whatever
// folder "data-dir" points to then (the home folder, once a test has put its setting back).
TEST_F(PrefsStoreTest, ClosingThePlayersStoreOpensNoneWhereNoneIsOpen) {
    auto& settings = engine::Settings::Get();
    const std::string previous = settings.GetString("data-dir");
    const fs::path elsewhere = m_dir / "elsewhere";
    fs::create_directories(elsewhere);
    for (int round = 0; round < 2; ++round) {
        settings.Set("data-dir", m_dir.string());
        engine::PlayerPrefs::SetInt("vuelta", round);
        settings.Set("data-dir", elsewhere.string());
        engine::PlayerPrefs::Close();
        EXPECT_FALSE(fs::exists(elsewhere / std::string(engine::PrefsStore::kFileName))) << "round " << round;
        engine::PlayerPrefs::Close();  // twice: nothing is open any more

        settings.Set("data-dir", m_dir.string());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("vuelta", -1), round) << "written when closed, read again";
        engine::PlayerPrefs::Close();
    }
    settings.Set("data-dir", previous);
}

}  // namespace

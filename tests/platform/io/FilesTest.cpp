/*
 * Exercises the file helpers against a real temporary folder: locating the data folder, atomic
 * writes, reads, deletes, listing by age, and turning arbitrary names into single path parts. Each
 * fixture test gets its own folder, which is removed afterwards together with any settings
 * override. Several tests count the folder's entries after a write, so a leftover temporary file
 * fails them even when the content is right.
 */
#include "platform/engine/Settings.h"
#include "platform/io/Files.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karuvel-io-XXXXXX").string();
        // mkdtemp fills in the X characters in place through data(), so `pattern` holds the real
        // folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        // Settings outlive the test, so a data-dir pointing into the folder about to be removed
        // must not stay behind.
        engine::Settings::Get().Reset();
        fs::remove_all(m_root);
    }
    fs::path m_root;
};

TEST_F(FilesTest, DataDirIsCreatedOnDemandForItsOwnerOnly) {
    fs::path folder = m_root / "deep" / "data";
    engine::Settings::Get().Set("data-dir", folder.string());
    // With an empty mask the system strips no permission bits, so owner-only access can come only
    // from the modes DataDir itself asks for.
    const mode_t previous = ::umask(0);  // nothing of the process's own mask helps
    EXPECT_EQ(engine::io::DataDir(), folder);
    ::umask(previous);
    EXPECT_TRUE(fs::is_directory(folder));
    // Both levels were missing, and the intermediate folder must be as closed as the last one.
    for (const fs::path& made : {folder.parent_path(), folder})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    fs::path file = m_root / "state.json";
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, std::string_view("first version, longer")));
    // Shorter than the first text, so overwriting in place without truncation would leave a
    // visible tail.
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, std::string_view("second")));
    EXPECT_EQ(engine::io::ReadTextFile(file), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1);

    // Zero bytes inside and at the end show that the content is not handled as a C string.
    std::vector<std::uint8_t> binary{0, 1, 0xff, 0};
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, binary));
    EXPECT_EQ(engine::io::ReadFile(file), binary);
}

TEST_F(FilesTest, FailedWriteKeepsOldContentAndReportsIt) {
    engine::test::ExpectErrorLog("io: cannot write");
    fs::path file = m_root / "kept.txt";
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, std::string_view("old")));
    // The parent folder does not exist, and a write is expected to fail instead of creating it.
    EXPECT_FALSE(engine::io::WriteFileAtomic(m_root / "missing-folder" / "x.txt", std::string_view("new")));
    fs::create_directory(m_root / "a-folder");
    EXPECT_FALSE(engine::io::WriteFileAtomic(m_root / "a-folder", std::string_view("new")));  // rename over a folder
    EXPECT_EQ(engine::io::ReadTextFile(file), "old");
    // Just kept.txt and a-folder: neither failed write left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, ReadAndDeleteOfMissingFiles) {
    // A missing file reads as no value, unlike an empty file, which reads as "". Deleting a
    // missing file counts as success, since the file is gone either way.
    EXPECT_FALSE(engine::io::ReadFile(m_root / "nothing"));
    EXPECT_TRUE(engine::io::DeleteFile(m_root / "nothing"));
    fs::path file = m_root / "f";
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, std::string_view("")));
    EXPECT_EQ(engine::io::ReadTextFile(file), "");
    EXPECT_TRUE(engine::io::DeleteFile(file));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(FilesTest, ListsFilesOldestFirstAndSkipsFolders) {
    // Names in the opposite order of creation, so a listing by name would fail.
    for (const char* name : {"c", "b", "a"}) {
        ASSERT_TRUE(engine::io::WriteFileAtomic(m_root / name, std::string_view(name)));
        // Spaces the files out so that their timestamps differ and the order is well defined.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fs::create_directory(m_root / "0-folder");
    auto files = engine::io::ListByCreation(m_root);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "c");
    EXPECT_EQ(files[1].filename(), "b");
    EXPECT_EQ(files[2].filename(), "a");
    EXPECT_TRUE(engine::io::ListByCreation(m_root / "missing").empty());
}

TEST(SafePathPart, NamesCannotLeaveTheirFolderAndDifferentNamesStayApart) {
    struct Case {
        std::string_view name;
        const char* safe;
    };
    // Separators, control characters and % become % plus two upper-case hex digits. Dots are
    // escaped only when the whole name is "." or "..". Escaping % itself keeps "%2E" (now "%252E")
    // apart from ".", and leaves a lone "%" free to stand for the empty name.
    const Case cases[] = {
        {"photo.jpg", "photo.jpg"},
        {"4.523.111", "4.523.111"},
        {"año-ñu 1", "año-ñu 1"},
        {"a_b", "a_b"},
        {"...", "..."},
        {".hidden", ".hidden"},
        {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"", "%"},
        {"_", "_"},
        {"__", "__"},
        {"a/b", "a%2Fb"},
        {"/abs", "%2Fabs"},
        {"a\\..\\b", "a%5C..%5Cb"},
        {std::string_view("a\0b", 3), "a%00b"},
        {"line\nbreak\t\x7f", "line%0Abreak%09%7F"},
        {"50%", "50%25"},
        {"%2E", "%252E"},
        {"%", "%25"},
    };
    std::set<std::string> parts;
    for (const auto& c : cases) {
        std::string safe = engine::io::SafePathPart(c.name);
        EXPECT_EQ(safe, c.safe);
        fs::path joined = fs::path("/data") / safe;
        // Holds only if the result is one path component: a surviving slash would change the
        // parent.
        EXPECT_EQ(joined.parent_path(), "/data") << safe;
        // insert reports false for a part already present, so two names mapping to the same part
        // would fail here.
        EXPECT_TRUE(parts.insert(safe).second) << "shared by two names: " << safe;
    }
}

}  // namespace

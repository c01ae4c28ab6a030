#include "platform/device/DeviceCode.h"
#include "platform/engine/Settings.h"
#include "platform/io/Files.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace engine::device {
namespace {

class DeviceCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("karuvel-device-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        Settings::Get().Reset();
        // The folder is only named here, not created, so the first test also covers a missing data
        // folder.
        Settings::Get().Set("data-dir", m_dir.string());
    }
    void TearDown() override {
        Settings::Get().Reset();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(DeviceCodeTest, MadeOnceAndKeptAcrossRuns) {
    auto first = DeviceCode::Read();
    ASSERT_TRUE(first);
    EXPECT_TRUE(DeviceCode::IsWellFormed(*first)) << *first;
    // A second start of the program reads the same code back from the data folder.
    EXPECT_EQ(DeviceCode::Read(), first);
    EXPECT_EQ(io::ReadTextFile(m_dir / DeviceCode::kFileName), first);
    // Another data folder is another device.
    Settings::Get().Set("data-dir", (m_dir / "other").string());
    auto other = DeviceCode::Read();
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *first);
}

TEST_F(DeviceCodeTest, DamagedFileIsReplaced) {
    ASSERT_TRUE(io::EnsureFolder(m_dir));
    ASSERT_TRUE(io::WriteFileAtomic(m_dir / DeviceCode::kFileName, std::string_view("not a code")));
    auto code = DeviceCode::Read();
    ASSERT_TRUE(code);
    EXPECT_TRUE(DeviceCode::IsWellFormed(*code));
    // The replacement must have been saved, or this read would make yet another code.
    EXPECT_EQ(DeviceCode::Read(), code);
}

TEST_F(DeviceCodeTest, SettingsGiveOrRemoveTheCode) {
    Settings::Get().Set("device-code", "abc123");
    EXPECT_EQ(DeviceCode::Read(), "abc123");
    // The switch wins even though "device-code" is still set.
    Settings::Get().Set("no-device-code", "true");
    EXPECT_FALSE(DeviceCode::Read());
    // Neither setting may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir / DeviceCode::kFileName));
}

TEST_F(DeviceCodeTest, NoCodeWhenItCannotBeKept) {
    engine::test::ExpectErrorLog("io: cannot create folder");
    engine::test::ExpectErrorLog("device code: cannot keep it");
    ASSERT_TRUE(io::EnsureFolder(m_dir));
    ASSERT_TRUE(io::WriteFileAtomic(m_dir / "file", std::string_view("x")));
    Settings::Get().Set("data-dir", (m_dir / "file" / "below").string());  // a folder under a file
    EXPECT_FALSE(DeviceCode::Read());
}

}  // namespace
}  // namespace engine::device

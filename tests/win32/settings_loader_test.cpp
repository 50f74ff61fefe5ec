// Loading the settings file through the real Windows file calls, in a folder of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kelvray/platform/settings_loader.h"

namespace kelvray {
namespace {

// A fresh empty folder made the current directory, as the program finds its settings file there.
class SettingsLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
        folder_ = std::string(temp) + "kelvray-settings-" + std::to_string(GetCurrentProcessId()) +
                  "-" + std::to_string(GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << GetLastError();
        char current[MAX_PATH];
        ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, current), 0u);
        previous_ = current;
        ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    }

    void TearDown() override {
        SetCurrentDirectoryA(previous_.c_str());
        DeleteFileA((folder_ + "\\" + kSettingsFileName).c_str());
        RemoveDirectoryA((folder_ + "\\folder.txt").c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    static void WriteSettingsFile(const std::string& bytes) {
        const HANDLE file = CreateFileA(kSettingsFileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
        DWORD written = 0;
        const BOOL ok =
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_TRUE(ok);
        ASSERT_EQ(written, bytes.size());
    }

    // The failure of a load that must fail, or a code of 0 and an empty message if it loaded.
    static EInOutError LoadFailure(const char* fileName) {
        try {
            LoadSettingsFile(fileName, LocalDateTime{});
        } catch (const EInOutError& e) {
            return e;
        }
        ADD_FAILURE() << fileName << " loaded";
        return EInOutError(0);
    }

    std::string folder_;
    std::string previous_;
};

TEST_F(SettingsLoaderTest, ReadsTheFileAndClosesIt) {
    WriteSettingsFile("D:\\Backup\\\r\nC:\\Work\r\n12:30 \r\n18:00\n23:00\r\n\r\nline 7\r\n");
    LocalDateTime today;
    today.year = 2024;
    today.month = 3;
    today.day = 5;

    const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName, today);

    EXPECT_EQ(loaded.values.CfgDestBase, "D:\\Backup\\");
    EXPECT_EQ(loaded.values.CfgSource, "C:\\Work");
    EXPECT_EQ(loaded.values.CfgBackupTime, "12:30 ");
    EXPECT_EQ(loaded.values.CfgShutdownTime, "18:00");
    EXPECT_EQ(loaded.values.CfgNoShutdownAfter, "23:00");
    EXPECT_EQ(loaded.values.CfgExitTime, "");
    EXPECT_EQ(loaded.dateStamp, "20240305");
    EXPECT_EQ(loaded.closeError, 0);
    // Only a closed file can be opened with no sharing at all.
    const HANDLE exclusive = CreateFileA(kSettingsFileName, GENERIC_READ | GENERIC_WRITE, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE) << GetLastError();
    if (exclusive != INVALID_HANDLE_VALUE) CloseHandle(exclusive);
}

TEST_F(SettingsLoaderTest, EmptyFileGivesEmptyValues) {
    WriteSettingsFile("");
    const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName, LocalDateTime{});
    EXPECT_EQ(loaded.values.CfgDestBase, "");
    EXPECT_EQ(loaded.values.CfgExitTime, "");
    EXPECT_EQ(loaded.dateStamp, "19700101");
}

TEST_F(SettingsLoaderTest, OpeningFailuresCarryTheSystemCode) {
    // A folder standing where the file should be cannot be opened as a file.
    ASSERT_TRUE(CreateDirectoryA("folder.txt", nullptr));
    const struct {
        const char* fileName;
        int code;
        const char* message;
    } cases[] = {
        {kSettingsFileName, 2, "File not found"},
        {"nosuchdir\\dbackcfg.txt", 3, "Invalid filename"},
        {"folder.txt", 5, "File access denied"},
    };
    for (const auto& c : cases) {
        const EInOutError failure = LoadFailure(c.fileName);
        EXPECT_EQ(failure.Code(), c.code) << c.fileName;
        EXPECT_STREQ(failure.what(), c.message) << c.fileName;
    }
}

// What another program's open handle allows: reading beside a reader that shares reading, and
// nothing beside a writer or beside a reader that shares nothing.
TEST_F(SettingsLoaderTest, SharingWithAnotherOpenHandle) {
    const struct {
        const char* name;
        DWORD access;
        DWORD share;
        int expectedCode;  // 0: the load succeeds
    } cases[] = {
        {"writer sharing read and write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 32},
        {"reader sharing read", GENERIC_READ, FILE_SHARE_READ, 0},
        {"reader sharing nothing", GENERIC_READ, 0, 32},
    };
    WriteSettingsFile("D:\\Backup\\\r\nC:\\Work\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HANDLE other = CreateFileA(kSettingsFileName, c.access, c.share, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
        try {
            const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName, LocalDateTime{});
            EXPECT_EQ(c.expectedCode, 0) << "loaded although another handle forbids it";
            EXPECT_EQ(loaded.values.CfgSource, "C:\\Work");
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code(), c.expectedCode);
            EXPECT_STREQ(e.what(), "I/O error 32");
        }
        CloseHandle(other);
    }
}

}  // namespace
}  // namespace kelvray

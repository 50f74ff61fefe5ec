// Loading the settings file through the real Windows file calls, in a folder of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kelvray/platform/code_page.h"
#include "kelvray/platform/settings_loader.h"
#include "test_folders.h"

namespace kelvray {
namespace {

// A fresh empty folder made the current directory, as the program finds its settings file there.
class SettingsLoaderTest : public ::testing::Test {
  protected:
    test::TemporaryCurrentFolder folder_{"kelvray-settings-"};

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
    static InOutError LoadFailure(const char* fileName) {
        try {
            LoadSettingsFile(fileName);
        } catch (const InOutError& e) {
            return e;
        }
        ADD_FAILURE() << fileName << " loaded";
        return InOutError(0);
    }
};

TEST_F(SettingsLoaderTest, ReadsTheFileAndClosesIt) {
    WriteSettingsFile("D:\\Backup\\\r\nC:\\Work\r\n12:30 \r\n18:00\n23:00\r\n\r\nline 7\r\n");

    const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName);

    EXPECT_EQ(loaded.values.destinationBase, "D:\\Backup\\");
    EXPECT_EQ(loaded.values.source, "C:\\Work");
    EXPECT_EQ(loaded.values.backupTime, "12:30 ");
    EXPECT_EQ(loaded.values.shutdownTime, "18:00");
    EXPECT_EQ(loaded.values.notShutdownAfter, "23:00");
    EXPECT_EQ(loaded.values.exitTime, "");
    EXPECT_EQ(loaded.closeError, 0);
    // Only a closed file can be opened with no sharing at all.
    const HANDLE exclusive = CreateFileA(kSettingsFileName, GENERIC_READ | GENERIC_WRITE, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE) << GetLastError();
    if (exclusive != INVALID_HANDLE_VALUE) CloseHandle(exclusive);
}

TEST_F(SettingsLoaderTest, EmptyFileGivesEmptyValues) {
    WriteSettingsFile("");
    const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName);
    EXPECT_EQ(loaded.values.destinationBase, "");
    EXPECT_EQ(loaded.values.exitTime, "");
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
        const InOutError failure = LoadFailure(c.fileName);
        EXPECT_EQ(failure.Code(), c.code) << c.fileName;
        EXPECT_STREQ(failure.what(), c.message) << c.fileName;
    }
}

// What another program's open handle allows: reading beside a reader that shares reading, and
// nothing beside a writer or beside a reader that shares nothing.
// The settings file's path as the record of the start names it: the current directory's, in
// full, whether the file is there or not; a name too long for a path is given as it is.
TEST_F(SettingsLoaderTest, PathIsTheFileInTheCurrentDirectoryInFull) {
    EXPECT_EQ(WindowsSettingsSource().Path(), folder_.Path() + "\\dbackcfg.txt");
    WriteSettingsFile("");
    EXPECT_EQ(SettingsFilePath(kSettingsFileName), folder_.Path() + "\\dbackcfg.txt");
    const std::string longName(MAX_PATH, 'n');
    EXPECT_EQ(SettingsFilePath(longName.c_str()), longName);
}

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
            const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName);
            EXPECT_EQ(c.expectedCode, 0) << "loaded although another handle forbids it";
            EXPECT_EQ(loaded.values.source, "C:\\Work");
        } catch (const InOutError& e) {
            EXPECT_EQ(e.Code(), c.expectedCode);
            EXPECT_STREQ(e.what(), "I/O error 32");
        }
        CloseHandle(other);
    }
}

// The system's conversion under explicit code pages, whatever the test machine's own one.
TEST(CodePageConversion, ConvertsWhatTheCodePageHoldsAndNothingElse) {
    const struct {
        const char* name;
        UINT codePage;
        std::string utf8;
        std::optional<std::string> converted;
    } cases[] = {
        {"o with umlaut in 1252", 1252, "C:\\Users\\J\xC3\xB6rg", "C:\\Users\\J\xF6rg"},
        {"euro sign in 1252", 1252, "\xE2\x82\xAC", "\x80"},
        {"Cyrillic in 1252", 1252, "\xD0\x96", std::nullopt},
        {"A with macron has only a look-alike in 1252", 1252, "\xC4\x80", std::nullopt},
        {"Cyrillic in 1251", 1251, "\xD0\x96", "\xC6"},
        {"Japanese in 932", 932, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
        {"Japanese in 1252", 1252, "\xE6\x97\xA5", std::nullopt},
        {"UTF-8 code page keeps the text", CP_UTF8, "\xD0\x96\xE6\x97\xA5", "\xD0\x96\xE6\x97\xA5"},
        {"malformed UTF-8", 1252, "J\xF6rg", std::nullopt},
        {"empty", 1252, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCodePage(c.utf8, c.codePage), c.converted) << c.name;
    }
}

// The file as Notepad saves it, under code page 1252 (Wine's under an English or C locale).
class Utf8SettingsLoaderTest : public SettingsLoaderTest {
  protected:
    void SetUp() override {
        if (GetACP() != 1252) GTEST_SKIP() << "the system's code page is " << GetACP();
        SettingsLoaderTest::SetUp();
    }
};

TEST_F(Utf8SettingsLoaderTest, Utf8FileWithAMarkIsReadInTheCodePage) {
    const struct {
        const char* name;
        std::string bytes;
        const char* destination;
        const char* source;
    } cases[] = {
        {"UTF-8 with a mark",
         "\xEF\xBB\xBF"
         "D:\\Sicherung\\\r\nC:\\Users\\J\xC3\xB6rg\r\nMANUAL\r\n",
         "D:\\Sicherung\\", "C:\\Users\\J\xF6rg"},
        {"UTF-8 without a mark", "D:\\B\\\r\nC:\\Users\\J\xC3\xB6rg\r\n", "D:\\B\\",
         "C:\\Users\\J\xF6rg"},
        {"code page 1252, byte for byte", "D:\\B\\\r\nC:\\Users\\J\xF6rg\r\n", "D:\\B\\",
         "C:\\Users\\J\xF6rg"},
        {"a mark and code page 1252: the mark dropped, the rest byte for byte",
         "\xEF\xBB\xBF"
         "D:\\B\\\r\nC:\\Users\\J\xF6rg\r\n",
         "D:\\B\\", "C:\\Users\\J\xF6rg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(c.bytes);
        const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName);
        EXPECT_EQ(loaded.values.destinationBase, c.destination);
        EXPECT_EQ(loaded.values.source, c.source);
    }
}

// Notepad's "Unicode" and PowerShell 5's Out-File: UTF-16 LE with its mark; and UTF-16 BE.
TEST_F(Utf8SettingsLoaderTest, Utf16FileIsReadInTheCodePage) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-16 LE", std::string("\xFF\xFE"
                                  "D\0:\0\\\0\r\0\n\0J\0\xF6\0r\0g\0\r\0\n\0",
                                  22)},
        {"UTF-16 BE", std::string("\xFE\xFF\0D\0:\0\\\0\n\0J\0\xF6\0r\0g", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(c.bytes);
        const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName);
        EXPECT_EQ(loaded.values.destinationBase, "D:\\");
        EXPECT_EQ(loaded.values.source, "J\xF6rg");
        EXPECT_EQ(loaded.values.backupTime, "");
    }
}

TEST_F(Utf8SettingsLoaderTest, Utf16FailuresAreReportedAndCloseTheFile) {
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"Cyrillic in UTF-16 LE",
         std::string("\xFF\xFE"
                     "a\0\n\0\x16\x04",
                     8),
         "Line 2 of dbackcfg.txt holds a character outside the system's code page"},
        {"odd byte count",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "dbackcfg.txt starts with the UTF-16 LE byte-order mark but holds an odd number of "
         "bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(c.bytes);
        try {
            LoadSettingsFile(kSettingsFileName);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        const HANDLE exclusive =
            CreateFileA(kSettingsFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(exclusive, INVALID_HANDLE_VALUE) << "the file was left open: " << GetLastError();
        if (exclusive != INVALID_HANDLE_VALUE) CloseHandle(exclusive);
    }
}

TEST_F(Utf8SettingsLoaderTest, CharacterOutsideTheCodePageFailsNamingItsLineAndClosesTheFile) {
    WriteSettingsFile(
        "\xEF\xBB\xBF"
        "D:\\B\\\r\nC:\\Users\\J\xC3\xB6rg\r\nMANUAL\r\nNO SHUTDOWN\r\n"
        "23:00\r\n\xD0\x96\r\n");
    try {
        LoadSettingsFile(kSettingsFileName);
        ADD_FAILURE() << "loaded";
    } catch (const SettingsCharacterError& e) {
        EXPECT_EQ(e.Line(), 6);
        EXPECT_STREQ(e.what(),
                     "Line 6 of dbackcfg.txt holds a character outside the system's code page");
    }
    const HANDLE exclusive = CreateFileA(kSettingsFileName, GENERIC_READ | GENERIC_WRITE, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE) << "the file was left open: " << GetLastError();
    if (exclusive != INVALID_HANDLE_VALUE) CloseHandle(exclusive);
}

}  // namespace
}  // namespace kelvray

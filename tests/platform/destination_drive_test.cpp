// The destination's drive, folders and files as Windows answers for them: every answer of
// GetDriveTypeA, of the token's elevation type and of the user's network key read through the
// calls' seam; the failure report's word on a missing drive and on the room left, and the folder
// and files it asks for, over scripted calls; and the real calls: the system drive is there and
// has room, a letter that no drive uses is not there, is not mapped and has none, and a folder's
// files are found with their sizes and times.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kelvray/destination_on_disk.h"
#include "kelvray/platform/destination_drive.h"
#include "row_names.h"
#include "test_folders.h"

namespace kelvray {
namespace {

using test::operator<<;

constexpr std::uint64_t kMb = 1024 * 1024;
constexpr std::uint64_t kGb = 1024 * kMb;

WIN32_FILE_ATTRIBUTE_DATA FileData(DWORD attributes, std::uint64_t bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    data.dwFileAttributes = attributes;
    data.nFileSizeHigh = static_cast<DWORD>(bytes >> 32);
    data.nFileSizeLow = static_cast<DWORD>(bytes);
    data.ftLastWriteTime = {0x12345678, 0x01DB0000};
    return data;
}

WIN32_FIND_DATAA Found(const char* name, std::uint64_t bytes,
                       DWORD attributes = FILE_ATTRIBUTE_ARCHIVE) {
    WIN32_FIND_DATAA entry{};
    entry.dwFileAttributes = attributes;
    entry.nFileSizeHigh = static_cast<DWORD>(bytes >> 32);
    entry.nFileSizeLow = static_cast<DWORD>(bytes);
    lstrcpynA(entry.cFileName, name, MAX_PATH);
    return entry;
}

// Answers as the test sets them: a drive of one type, free space by folder, keys of the user's
// hive, files and folders by path and what a search pattern finds. Each call is kept as a line
// ("type Q:\", "free D:\b\", "key Network\Q", "attributes D:\b\", "find D:\b\day*").
class ScriptedDriveCalls final : public DriveCalls {
  public:
    UINT driveType = DRIVE_FIXED;
    std::map<std::string, std::uint64_t> freeBytes;
    std::optional<TOKEN_ELEVATION_TYPE> elevationType;
    std::map<std::string, LONG> userKeys;  // any other key: ERROR_FILE_NOT_FOUND
    std::map<std::string, WIN32_FILE_ATTRIBUTE_DATA> attributes;
    std::optional<SYSTEMTIME> localTime;
    std::map<std::string, std::vector<WIN32_FIND_DATAA>> finds;
    mutable std::vector<std::string> calls;

    UINT DriveType(const char* root) const override {
        calls.push_back(std::string("type ") + root);
        return driveType;
    }
    std::optional<std::uint64_t> FreeBytesAvailable(const char* folder) const override {
        calls.push_back(std::string("free ") + folder);
        const auto answer = freeBytes.find(folder);
        if (answer == freeBytes.end()) return std::nullopt;
        return answer->second;
    }
    std::optional<TOKEN_ELEVATION_TYPE> ElevationType() const override { return elevationType; }
    LONG OpenCurrentUserKey(const char* subkey) const override {
        calls.push_back(std::string("key ") + subkey);
        const auto answer = userKeys.find(subkey);
        return answer == userKeys.end() ? ERROR_FILE_NOT_FOUND : answer->second;
    }
    std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileAttributes(const char* path) const override {
        calls.push_back(std::string("attributes ") + path);
        const auto answer = attributes.find(path);
        if (answer == attributes.end()) return std::nullopt;
        return answer->second;
    }
    std::optional<SYSTEMTIME> LocalTimeOf(const FILETIME&) const override { return localTime; }
    std::vector<WIN32_FIND_DATAA> FindFiles(const char* pattern) const override {
        calls.push_back(std::string("find ") + pattern);
        const auto answer = finds.find(pattern);
        return answer == finds.end() ? std::vector<WIN32_FIND_DATAA>{} : answer->second;
    }
};

struct DriveTypeCase {
    const char* name;
    UINT type;
    bool missing;
};

// Only a root that no volume answers for is missing; a drive that is there but not a fixed disk
// (a USB stick, a mapped share, a disc) is there, and so is one whose type Windows cannot tell.
const DriveTypeCase kDriveTypes[] = {
    {"Unknown", DRIVE_UNKNOWN, false},     {"NoRootDir", DRIVE_NO_ROOT_DIR, true},
    {"Removable", DRIVE_REMOVABLE, false}, {"Fixed", DRIVE_FIXED, false},
    {"Remote", DRIVE_REMOTE, false},       {"CdRom", DRIVE_CDROM, false},
    {"RamDisk", DRIVE_RAMDISK, false},
};

class DriveTypeTest : public ::testing::TestWithParam<DriveTypeCase> {};

TEST_P(DriveTypeTest, OnlyNoRootDirMeansTheDriveIsNotThere) {
    ScriptedDriveCalls calls;
    calls.driveType = GetParam().type;
    const WindowsDestinationDrives drives(calls);
    EXPECT_EQ(drives.RootMissing('Q'), GetParam().missing);
    EXPECT_EQ(calls.calls, std::vector<std::string>{"type Q:\\"});
}

INSTANTIATE_TEST_SUITE_P(Answers, DriveTypeTest, ::testing::ValuesIn(kDriveTypes), test::RowName{});

// Only the elevated half of a split token misses the user's mapped drives: an administrator with
// UAC off, the built-in Administrator and a standard user have no split token (Default).
TEST(WindowsDestinationDrives, ElevatedOnlyForTheFullHalfOfASplitToken) {
    struct Case {
        std::optional<TOKEN_ELEVATION_TYPE> type;
        bool elevated;
    };
    const Case cases[] = {
        {TokenElevationTypeDefault, false},
        {TokenElevationTypeFull, true},
        {TokenElevationTypeLimited, false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        ScriptedDriveCalls calls;
        calls.elevationType = c.type;
        EXPECT_EQ(WindowsDestinationDrives(calls).Elevated(), c.elevated)
            << (c.type ? static_cast<int>(*c.type) : -1);
    }
}

// The split-token question as Windows answers it: the token's elevation type, read here apart
// from the program's call.
TEST(WindowsDriveCalls, ElevationTypeIsTheTokensAsWindowsAnswersIt) {
    HANDLE rawToken = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken));
    TOKEN_ELEVATION_TYPE type{};
    DWORD length = 0;
    const BOOL answered =
        GetTokenInformation(rawToken, TokenElevationType, &type, sizeof type, &length);
    CloseHandle(rawToken);
    ASSERT_TRUE(answered);
    EXPECT_EQ(WindowsDriveCalls().ElevationType(), std::optional<TOKEN_ELEVATION_TYPE>(type));
}

// A key that is there is a mapping, also where it may not be read.
TEST(WindowsDestinationDrives, MappedWhereTheUsersNetworkKeyOfTheLetterIsThere) {
    struct Case {
        LONG answer;
        bool mapped;
    };
    const Case cases[] = {
        {ERROR_SUCCESS, true},
        {ERROR_ACCESS_DENIED, true},
        {ERROR_FILE_NOT_FOUND, false},
        {ERROR_INVALID_PARAMETER, false},
    };
    for (const Case& c : cases) {
        ScriptedDriveCalls calls;
        calls.userKeys["Network\\Q"] = c.answer;
        EXPECT_EQ(WindowsDestinationDrives(calls).MappedByUser('Q'), c.mapped) << c.answer;
        EXPECT_EQ(calls.calls, std::vector<std::string>{"key Network\\Q"});
    }
}

TEST(WindowsDestinationDrives, FreeBytesAreAskedOfTheFolderAsGiven) {
    ScriptedDriveCalls calls;
    calls.freeBytes["\\\\server\\share\\Backup\\"] = 212 * kMb;
    const WindowsDestinationDrives drives(calls);
    EXPECT_EQ(drives.FreeBytes("\\\\server\\share\\Backup\\"), 212 * kMb);
    EXPECT_EQ(drives.FreeBytes("D:\\"), std::nullopt);
    EXPECT_EQ(calls.calls,
              (std::vector<std::string>{"free \\\\server\\share\\Backup\\", "free D:\\"}));
}

// A file is one that GetFileAttributesExA describes without FILE_ATTRIBUTE_DIRECTORY, with its
// 64-bit size and its local time; a folder is one with it.
TEST(WindowsDestinationDrives, FileAndFolderAreToldApartBySizeAndTime) {
    ScriptedDriveCalls calls;
    calls.attributes["D:\\b\\day.zip"] =
        FileData(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 5 * kGb + 7);
    calls.attributes["D:\\b\\"] = FileData(FILE_ATTRIBUTE_DIRECTORY, 0);
    calls.localTime = SYSTEMTIME{2026, 12, 2, 15, 17, 31, 2, 250};
    const WindowsDestinationDrives drives(calls);

    const std::optional<FileFacts> file = drives.FileAt("D:\\b\\day.zip");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->bytes, 5 * kGb + 7);
    ASSERT_TRUE(file->lastWritten.has_value());
    const LocalDateTime& time = *file->lastWritten;
    EXPECT_EQ((std::vector<int>{time.year, time.month, time.day, time.hour, time.minute,
                                time.second, time.millisecond}),
              (std::vector<int>{2026, 12, 15, 17, 31, 2, 250}));
    EXPECT_FALSE(drives.FileAt("D:\\b\\").has_value());
    EXPECT_FALSE(drives.FileAt("D:\\b\\none.zip").has_value());
    EXPECT_TRUE(drives.FolderThere("D:\\b\\"));
    EXPECT_FALSE(drives.FolderThere("D:\\b\\day.zip"));
    EXPECT_FALSE(drives.FolderThere("D:\\c\\"));

    // A time that cannot be told leaves the file there without one.
    calls.localTime.reset();
    const std::optional<FileFacts> untimed = drives.FileAt("D:\\b\\day.zip");
    ASSERT_TRUE(untimed.has_value());
    EXPECT_FALSE(untimed->lastWritten.has_value());
}

TEST(WindowsDestinationDrives, FilesInAFolderAreFoundByTheirPrefixWithoutFolders) {
    ScriptedDriveCalls calls;
    calls.finds["D:\\b\\day*"] = {Found("day20261214.zip", 4 * kGb + 1),
                                  Found("day20261299", 0, FILE_ATTRIBUTE_DIRECTORY),
                                  Found("Day20261213.zip", 3)};
    const WindowsDestinationDrives drives(calls);
    const std::vector<FoundFile> files = drives.FilesIn("D:\\b\\", "day");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "day20261214.zip");
    EXPECT_EQ(files[0].bytes, 4 * kGb + 1);
    EXPECT_EQ(files[1].name, "Day20261213.zip");
    EXPECT_TRUE(drives.FilesIn("D:\\c\\", "").empty());
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"find D:\\b\\day*", "find D:\\c\\*"}));
}

const char* const kExitTwo = "The archiver 7z.exe ended with exit code 2: fatal error";

// The report's word on a failed backup, over scripted calls: the folder asked for its room, the
// last archive of the series found in it, and the calls made to get there.
struct FailureTextCase {
    const char* name;
    const char* destination;
    std::vector<std::string> folders;  // the folders there
    std::map<std::string, std::uint64_t> freeBytes;
    std::map<std::string, std::vector<WIN32_FIND_DATAA>> finds;
    std::string report;
    std::vector<std::string> calls;
};

const FailureTextCase kFailureTexts[] = {
    {"LastArchiveIsTheNewestStampBesideTheRoomLeft",
     "D:\\backup\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 3 * kGb + kGb / 4}, {"D:\\", 900 * kGb}},
     {{"D:\\backup\\day*",
       {Found("day20261213.zip", 5 * kGb), Found("day20261214.zip", 4 * kGb + kGb / 8),
        Found("day20261215.zip.tmp", 2 * kGb), Found("day20261212.zip", 6 * kGb),
        Found("day20261230.zip", 1, FILE_ATTRIBUTE_DIRECTORY), Found("daylight.zip", 1)}}},
     std::string(kExitTwo) +
         ". D:\\backup\\ has 3.2 GB free; the last archive, day20261214.zip, is 4.1 GB.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\", "find D:\\backup\\day*"}},
    // Two files of one day, with ".zip" and without (from a destination typed with and without
    // it): 7-Zip's own name, with ".zip", whichever Windows lists first.
    {"OfOneDayTheZipListedFirst",
     "D:\\backup\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 2 * kGb}},
     {{"D:\\backup\\day*",
       {Found("day20261214.zip", 3 * kGb), Found("day20261214", 5 * kGb),
        Found("day20261213.zip", 1 * kGb)}}},
     std::string(kExitTwo) +
         ". D:\\backup\\ has 2 GB free; the last archive, day20261214.zip, is 3 GB.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\", "find D:\\backup\\day*"}},
    {"OfOneDayTheZipListedLast",
     "D:\\backup\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 2 * kGb}},
     {{"D:\\backup\\day*",
       {Found("day20261213.zip", 1 * kGb), Found("day20261214", 5 * kGb),
        Found("DAY20261214.ZIP", 3 * kGb)}}},
     std::string(kExitTwo) +
         ". D:\\backup\\ has 2 GB free; the last archive, DAY20261214.ZIP, is 3 GB.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\", "find D:\\backup\\day*"}},
    // An archive of today that 7-Zip left from an earlier run is not an earlier one.
    {"TodaysOwnArchiveIsNoEarlierOne",
     "D:\\backup\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 212 * kMb}},
     {{"D:\\backup\\day*", {Found("day20261215.zip", 4 * kGb)}}},
     std::string(kExitTwo) + ". D:\\backup\\ has 212 MB free.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\", "find D:\\backup\\day*"}},
    {"NoEarlierArchive",
     "D:\\backup\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 512}},
     {},
     std::string(kExitTwo) + ". D:\\backup\\ has 512 bytes free.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\", "find D:\\backup\\day*"}},
    // A folder that 7-Zip has not made yet: the deepest one there answers, and holds no series.
    {"DeepestFolderThereAnswers",
     "d:\\backup\\daily\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 40 * kMb}, {"D:\\", 900 * kGb}},
     {},
     std::string(kExitTwo) + ". D:\\backup\\ has 40 MB free.",
     {"type D:\\", "attributes D:\\backup\\daily\\", "attributes D:\\backup\\",
      "free D:\\backup\\"}},
    {"RootAnswersWhereNoFolderIsThere",
     "D:\\backup\\day20261215",
     {},
     {{"D:\\", 1536 * kMb}},
     {},
     std::string(kExitTwo) + ". D:\\ has 1.5 GB free.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\"}},
    {"ArchiveInTheRoot",
     "E:\\20261215",
     {},
     {{"E:\\", 2 * kGb}},
     {{"E:\\*", {Found("20261214.zip", 3 * kGb), Found("notes.txt", 1)}}},
     std::string(kExitTwo) + ". E:\\ has 2 GB free; the last archive, 20261214.zip, is 3 GB.",
     {"type E:\\", "free E:\\", "find E:\\*"}},
    {"ShareFolder",
     "\\\\nas\\backup\\kelvray\\work-20261215",
     {"\\\\nas\\backup\\kelvray\\"},
     {{"\\\\nas\\backup\\kelvray\\", 10 * kGb}},
     {{"\\\\nas\\backup\\kelvray\\work-*", {Found("work-20261201.zip", 8 * kGb)}}},
     std::string(kExitTwo) +
         ". \\\\nas\\backup\\kelvray\\ has 10 GB free; the last archive, work-20261201.zip, is 8 "
         "GB.",
     {"attributes \\\\nas\\backup\\kelvray\\", "free \\\\nas\\backup\\kelvray\\",
      "find \\\\nas\\backup\\kelvray\\work-*"}},
    // A destination typed without a stamp has no series to look for.
    {"DestinationWithoutStamp",
     "D:\\backup\\full",
     {"D:\\backup\\"},
     {{"D:\\backup\\", 3 * kGb}},
     {},
     std::string(kExitTwo) + ". D:\\backup\\ has 3 GB free.",
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\"}},
    // The folder there that does not answer: not the root's room in its place.
    {"FolderDoesNotAnswer",
     "D:\\backup\\day20261215",
     {"D:\\backup\\"},
     {{"D:\\", 900 * kGb}},
     {},
     std::string(kExitTwo),
     {"type D:\\", "attributes D:\\backup\\", "free D:\\backup\\"}},
    {"RelativeDestination", "backup\\day20261215", {}, {}, {}, std::string(kExitTwo), {}},
};

class FailureTextTest : public ::testing::TestWithParam<FailureTextCase> {};

TEST_P(FailureTextTest, RoomOfTheDeepestFolderAndTheLastArchive) {
    const FailureTextCase& row = GetParam();
    ScriptedDriveCalls calls;
    for (const std::string& folder : row.folders)
        calls.attributes[folder] = FileData(FILE_ATTRIBUTE_DIRECTORY, 0);
    calls.freeBytes = row.freeBytes;
    calls.finds = row.finds;
    EXPECT_EQ(BackupFailureText(kExitTwo, row.destination, WindowsDestinationDrives(calls)),
              row.report);
    EXPECT_EQ(calls.calls, row.calls);
}

INSTANTIATE_TEST_SUITE_P(Destinations, FailureTextTest, ::testing::ValuesIn(kFailureTexts),
                         test::RowName{});

// The administrator's sentence only for a letter that the user mapped; another missing letter is
// a disk's, and its room is not asked.
TEST(BackupFailureText, MappedDriveSentenceOnlyForAMappedLetter) {
    const std::string notThere =
        std::string(kExitTwo) + ". The destination's drive Q: is not there.";
    const std::string diskQuestion =
        notThere + " Is its disk connected? Once it is, \"Backup now\" makes the backup.";
    const std::string administrator =
        notThere +
        " A program run as administrator does not see the drives that the user mapped; a "
        "\\\\server\\share\\ path usually works for both.";
    struct Case {
        std::optional<LONG> networkKey;  // HKCU\Network\Q's answer; nothing: not there
        TOKEN_ELEVATION_TYPE elevation;
        std::string report;
    };
    const Case cases[] = {
        {ERROR_SUCCESS, TokenElevationTypeFull, administrator},
        {std::nullopt, TokenElevationTypeFull, diskQuestion},
        {ERROR_SUCCESS, TokenElevationTypeDefault, notThere},
        {std::nullopt, TokenElevationTypeDefault, diskQuestion},
    };
    for (const Case& c : cases) {
        ScriptedDriveCalls calls;
        calls.driveType = DRIVE_NO_ROOT_DIR;
        calls.elevationType = c.elevation;
        calls.freeBytes["Q:\\"] = 0;
        if (c.networkKey) calls.userKeys["Network\\Q"] = *c.networkKey;
        EXPECT_EQ(
            BackupFailureText(kExitTwo, "q:\\backup\\day20261215", WindowsDestinationDrives(calls)),
            c.report);
        EXPECT_EQ(calls.calls, (std::vector<std::string>{"type Q:\\", "key Network\\Q"}));
    }
}

// A drive letter that no drive of this machine uses, or 0 where every letter is in use.
char UnusedDriveLetter() {
    const DWORD used = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'D'; --letter)
        if (!(used & (1u << (letter - 'A')))) return letter;
    return 0;
}

TEST(WindowsDestinationDrives, SystemDriveIsThereWithRoomAndAnUnusedLetterIsNot) {
    const WindowsDestinationDrives drives;
    char systemFolder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(systemFolder, MAX_PATH), 0u);
    EXPECT_FALSE(drives.RootMissing(systemFolder[0])) << systemFolder;
    const std::optional<std::uint64_t> systemFree =
        drives.FreeBytes(std::string{systemFolder[0], ':', '\\'});
    ASSERT_TRUE(systemFree.has_value()) << systemFolder;
    EXPECT_GT(*systemFree, 0u);

    const char unused = UnusedDriveLetter();
    ASSERT_NE(unused, 0) << "every drive letter is in use";
    EXPECT_TRUE(drives.RootMissing(unused)) << unused;
    EXPECT_FALSE(drives.MappedByUser(unused)) << unused;
    EXPECT_EQ(drives.FreeBytes(std::string{unused, ':', '\\'}), std::nullopt) << unused;
}

// A persistent mapping's key, made and removed by the test in its own prefix's user hive.
TEST(WindowsDestinationDrives, UsersNetworkKeyMakesTheLetterMapped) {
    const char unused = UnusedDriveLetter();
    ASSERT_NE(unused, 0) << "every drive letter is in use";
    const std::string subkey = std::string("Network\\") + unused;
    RegDeleteKeyA(HKEY_CURRENT_USER, subkey.c_str());  // left by a run that was cut short
    const WindowsDestinationDrives drives;
    EXPECT_FALSE(drives.MappedByUser(unused));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(drives.MappedByUser(unused));
    EXPECT_TRUE(drives.RootMissing(unused));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, subkey.c_str()), ERROR_SUCCESS);
}

// The run under a zone of its own (platform_tests_daylight_zone: Wine takes the zone from TZ) is
// one whose local time differs from universal time, in summer by its daylight saving too, so that
// a file's time read as universal time shows in RealFolderTest's hour.
TEST(TimeZoneOfTheRun, HasAnOffsetAndDaylightSavingWhereTheRunAsksForIt) {
    if (!std::getenv("KELVRAY_EXPECT_DAYLIGHT_ZONE"))
        GTEST_SKIP() << "only under a zone with daylight saving";
    TIME_ZONE_INFORMATION zone{};
    ASSERT_NE(GetTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID) << GetLastError();
    EXPECT_NE(zone.Bias, 0) << "no offset from universal time";
    EXPECT_NE(zone.DaylightBias, 0) << "no daylight saving";
    EXPECT_NE(zone.DaylightDate.wMonth, 0) << "no date on which daylight saving begins";
}

// A real folder with an archive of a known size and time, a folder named like an archive, and an
// unfinished file.
class RealFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = folderHolder_.Path() + "\\";
        WriteFile("day20261214.zip", 70000);
        WriteFile("day20261215.zip.tmp", 10);
        ASSERT_TRUE(CreateDirectoryA((folder_ + "day20261299").c_str(), nullptr));
    }
    void WriteFile(const char* name, DWORD bytes) {
        const HANDLE file = CreateFileA((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
        const std::vector<char> content(bytes, 'k');
        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(file, content.data(), bytes, &written, nullptr));
        // 2026-07-14 09:05:30 local time, in summer where the zone has daylight saving.
        const SYSTEMTIME local{2026, 7, 2, 14, 9, 5, 30, 0};
        SYSTEMTIME universal{};
        FILETIME time{};
        EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal));
        EXPECT_TRUE(SystemTimeToFileTime(&universal, &time));
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
        CloseHandle(file);
    }

    test::TemporaryCurrentFolder folderHolder_{"kelvray-destination-"};
    std::string folder_;
};

TEST_F(RealFolderTest, FileFactsListingAndRoomOfAFolder) {
    const WindowsDestinationDrives drives;
    const std::optional<FileFacts> archive = drives.FileAt(folder_ + "day20261214.zip");
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(archive->bytes, 70000u);
    ASSERT_TRUE(archive->lastWritten.has_value());
    const LocalDateTime& time = *archive->lastWritten;
    EXPECT_EQ(
        (std::vector<int>{time.year, time.month, time.day, time.hour, time.minute, time.second}),
        (std::vector<int>{2026, 7, 14, 9, 5, 30}));
    EXPECT_FALSE(drives.FileAt(folder_ + "day20261299").has_value());
    EXPECT_FALSE(drives.FileAt(folder_ + "day20261215.zip").has_value());
    EXPECT_TRUE(drives.FolderThere(folder_));
    EXPECT_TRUE(drives.FolderThere(folder_ + "day20261299"));
    EXPECT_FALSE(drives.FolderThere(folder_ + "day20261214.zip"));

    std::vector<std::string> names;
    for (const FoundFile& file : drives.FilesIn(folder_, "DAY")) names.push_back(file.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"day20261214.zip", "day20261215.zip.tmp"}));
    EXPECT_TRUE(drives.FilesIn(folder_ + "none\\", "day").empty());

    const std::optional<std::uint64_t> room = drives.FreeBytes(folder_);
    ASSERT_TRUE(room.has_value());
    EXPECT_GT(*room, 0u);
}

// The whole report over the real calls: the folder's own room, and the archive found in it.
TEST_F(RealFolderTest, FailureTextNamesTheLastArchiveOfTheRealFolder) {
    const std::string report =
        BackupFailureText(kExitTwo, folder_ + "day20261215", WindowsDestinationDrives());
    const std::string expectedStart = std::string(kExitTwo) + ". " + folder_ + " has ";
    EXPECT_EQ(report.rfind(expectedStart, 0), 0u) << report;
    const std::string expectedEnd = " free; the last archive, day20261214.zip, is 68 KB.";
    ASSERT_GE(report.size(), expectedEnd.size()) << report;
    EXPECT_EQ(report.substr(report.size() - expectedEnd.size()), expectedEnd) << report;
}

}  // namespace
}  // namespace kelvray

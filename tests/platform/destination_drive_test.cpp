// The destination's drive as Windows answers for it: every answer of GetDriveTypeA and of the
// token's elevation type read through the calls' seam, and the real calls: the system drive is
// there and has room, a letter that no drive uses is not there and has none.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kelvray/platform/destination_drive.h"

namespace kelvray {
namespace {

// Answers as the test sets them; each root asked for is kept.
class ScriptedDriveCalls final : public DriveCalls {
  public:
    UINT driveType = DRIVE_FIXED;
    std::optional<std::uint64_t> freeBytes;
    std::optional<TOKEN_ELEVATION_TYPE> elevationType;
    mutable std::vector<std::string> roots;

    UINT DriveType(const char* root) const override {
        roots.emplace_back(root);
        return driveType;
    }
    std::optional<std::uint64_t> FreeBytesAvailable(const char* root) const override {
        roots.emplace_back(root);
        return freeBytes;
    }
    std::optional<TOKEN_ELEVATION_TYPE> ElevationType() const override { return elevationType; }
};

struct DriveTypeCase {
    const char* name;
    UINT type;
    bool missing;
};

void PrintTo(const DriveTypeCase& row, std::ostream* os) {
    *os << row.name;
}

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
    EXPECT_EQ(calls.roots, std::vector<std::string>{"Q:\\"});
}

INSTANTIATE_TEST_SUITE_P(Answers, DriveTypeTest, ::testing::ValuesIn(kDriveTypes),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST(WindowsDestinationDrives, FreeBytesAreAskedOfTheRootAsGiven) {
    ScriptedDriveCalls calls;
    calls.freeBytes = 212u * 1024 * 1024;
    const WindowsDestinationDrives drives(calls);
    EXPECT_EQ(drives.FreeBytes("\\\\server\\share\\"), calls.freeBytes);
    calls.freeBytes.reset();
    EXPECT_EQ(drives.FreeBytes("D:\\"), std::nullopt);
    EXPECT_EQ(calls.roots, (std::vector<std::string>{"\\\\server\\share\\", "D:\\"}));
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

    const DWORD used = GetLogicalDrives();
    char unused = 0;
    for (char letter = 'Z'; letter >= 'D' && !unused; --letter)
        if (!(used & (1u << (letter - 'A')))) unused = letter;
    ASSERT_NE(unused, 0) << "every drive letter is in use";
    EXPECT_TRUE(drives.RootMissing(unused)) << unused;
    EXPECT_EQ(drives.FreeBytes(std::string{unused, ':', '\\'}), std::nullopt) << unused;
}

}  // namespace
}  // namespace kelvray

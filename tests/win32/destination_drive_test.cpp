// The destination's drive as Windows answers for it: the system drive is there, a letter that no
// drive uses is not.
#include <windows.h>

#include <gtest/gtest.h>

#include "kelvray/platform/destination_drive.h"

namespace kelvray {
namespace {

TEST(WindowsDestinationDrives, SystemDriveIsThereAndAnUnusedLetterIsNot) {
    const WindowsDestinationDrives drives;
    char systemFolder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(systemFolder, MAX_PATH), 0u);
    EXPECT_FALSE(drives.RootMissing(systemFolder[0])) << systemFolder;

    const DWORD used = GetLogicalDrives();
    char unused = 0;
    for (char letter = 'Z'; letter >= 'D' && !unused; --letter)
        if (!(used & (1u << (letter - 'A')))) unused = letter;
    ASSERT_NE(unused, 0) << "every drive letter is in use";
    EXPECT_TRUE(drives.RootMissing(unused)) << unused;
}

}  // namespace
}  // namespace kelvray

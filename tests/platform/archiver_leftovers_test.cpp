// The tests' clean-up of what they leave where 7-Zip is looked for: it removes the tests' own key
// and installation, and leaves alone what a real 7-Zip installer writes in the same places (a
// per-user key naming a folder outside the temporary folder, and %ProgramFiles%\7-Zip without the
// tests' mark). What these tests plant is named so that a run stopped halfway is recognised and
// removed by the next, and each test removes it at its end.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "archiver_leftovers.h"
#include "test_folders.h"

namespace kelvray {
namespace {

using test::kSevenZipKey;

// The file beside the planted installation's 7z.exe by which a later run knows it for this test's.
constexpr const char* kPlantMark = "kelvray-clean-up-test-plant";

bool FileThere(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool KeyThere(HKEY root, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kSevenZipKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// root\SOFTWARE\7-Zip with the one string value Path, as 7-Zip's installer writes it.
void WriteKey(HKEY root, REGSAM view, const std::string& path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, kSevenZipKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A per-user installation's folder, outside the temporary folder as the installer puts it, with
// a name that no installer gives, so that this test's key is known for its own.
std::string PerUserInstallation() {
    char localAppData[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", localAppData, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    return std::string(localAppData) + "\\Programs\\7-Zip (kelvray clean-up test)\\";
}

TEST(ArchiverLeftovers, APerUsersKeyStaysAndTheTestsOwnKeyGoes) {
    const std::string installation = PerUserInstallation();
    ASSERT_FALSE(installation.empty()) << "no LOCALAPPDATA";
    ASSERT_FALSE(test::BeginsWithPath(installation, test::TemporaryFolder())) << installation;
    const auto before = test::TestKeyFolders(HKEY_CURRENT_USER, 0);
    if (before && *before == std::vector<std::string>{installation})
        RegDeleteKeyA(HKEY_CURRENT_USER, kSevenZipKey);  // this test's, from a run stopped halfway
    test::RemoveArchiverLeftovers();
    if (KeyThere(HKEY_CURRENT_USER, 0))
        GTEST_SKIP() << "the current user has a 7-Zip key of its own, left untouched";

    WriteKey(HKEY_CURRENT_USER, 0, installation);
    test::RemoveArchiverLeftovers();
    EXPECT_EQ(test::TestKeyFolders(HKEY_CURRENT_USER, 0), std::vector<std::string>{installation})
        << "a per-user installation's key was removed";

    // The key as the launch tests write it, naming a folder in the temporary folder, goes.
    WriteKey(HKEY_CURRENT_USER, 0,
             test::TemporaryFolder() + test::kLaunchFolderPrefix + "1-2\\Seven Zip");
    test::RemoveArchiverLeftovers();
    EXPECT_FALSE(KeyThere(HKEY_CURRENT_USER, 0)) << "the tests' own key stayed";
    RegDeleteKeyA(HKEY_CURRENT_USER, kSevenZipKey);
}

// %ProgramFiles%\7-Zip with 7z.exe and HKEY_LOCAL_MACHINE\SOFTWARE\7-Zip naming it, as the
// installer leaves them: they stay; once the tests' mark stands beside 7z.exe, both go.
TEST(ArchiverLeftovers, AnInstallationWithoutTheTestsMarkStays) {
    const std::string installation = test::TestInstallationFolder();
    ASSERT_FALSE(installation.empty()) << "no ProgramFiles";
    const std::string program = installation + "\\7z.exe";
    if (FileThere(installation + "\\" + kPlantMark)) {  // this test's, from a run stopped halfway
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, KEY_WOW64_64KEY, 0);
        ASSERT_TRUE(test::RemoveTreeWithin(installation, 10000));
    }
    test::RemoveArchiverLeftovers();
    if (FileThere(installation) || KeyThere(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY))
        GTEST_SKIP() << "7-Zip is installed for all users here";

    ASSERT_TRUE(CreateDirectoryA(installation.c_str(), nullptr)) << GetLastError();
    for (const std::string& file : {program, installation + "\\" + kPlantMark}) {
        const HANDLE created = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(created, INVALID_HANDLE_VALUE) << file << " " << GetLastError();
        CloseHandle(created);
    }
    WriteKey(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, installation + "\\");
    test::RemoveArchiverLeftovers();
    EXPECT_TRUE(FileThere(program)) << "an installation without the tests' mark was removed";
    EXPECT_TRUE(KeyThere(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY)) << "its key was removed";

    // With the mark, it is the tests' own installation, and goes with its key.
    const HANDLE mark =
        CreateFileA((installation + "\\" + test::kTestInstallationMark).c_str(), GENERIC_WRITE, 0,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(mark, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(mark);
    test::RemoveArchiverLeftovers();
    EXPECT_FALSE(FileThere(installation)) << "the tests' own installation stayed";
    EXPECT_FALSE(KeyThere(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY)) << "the tests' own key stayed";

    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, KEY_WOW64_64KEY, 0);
    test::RemoveTreeWithin(installation, 10000);
}

}  // namespace
}  // namespace kelvray

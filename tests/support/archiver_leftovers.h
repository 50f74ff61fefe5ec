// What the tests put where the program looks for an installed 7-Zip, told apart from a real
// installation so that what a run stopped halfway left there can be removed before the next test
// that looks for 7-Zip begins. A real installation is never touched.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "test_folders.h"

namespace kelvray::test {

// The key that 7-Zip's installer writes its folder into, under HKEY_LOCAL_MACHINE (all users) or
// HKEY_CURRENT_USER (one user).
inline constexpr const char* kSevenZipKey = "SOFTWARE\\7-Zip";
// The name with which the launch tests' folders in the temporary folder begin, each holding the
// stand-in 7z.exe that their HKEY_CURRENT_USER\SOFTWARE\7-Zip names.
inline constexpr const char* kLaunchFolderPrefix = "kelvray-launch-";
// The file that the tests' own installation of 7-Zip in the program-files folder carries beside
// 7z.exe; no installer writes it.
inline constexpr const char* kTestInstallationMark = "kelvray-test-installation";

// Whether `text` begins with `start`, letters of either case alike (as Windows compares paths).
inline bool BeginsWithPath(const std::string& text, const std::string& start) {
    return text.size() >= start.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(),
                          static_cast<int>(start.size()), start.c_str(),
                          static_cast<int>(start.size())) == CSTR_EQUAL;
}

// The folders that root\SOFTWARE\7-Zip in `view` names, as a test writes the key: nothing but the
// string values Path and Path64. Nullopt when there is no such key or it holds anything else (a
// subkey, another value, as a real 7-Zip's settings do).
inline std::optional<std::vector<std::string>> TestKeyFolders(HKEY root, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kSevenZipKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::vector<std::string>> folders;
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        subkeys == 0) {
        folders.emplace();
        for (DWORD index = 0; index < values && folders; ++index) {
            char name[32] = {};
            DWORD nameSize = sizeof name;
            char data[MAX_PATH + 1] = {};
            DWORD dataSize = MAX_PATH;  // room left for a closing null that the value may lack
            DWORD type = 0;
            const LONG read = RegEnumValueA(key, index, name, &nameSize, nullptr, &type,
                                            reinterpret_cast<BYTE*>(data), &dataSize);
            if (read == ERROR_SUCCESS && type == REG_SZ &&
                (std::string(name) == "Path" || std::string(name) == "Path64")) {
                folders->emplace_back(data);
            } else {
                folders.reset();
            }
        }
    }
    RegCloseKey(key);
    return folders;
}

// Whether every folder of `folders` begins with `start`.
inline bool AllBeginWith(const std::vector<std::string>& folders, const std::string& start) {
    for (const std::string& folder : folders) {
        if (!BeginsWithPath(folder, start)) return false;
    }
    return true;
}

// The folder where the tests install 7-Zip as its installer would: %ProgramFiles%\7-Zip; empty
// when the variable is not set.
inline std::string TestInstallationFolder() {
    char programFiles[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("ProgramFiles", programFiles, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    return std::string(programFiles) + "\\7-Zip";
}

// Removes what the tests leave where 7-Zip is looked for, when a run that was stopped halfway
// left it:
// - HKEY_CURRENT_USER\SOFTWARE\7-Zip of the launch tests, recognised by its values, which name
//   folders in the temporary folder, where no installer puts 7-Zip, and their folders there with
//   the stand-in;
// - the installation of the end-to-end tests in %ProgramFiles%\7-Zip, recognised by its mark, and
//   HKEY_LOCAL_MACHINE\SOFTWARE\7-Zip (64-bit view) naming that folder.
// A key or folder that does not look as the tests leave it stays.
inline void RemoveArchiverLeftovers() {
    const auto userFolders = TestKeyFolders(HKEY_CURRENT_USER, 0);
    if (userFolders && AllBeginWith(*userFolders, TemporaryFolder()))
        RegDeleteKeyA(HKEY_CURRENT_USER, kSevenZipKey);
    RemoveLeftoverFolders(kLaunchFolderPrefix);

    const std::string installation = TestInstallationFolder();
    if (installation.empty() ||
        GetFileAttributesA((installation + "\\" + kTestInstallationMark).c_str()) ==
            INVALID_FILE_ATTRIBUTES)
        return;
    const auto machineFolders = TestKeyFolders(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
    if (machineFolders && AllBeginWith(*machineFolders, installation))
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, KEY_WOW64_64KEY, 0);
    RemoveTreeWithin(installation, 10000);
}

}  // namespace kelvray::test

// The destination's drive as Windows answers for it: the Windows calls behind it (DriveCalls,
// made by WindowsDriveCalls), and WindowsDestinationDrives, the backup's DestinationDrives, which
// reads what each of their answers means.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvray/drive_questions.h"

namespace kelvray {

// The Windows calls behind WindowsDestinationDrives, each answering as Windows does, so that a
// test can give every answer.
class DriveCalls {
  public:
    virtual ~DriveCalls() = default;
    // GetDriveTypeA(root).
    virtual UINT DriveType(const char* root) const = 0;
    // GetDiskFreeSpaceExA(folder)'s bytes free to the caller; nothing where the call fails.
    virtual std::optional<std::uint64_t> FreeBytesAvailable(const char* folder) const = 0;
    // GetTokenInformation(TokenElevationType) of this process's token; nothing where the token
    // cannot be opened or asked.
    virtual std::optional<TOKEN_ELEVATION_TYPE> ElevationType() const = 0;
    // RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_QUERY_VALUE)'s answer, the key closed again.
    virtual LONG OpenCurrentUserKey(const char* subkey) const = 0;
    // GetFileAttributesExA(path, GetFileExInfoStandard); nothing where the call fails.
    virtual std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileAttributes(const char* path) const = 0;
    // A file time in the local time of its own date (FileTimeToSystemTime, then
    // SystemTimeToTzSpecificLocalTime with the current time zone); nothing where either fails.
    virtual std::optional<SYSTEMTIME> LocalTimeOf(const FILETIME& time) const = 0;
    // What FindFirstFileA(pattern) and FindNextFileA find, in their order; none where
    // FindFirstFileA fails.
    virtual std::vector<WIN32_FIND_DATAA> FindFiles(const char* pattern) const = 0;
};

class WindowsDriveCalls final : public DriveCalls {
  public:
    UINT DriveType(const char* root) const override;
    std::optional<std::uint64_t> FreeBytesAvailable(const char* folder) const override;
    std::optional<TOKEN_ELEVATION_TYPE> ElevationType() const override;
    LONG OpenCurrentUserKey(const char* subkey) const override;
    std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileAttributes(const char* path) const override;
    std::optional<SYSTEMTIME> LocalTimeOf(const FILETIME& time) const override;
    std::vector<WIN32_FIND_DATAA> FindFiles(const char* pattern) const override;
};

class WindowsDestinationDrives final : public DestinationDrives {
  public:
    // Through Windows' own calls.
    WindowsDestinationDrives();
    explicit WindowsDestinationDrives(const DriveCalls& calls) : calls_(calls) {}

    bool RootMissing(char drive) const override;
    bool MappedByUser(char drive) const override;
    std::optional<std::uint64_t> FreeBytes(const std::string& folder) const override;
    bool Elevated() const override;
    std::optional<FileFacts> FileAt(const std::string& path) const override;
    bool FolderThere(const std::string& path) const override;
    std::vector<FoundFile> FilesIn(const std::string& folder,
                                   const std::string& namePrefix) const override;
    // ReadBackArchiveWithin with kArchiveReadBackBound, through Windows' own file calls.
    ArchiveVerdict ReadBack(const std::string& path) const override;

  private:
    const DriveCalls& calls_;
};

}  // namespace kelvray

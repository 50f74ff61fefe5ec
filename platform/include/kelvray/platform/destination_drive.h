// What the backup asks of Windows about its destination: whether a drive's root is there and
// whether its letter is one of the user's mapped network drives, how much room a folder's drive or
// share has left, what files stand in a folder, and whether this program runs elevated. Behind an
// interface so that tests can answer; WindowsDestinationDrives asks Windows, through DriveCalls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvray/time_of_day.h"

namespace kelvray {

// A file as Windows describes it.
struct FileFacts {
    std::uint64_t bytes = 0;
    std::optional<LocalDateTime> lastWritten;  // local time; nothing where it cannot be told
};

// A file found in a folder: its name without the folder, and its size.
struct FoundFile {
    std::string name;
    std::uint64_t bytes = 0;
};

class DestinationDrives {
  public:
    virtual ~DestinationDrives() = default;
    // GetDriveTypeA of the drive's root ("Q:\") answers DRIVE_NO_ROOT_DIR.
    virtual bool RootMissing(char drive) const = 0;
    // The letter is one of the user's mapped network drives (HKCU\Network\<letter> is there), as
    // a mapping that Windows restores at logon leaves it, connected or not.
    virtual bool MappedByUser(char drive) const = 0;
    // The bytes free to this user on the drive or share of `folder` ("D:\Backup\", "D:\" or
    // "\\server\share\"), whose quota and mounted volume a folder may have of its own; nothing
    // where GetDiskFreeSpaceExA does not answer.
    virtual std::optional<std::uint64_t> FreeBytes(const std::string& folder) const = 0;
    // The process runs with the elevated half of a split token (TokenElevationTypeFull), the one
    // that does not see the drives mapped in the user's ordinary logon session; false where that
    // cannot be asked.
    virtual bool Elevated() const = 0;
    // The file at `path`; nothing where there is none, or a folder.
    virtual std::optional<FileFacts> FileAt(const std::string& path) const = 0;
    // A folder is at `path`.
    virtual bool FolderThere(const std::string& path) const = 0;
    // The files (not folders) of `folder` (ending in a backslash) whose names begin with
    // `namePrefix`, letter case aside; none where the folder cannot be read.
    virtual std::vector<FoundFile> FilesIn(const std::string& folder,
                                           const std::string& namePrefix) const = 0;
};

// The failure report's text for a backup to `destination` that failed with `failure`: with the
// word on its drive where the destination begins with a drive letter whose root is not there;
// otherwise with the free space of the destination's deepest folder that is there (its root at
// least), and the size of the newest earlier archive of the destination's series (ArchiveSeriesOf)
// where its folder holds one, where the free space answers; otherwise the failure as it is.
std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives);

// Today's archive of `destination`, where a file stands at one of its ArchivePaths (7-Zip's name
// first): its path and its facts.
struct FoundArchive {
    std::string path;
    FileFacts facts;
};
std::optional<FoundArchive> TodaysArchive(std::string_view destination,
                                          const DestinationDrives& drives);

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

  private:
    const DriveCalls& calls_;
};

}  // namespace kelvray

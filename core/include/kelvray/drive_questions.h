// What the destination's drive answers for a backup: whether a drive's root is there and whether
// its letter is one of the user's mapped network drives, how much room a folder's drive or share
// has left, what files stand in a folder, whether an archive there reads back whole, and whether
// this program runs elevated. An interface, so
// that tests can answer; the platform's WindowsDestinationDrives asks Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvray/archive_check.h"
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
    // No volume answers for the drive's root ("Q:\"): Windows' DRIVE_NO_ROOT_DIR.
    virtual bool RootMissing(char drive) const = 0;
    // The letter is one of the user's mapped network drives (HKCU\Network\<letter> is there), as
    // a mapping that Windows restores at logon leaves it, connected or not.
    virtual bool MappedByUser(char drive) const = 0;
    // The bytes free to this user on the drive or share of `folder` ("D:\Backup\", "D:\" or
    // "\\server\share\"), whose quota and mounted volume a folder may have of its own; nothing
    // where Windows does not tell.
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
    // The archive at `path` read back from its end (CheckArchive), its writes flushed first
    // where they can be; NoAnswer where its drive or share does not answer within
    // kArchiveReadBackBound.
    virtual ArchiveVerdict ReadBack(const std::string& path) const = 0;
};

}  // namespace kelvray

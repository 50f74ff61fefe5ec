// What a failed backup asks of Windows about its destination: whether a drive's root is there,
// how much room its drive or share has left, and whether this program runs elevated. Behind an
// interface so that tests can answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvray {

class DestinationDrives {
  public:
    virtual ~DestinationDrives() = default;
    // GetDriveTypeA of the drive's root ("Q:\") answers DRIVE_NO_ROOT_DIR.
    virtual bool RootMissing(char drive) const = 0;
    // The bytes free to this user on the drive or share whose root is `root` ("D:\" or
    // "\\server\share\"); nothing where GetDiskFreeSpaceExA does not answer.
    virtual std::optional<std::uint64_t> FreeBytes(const std::string& root) const = 0;
    // The process runs with the elevated half of a split token (TokenElevationTypeFull), the one
    // that does not see the drives mapped in the user's ordinary logon session; false where that
    // cannot be asked.
    virtual bool Elevated() const = 0;
};

// The failure report's text for a backup to `destination` that failed with `failure`: with the
// word on its drive where the destination begins with a drive letter whose root is not there;
// otherwise with the free space of the destination's drive or share where that answers; otherwise
// the failure as it is.
std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives);

}  // namespace kelvray

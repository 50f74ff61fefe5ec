// The failure report's word on the destination's drive, asked of DestinationDrives: a drive that
// is not there, or the room left on the drive or share.
#include "kelvray/platform/destination_drive.h"

#include "kelvray/backup_texts.h"
#include "kelvray/destination_root.h"

namespace kelvray {

std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives) {
    const std::optional<char> drive = DestinationDriveLetter(destination);
    if (drive && drives.RootMissing(*drive))
        return MissingDriveFailureText(failure, *drive, drives.Elevated());
    // Every day's archive is kept, so a destination fills up in time; then every backup fails.
    const std::optional<std::string> root = DestinationRoot(destination);
    if (root) {
        if (const std::optional<std::uint64_t> freeBytes = drives.FreeBytes(*root))
            return FreeSpaceFailureText(failure, *root, *freeBytes);
    }
    return std::string(failure);
}

}  // namespace kelvray

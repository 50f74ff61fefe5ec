// The failure report's word on a destination drive that is not there, asked of DestinationDrives.
#include "kelvray/platform/destination_drive.h"

#include "kelvray/archiver_outcome.h"

namespace kelvray {

std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives) {
    const std::optional<char> drive = DestinationDriveLetter(destination);
    if (!drive || !drives.RootMissing(*drive)) return std::string(failure);
    return MissingDriveFailureText(failure, *drive, drives.Elevated());
}

}  // namespace kelvray

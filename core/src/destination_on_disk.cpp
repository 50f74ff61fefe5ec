// What the destination's disk shows, asked of DestinationDrives: the word on its drive for a
// failed backup's report, and today's archive at a start after the backup window.
#include "kelvray/destination_on_disk.h"

#include <string>
#include <vector>

#include "kelvray/backup_texts.h"
#include "kelvray/destination_root.h"

namespace kelvray {
namespace {

// The newest archive of the destination's series other than its own, by its stamp; of two files
// of one day (with ".zip" and without, from a destination typed both ways), the one with ".zip",
// the name 7-Zip gives its archive: the same one however Windows orders the folder's listing.
std::optional<ArchiveSize> LastArchive(std::string_view destination,
                                       const DestinationDrives& drives) {
    const std::optional<ArchiveSeries> series = ArchiveSeriesOf(destination);
    if (!series) return std::nullopt;
    std::optional<ArchiveSize> last;
    std::string lastStamp;
    for (const FoundFile& file : drives.FilesIn(series->folder, series->namePrefix)) {
        const std::optional<std::string> stamp = EarlierArchiveStamp(file.name, *series);
        if (!stamp || *stamp < lastStamp) continue;
        // An archive's name is its series' prefix and stamp, with or without ".zip" after them:
        // the longer of one day's two names is the one with it.
        if (last && *stamp == lastStamp && file.name.size() <= last->name.size()) continue;
        lastStamp = *stamp;
        last = ArchiveSize{file.name, file.bytes};
    }
    return last;
}

}  // namespace

std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives) {
    const std::optional<char> drive = DestinationDriveLetter(destination);
    if (drive && drives.RootMissing(*drive)) {
        const bool mapped = drives.MappedByUser(*drive);
        return MissingDriveFailureText(failure, *drive, mapped && drives.Elevated(), mapped);
    }
    // Every day's archive is kept, so a destination fills up in time; then every backup fails.
    // A folder that is not there yet (7-Zip makes it) takes the room of the one above it; the root
    // is there, as its drive is.
    const std::vector<std::string> folders = DestinationFolders(destination);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const bool root = i + 1 == folders.size();
        if (!root && !drives.FolderThere(folders[i])) continue;
        const std::optional<std::uint64_t> freeBytes = drives.FreeBytes(folders[i]);
        if (!freeBytes) break;
        // The series' archives stand in the destination's own folder.
        return FreeSpaceFailureText(failure, folders[i], *freeBytes,
                                    i == 0 ? LastArchive(destination, drives) : std::nullopt);
    }
    return std::string(failure);
}

std::optional<FoundArchive> TodaysArchive(std::string_view destination,
                                          const DestinationDrives& drives) {
    for (const std::string& path : ArchivePaths(destination)) {
        if (std::optional<FileFacts> facts = drives.FileAt(path)) return FoundArchive{path, *facts};
    }
    return std::nullopt;
}

}  // namespace kelvray

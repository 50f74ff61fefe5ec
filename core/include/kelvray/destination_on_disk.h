// What the destination's disk shows, asked of DestinationDrives: the failure report's word on the
// destination's drive, and today's archive where a start after the backup window looks for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kelvray/drive_questions.h"

namespace kelvray {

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

}  // namespace kelvray

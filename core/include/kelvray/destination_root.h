// Where a backup's destination lies: the drive letter it begins with, the root of its drive or
// share and the folders down to it, the files that 7-Zip writes for it, and the series of daily
// archives that it belongs to, as Windows is asked about them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvray {

// The drive letter that a destination begins with ("q:\\..." gives 'Q'); nothing for a path
// without one (a share, a relative path).
std::optional<char> DestinationDriveLetter(std::string_view destination);

// The root of the drive or share that a destination lies on, as Windows asks for its free space:
// "Q:\" for a destination "q:\Backup\...", "\\server\share\" for "\\server\share\Backup\...";
// nothing for a relative path or a share without its name.
std::optional<std::string> DestinationRoot(std::string_view destination);

// The folders that hold a destination, its own first and its root (as DestinationRoot gives it)
// last, each ending in a backslash: "D:\Backup\Daily\", "D:\Backup\", "D:\" for
// "d:\Backup\Daily\work-20261215". A path relative to a drive's current folder ("D:work") has
// its root alone; nothing where DestinationRoot gives nothing.
std::vector<std::string> DestinationFolders(std::string_view destination);

// Where 7-Zip's archive for `destination` stands: first with ".zip" added where its last name has
// no extension (no period), as 7-Zip adds the type's extension to such a name by default, then
// the destination as it stands. "D:\Backup\work-20261215" gives
// "D:\Backup\work-20261215.zip" and "D:\Backup\work-20261215"; "D:\Backup\work.old" gives
// itself alone; an empty destination gives nothing.
std::vector<std::string> ArchivePaths(std::string_view destination);

// The series of daily archives that a destination belongs to: the program writes the destination
// as its base (line 1 of the settings file) and the day's eight-digit stamp, so a destination whose
// last name ends with eight digits is read back as a base and a stamp. That holds for a destination
// that the user typed as well, which then names its own series. A destination whose last name does
// not end with eight digits, or whose folder is not known, belongs to none.
struct ArchiveSeries {
    std::string folder;      // the destination's own folder, as DestinationFolders gives it
    std::string namePrefix;  // the last name before the stamp: the base's last name
    std::string stamp;       // the destination's own stamp, today's where the program wrote it
};
std::optional<ArchiveSeries> ArchiveSeriesOf(std::string_view destination);

// The stamp of the archive of `series` named `fileName` (a file of the series' folder), where it
// is one of its earlier archives: the name prefix (letter case aside) and eight digits other than
// the series' own stamp, named as ArchivePaths names that day's archive. Nothing for any other
// name.
std::optional<std::string> EarlierArchiveStamp(std::string_view fileName,
                                               const ArchiveSeries& series);

}  // namespace kelvray

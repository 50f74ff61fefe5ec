// What the program says of an archive that it read back: the record of a whole one, with its
// size and its number of files, and for one that is not whole or holds no file, words that tell
// the user what is wrong and what to do, in the failure report, the record and at a start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kelvray/archive_check.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

// A count as the records write it, in groups of three digits parted by commas ("12,345"),
// whatever the regional settings, so that the records of many PCs read alike.
std::string GroupedCountText(std::uint64_t count);

// A whole archive, for the record: "D:\backup\day20270104.zip, 4.1 GB, 12,345 files", and where
// its writes could not be flushed before it was read, why: "...; not flushed before it was read
// back: Access is denied."
std::string WholeArchiveText(std::string_view path, const ArchiveVerdict& verdict);

// What is wrong with an archive that is not whole with a file, as the words after its path:
// "is not a whole archive: it ends after 347 MB, before its list of files", "holds no file:
// nothing matched C:\Work\*.doc", "is not there", "could not be read back: Access is denied"...
// `source` is what 7-Zip was given to back up (its password switch masked here); an empty one is
// not named.
std::string ArchiveFaultText(const ArchiveVerdict& verdict, std::string_view source);

// The failure report and the record of a run whose 7-Zip ended with 0 and whose archive is not
// whole with a file: "7-Zip ended with 0, but D:\backup\day20270104.zip is not a whole archive:
// it ends after 347 MB, before its list of files. Move it away, then press "Backup now"."
std::string ArchiveNotWholeAfterSuccessText(std::string_view path, const ArchiveVerdict& verdict,
                                            std::string_view source);

// A run whose 7-Zip ended with 1 and left an archive without a file: nothing was read from the
// source, which is named, rather than a file held open: "The archiver 7z ended with exit code 1:
// nothing was read from C:\Work\data, so D:\backup\day20270104.zip holds no file. Check that the
// source is there and that this user may read it."
std::string NothingReadText(std::string_view path, std::string_view source);

// A start after the backup window that finds today's archive torn or without a file, for the
// record: its path, when it was last written and its size (as TodaysArchiveFoundText writes
// them), what is wrong, and that it stands in the way of today's archive:
// "D:\backup\day20270104.zip, last written 2027-01-04 17:31:02, 347 MB, is not a whole archive:
// it ends before its list of files. It must be moved away before "Backup now" can write today's
// archive."
std::string TodaysArchiveNotWholeText(std::string_view path,
                                      const std::optional<LocalDateTime>& lastWritten,
                                      const ArchiveVerdict& verdict);

// The report of a run whose 7-Zip ended with 2 on today's archive that is not whole: the failure
// as the report shows it, then what stands at today's name and what to do:
// "... D:\backup\day20270104.zip, 347 MB, is not a whole archive: it ends before its list of
// files, and 7-Zip cannot add to it. Move it away, then press "Backup now"."
std::string ArchiveInTheWayText(std::string_view failure, std::string_view path,
                                const ArchiveVerdict& verdict);

}  // namespace kelvray

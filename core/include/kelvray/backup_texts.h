// What the program says of a backup: the status line's texts, the notification icon's tip, what
// the failure report says of a scheduled backup that failed or had nothing to back up, with a word
// on the destination's drive: not there, or how much room it has left, and what the record says
// of today's archive found at a start. What the disk itself shows is asked in
// destination_on_disk.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvray/time_of_day.h"

namespace kelvray {

// A run that could not be started, with the system's message for the error (its trailing line
// end and blanks dropped).
std::string ArchiverLaunchFailureText(std::string_view systemMessage);

// A run that ended with a non-zero exit code, with what 7-Zip documents the code to mean.
std::string ArchiverExitFailureText(std::uint32_t exitCode);

// The failure report's text for a failure whose destination is on `drive`, a drive whose root is
// not there: the failure as the report shows it, then a sentence naming the drive. A letter that
// is not one of the user's `mapped` network drives is a disk's, and the text asks whether it is
// connected; for a mapped letter, an `elevated` program adds why it may not see a drive that the
// user sees, and what works for both.
std::string MissingDriveFailureText(std::string_view failure, char drive, bool elevated,
                                    bool mapped);

// A number of bytes as a user reads it: "1 byte", "512 bytes", then KB, MB, GB and TB of 1024
// each, with one decimal below 10 where it is not 0. Rounded down, so that a nearly full disk
// never reads as having more room than it has.
std::string ByteSizeText(std::uint64_t bytes);

// An archive's file name, without its folder, and its size.
struct ArchiveSize {
    std::string name;
    std::uint64_t bytes = 0;
};

// The failure report's text for a failure whose destination lies in `folder`, which has
// `freeBytes` left: the failure as the report shows it, then "D:\Backup\ has 212 MB free.", or
// with the newest earlier archive of the same series "D:\Backup\ has 3.2 GB free; the last
// archive, day20270102.zip, is 4.1 GB.", so that a disk too small for one more archive is seen at
// once, also after 7-Zip removed the archive that it could not finish.
std::string FreeSpaceFailureText(std::string_view failure, std::string_view folder,
                                 std::uint64_t freeBytes,
                                 const std::optional<ArchiveSize>& lastArchive = std::nullopt);

// The record's words on today's archive, found where a start after the backup window would have
// said the backup was missed: its path, when it was last written (as yyyy-mm-dd hh:mm:ss, local
// time, whatever the regional formats, so that records of many PCs read alike) and its size:
// "D:\Backup\day20261215.zip, last written 2026-12-15 17:31:02, 4.1 GB". The time is left out
// where Windows did not give it.
std::string TodaysArchiveFoundText(std::string_view path,
                                   const std::optional<LocalDateTime>& lastWritten,
                                   std::uint64_t bytes);

// The status line: how the last backup went, or that today's window passed without one.
enum class BackupStatus { Finished, Fail, Missed };

// The status's words, then the long-time text: the one place where the status line's wording
// is written.
std::string BackupStatusText(BackupStatus status, std::string_view longTime);

// The status line and the tip while the power-off that the user asked for waits for the running
// backup, with how to call it off (a second double-click on the shutdown time); short, so that the
// status line keeps a readable size. The run's outcome takes its place when it ends.
std::string PowerOffWaitsForBackupText();

// The scheduled backup found fields empty, named by their labels.
std::string NothingToBackUpText(const std::vector<std::string_view>& emptyFieldLabels);

// The notification icon's tip: the title alone, or the title, " - " and the status line's text
// once it holds one, so that the outcome is a hover away while the window is hidden.
std::string NotificationTipText(std::string_view title, std::string_view status);

}  // namespace kelvray

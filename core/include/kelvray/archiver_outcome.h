// What the program says of a backup: the status line's texts, the notification icon's tip, and
// what the failure report says of a scheduled backup that failed or had nothing to back up, with
// a word on a destination drive that is not there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvray {

// A run that could not be started, with the system's message for the error (its trailing line
// end and blanks dropped).
std::string ArchiverLaunchFailureText(std::string_view systemMessage);

// A run that ended with a non-zero exit code, with what 7-Zip documents the code to mean.
std::string ArchiverExitFailureText(std::uint32_t exitCode);

// The drive letter that a destination begins with ("q:\\..." gives 'Q'); nothing for a path
// without one (a share, a relative path).
std::optional<char> DestinationDriveLetter(std::string_view destination);

// The failure report's text for a failure whose destination is on `drive`, a drive whose root is
// not there: the failure as the report shows it, then a sentence naming the drive. An elevated
// program adds why it may not see a drive that the user sees, and what works for both.
std::string MissingDriveFailureText(std::string_view failure, char drive, bool elevated);

// The status line: how the last backup went, or that today's window passed without one.
enum class BackupStatus { Finished, Fail, Missed };

// The status's words, then the long-time text: the one place where the status line's wording
// is written.
std::string BackupStatusText(BackupStatus status, std::string_view longTime);

// The scheduled backup found fields empty, named by their labels.
std::string NothingToBackUpText(const std::vector<std::string_view>& emptyFieldLabels);

// The notification icon's tip: the title alone, or the title, " - " and the status line's text
// once it holds one, so that the outcome is a hover away while the window is hidden.
std::string NotificationTipText(std::string_view title, std::string_view status);

}  // namespace kelvray

// What the program says of a backup: the status line's texts, the notification icon's tip, and
// what the failure report says of a scheduled backup that failed or had nothing to back up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvray {

// A run that could not be started, with the system's message for the error (its trailing line
// end and blanks dropped).
std::string ArchiverLaunchFailureText(std::string_view systemMessage);

// A run that ended with a non-zero exit code, with what 7-Zip documents the code to mean.
std::string ArchiverExitFailureText(std::uint32_t exitCode);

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

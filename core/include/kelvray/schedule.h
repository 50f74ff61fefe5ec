// The decisions of the three periodic checks, as pure functions of the field texts and "now".
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "kelvray/regional_formats.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

// How long after the backup time the backup may still start.
inline constexpr std::chrono::minutes kBackupWindow{3};

// Upper-cases a to z only and compares exactly, untrimmed.
bool MatchesKeyword(std::string_view fieldText, std::string_view keyword);

enum class BackupDecision {
    Wait,             // the backup time is still ahead
    Passed,           // the window of today has passed
    NothingToBackUp,  // within the window, but the source or the destination is empty
    Launch            // within the window: launch the backup
};
// The backup time of backupTimeField's text; nothing for the keyword "MANUAL", which switches
// the check off. Throws TimeTextError for a text that is neither.
std::optional<TimeOfDay> BackupTimeOf(std::string_view backupTimeText,
                                      const RegionalFormats& formats);

// The window's rule for the backup time of BackupTimeOf: source (sourceField) and destination
// (destinationField) may be empty. The window runs from the backup time to kBackupWindow later,
// and ends at midnight at the latest.
BackupDecision DecideBackupWindow(TimeOfDay backupTime, std::string_view source,
                                  std::string_view destination, TimeOfDay now);

enum class ShutdownDecision {
    Wait,           // the shutdown time is still ahead
    SwitchOff,      // the keyword "NO SHUTDOWN": switch the check off
    PowerOff,       // request the power-off; the check stays on
    HeldForBackup,  // the power-off is due, but the day's backup is pending: a later tick decides
    Passed          // past the shutdown time and no longer before the not-shutdown-after time
};
// The shutdown time (shutdownTimeField) may be "NO SHUTDOWN"; the not-shutdown-after time is
// notShutdownAfterField's. While the day's backup is pending (an archiver that the program
// started still runs, the backup is owed after a wake (BackupDay::Owes), or the backup check's
// failure report waits for the user), the power-off is held for a later tick. Throws
// TimeTextError for a text that is not a valid time, the not-shutdown-after time only once now is
// past the shutdown time.
ShutdownDecision DecideShutdownCheck(std::string_view shutdownTimeText,
                                     std::string_view notShutdownAfterText, TimeOfDay now,
                                     bool backupPending, const RegionalFormats& formats);

enum class ExitDecision { Wait, Close };
// The exit time (exitTimeField), or an empty or blank text for never. While the day's backup is
// pending, as for the power-off, the exit waits for a later tick. Throws TimeTextError for a text
// that is not blank and not a valid time.
ExitDecision DecideExitCheck(std::string_view exitTimeText, TimeOfDay now, bool backupPending,
                             const RegionalFormats& formats);

}  // namespace kelvray

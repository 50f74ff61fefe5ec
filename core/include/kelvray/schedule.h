// The decisions of the three periodic checks, as pure functions of the field texts and "now".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "kelvray/regional_formats.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

// How long after the backup time the backup may still start.
inline constexpr std::chrono::minutes kBackupWindow{3};

// Upper-cases a to z only and compares exactly, untrimmed.
bool MatchesKeyword(std::string_view fieldText, std::string_view keyword);

// A time field's text read once at a check's tick: the keyword that the field may hold instead
// of a time, a text of blanks only, a time, or why the text is none of these. A decision that
// needs the time throws then the TimeTextError that reading it gave, so that a text read once
// fails where and as it did when each decision read it for itself.
struct FieldTime {
    bool keyword = false;  // the field's keyword ("MANUAL", "NO SHUTDOWN"), untrimmed
    bool blank = false;    // nothing but blanks and control characters
    std::optional<TimeOfDay> time;
    std::string error;  // the TimeTextError's message where the text is not a time
};
// The field's time; throws TimeTextError where the text is not one.
TimeOfDay TimeOf(const FieldTime& field);
// Reads `text` under `formats`; `keyword` is the field's keyword, or empty for a field without.
FieldTime ReadFieldTime(std::string_view text, std::string_view keyword,
                        const RegionalFormats& formats);

// The backup time field's keyword, which switches the backup check off; and the shutdown time
// field's, which switches the shutdown check off.
inline constexpr std::string_view kManualKeyword = "MANUAL";
inline constexpr std::string_view kNoShutdownKeyword = "NO SHUTDOWN";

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
// The same for the text read once (with kManualKeyword).
std::optional<TimeOfDay> BackupTimeOf(const FieldTime& backupTime);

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
// The same for the texts read once (the shutdown time with kNoShutdownKeyword).
ShutdownDecision DecideShutdownCheck(const FieldTime& shutdownTime,
                                     const FieldTime& notShutdownAfter, TimeOfDay now,
                                     bool backupPending);

enum class ExitDecision { Wait, Close };
// The exit time (exitTimeField), or an empty or blank text for never. While the day's backup is
// pending, as for the power-off, the exit waits for a later tick. Throws TimeTextError for a text
// that is not blank and not a valid time.
ExitDecision DecideExitCheck(std::string_view exitTimeText, TimeOfDay now, bool backupPending,
                             const RegionalFormats& formats);
// The same for the text read once (without a keyword).
ExitDecision DecideExitCheck(const FieldTime& exitTime, TimeOfDay now, bool backupPending);

}  // namespace kelvray

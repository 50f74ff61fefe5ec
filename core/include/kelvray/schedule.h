// The decisions of the three periodic checks, as pure functions of the field texts and "now".
#pragma once

#include <cstdint>
#include <string_view>

#include "kelvray/regional_formats.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

// How long after the backup time the backup may still start.
inline constexpr std::int32_t kBackupWindowMilliseconds = 3 * 60 * 1000;

// Upper-cases a to z only and compares exactly, untrimmed.
bool MatchesKeyword(std::string_view fieldText, std::string_view keyword);

enum class BackupDecision {
    Wait,       // nothing to do at this tick
    SwitchOff,  // switch the check off; no launch (keyword, or a source or destination empty)
    SwitchOffAndLaunch  // switch the check off, then launch the backup
};
// Edit1 holds the backup time or "MANUAL"; Edit3 the source; Edit4 the destination.
// Throws EConvertError for a backup time that is not a valid time.
BackupDecision DecideBackupCheck(std::string_view edit1, std::string_view edit3,
                                 std::string_view edit4, TimeOfDay now,
                                 const RegionalFormats& formats);

enum class ShutdownDecision {
    Wait,       // nothing to do at this tick
    SwitchOff,  // the keyword "NO SHUTDOWN": switch the check off
    PowerOff    // request the power-off; the check stays on
};
// Edit2 holds the shutdown time or "NO SHUTDOWN"; Edit5 the not-shutdown-after time. While an
// archiver that the program started is still running, the power-off waits for a later tick.
// Throws EConvertError for a text that is not a valid time, Edit5 only once now is past Edit2.
ShutdownDecision DecideShutdownCheck(std::string_view edit2, std::string_view edit5, TimeOfDay now,
                                     bool archiverRunning, const RegionalFormats& formats);

enum class ExitDecision { Wait, Close };
// Edit6 holds the exit time, or an empty or blank text for never.
// Throws EConvertError for a text that is not blank and not a valid time.
ExitDecision DecideExitCheck(std::string_view edit6, TimeOfDay now, const RegionalFormats& formats);

}  // namespace kelvray

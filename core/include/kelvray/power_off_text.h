// What the program says of a power-off: a refusal by Windows (the report's text and the word that
// the notification icon's tip adds), what held the scheduled one past its not-shutdown-after time,
// the double-click's questions, and a power-off that the user asked for and that was called off.
#pragma once

#include <string>
#include <string_view>

#include "kelvray/time_of_day.h"

namespace kelvray {

// The report of a refused power-off, with the system's message for the error (its trailing line
// end and blanks dropped).
std::string PowerOffRefusedText(std::string_view systemMessage);

// What the icon's tip shows after the title once a scheduled power-off was refused today: the
// refusal first, then the status line's text if it holds one. Short, so that the tip's 63 bytes
// keep all of it.
std::string PowerOffRefusedTipStatus(std::string_view status);

// What held the scheduled power-off at the not-shutdown-after time: the backup still running, the
// day's backup owed after a wake, or the failed backup's report left open.
enum class PowerOffHold { Run, OwedBackup, Report };

// The record's words on a day that went without its power-off: the cause, then the
// not-shutdown-after time as hh:mm:ss, whatever the regional formats, so that records of many PCs
// read alike.
std::string NoPowerOffTodayText(PowerOffHold hold, TimeOfDay notShutdownAfter);

// A time of day as hh:mm:ss (24 hours), whatever the regional formats: what records say.
std::string RecordTimeText(TimeOfDay time);

// The double-click's question: the power-off now; or, while the power-off asked for waits for the
// backup, whether to call it off.
std::string PowerOffNowQuestion();
std::string CallOffWaitingPowerOffQuestion();

// Why the power-off that the user asked for was called off, as its record says.
enum class CallOff {
    RunFailed,   // the backup that it waited for failed
    ByTheUser,   // "Yes" to the second double-click's question
    DateChange,  // the date changed while it waited
    Close,       // kelvray was closed
    Logoff,      // the user signed out
    SessionEnd,  // Windows shut down or restarted
};
std::string PowerOffCalledOffText(CallOff why);

// The status line after the backup that the power-off waited for failed: the failure, and that no
// power-off follows.
std::string NoPowerOffAfterFailureText(std::string_view failureStatus);

}  // namespace kelvray

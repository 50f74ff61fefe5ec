// The status line's texts as the tests expect them: the words before the time of a run's end or
// of a missed window, the line while a power-off waits for the run, the blanks that it shows
// before any of them, and the notification icon's tip that carries the line. Free of Windows'
// headers: the core tests, which also build natively, take them from here too.
#pragma once

#include <string>

namespace kelvray::test {

inline constexpr const char* kFinished = "Backup Finished ";
inline constexpr const char* kFail = "Backup Fail ";
inline constexpr const char* kMissed = "Backup Missed ";
// The whole line while the double-click's power-off waits for a running backup.
inline constexpr const char* kPowerOffWaits = "Power-off waits; double-click cancels";
// The line before any run has ended, as the window's layout must give it. A test that can read
// the layout takes the text from there (blank_status.h); the layout's own test holds it to this.
inline constexpr const char* kSevenBlanks = "       ";

// The line after a run's end or a missed window, at `time` as the regional format writes it.
inline std::string FinishedAt(const std::string& time) {
    return kFinished + time;
}
inline std::string FailAt(const std::string& time) {
    return kFail + time;
}
inline std::string MissedAt(const std::string& time) {
    return kMissed + time;
}

// The icon's tip while the status line shows `status`.
inline std::string Tip(const std::string& status) {
    return "kelvray - " + status;
}

}  // namespace kelvray::test

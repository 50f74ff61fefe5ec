// The day that the soak test posts to the program: one backup-check tick a minute, a shutdown-
// and an exit-check tick every fifth minute, and what happens to the fields around them.
#pragma once

#include <vector>

#include "main_checks.h"

namespace kelvray::soak {

// The day in backup-check ticks (minutes).
inline constexpr int kMinutesPerDay = std::chrono::hours{24} / kBackupCheckInterval;
// One-time allocations (first report, first archiver run, first icon) happen in this part of
// the day; the resources are measured after it and again at the end.
inline constexpr int kWarmUpMinutes = 240;

// The shutdown and exit checks tick together, at the end of every so many minutes (five: 288
// times a day), as the main window's rows of checks set them.
static_assert(kShutdownCheckInterval == kExitCheckInterval);
inline constexpr int kMinutesPerLongTick = kShutdownCheckInterval / kBackupCheckInterval;
inline bool LongCheckTick(int minute) {
    return minute % kMinutesPerLongTick == kMinutesPerLongTick - 1;
}

enum class Episode {
    kQuiet,               // the fields as they are: no action, no failure
    kBadBackupTime,       // backupTimeField invalid: the backup check reports
    kBadShutdownTime,     // shutdownTimeField invalid: the shutdown check reports
    kBadNotAfterTime,     // shutdown time passed, notShutdownAfterField invalid: the shutdown check
                          // reports
    kShutdownWindowOver,  // shutdown and not-after times both passed: no power-off
    kBadExitTime,         // exitTimeField invalid: the exit check reports
    kBlankExitTime,       // exitTimeField all blanks: the exit check does nothing
    kTwoChecksFail,  // backupTimeField and exitTimeField invalid in one minute: two reports, one on
                     // the other
    kRepeatedFailure,  // backupTimeField invalid for two minutes, unanswered between: still one
                       // report
    kBackupNow,        // "Backup now", ticks while the question is open, Yes, the run's end
    kHideAndShow,      // "Hide", ticks while hidden, the icon pressed
    kBackupCheckActs,  // backupTimeField a minute ago: the scheduled backup starts, the check goes
                       // off
    kNoShutdown,       // shutdownTimeField "No Shutdown": the shutdown check goes off
    kExitAtEnd,        // the last exit-check tick with exitTimeField passed: the program ends
};

// What each minute of the day starts with; an episode spanning two minutes leaves the second
// as kQuiet and SpanOf says to skip it. Throws std::logic_error when two episodes collide or
// one that needs the long checks' ticks falls between them.
std::vector<Episode> DayPlan();

// The minutes that an episode's ticks take: 2 for kRepeatedFailure, else 1.
int SpanOf(Episode episode);

const char* EpisodeName(Episode episode);

}  // namespace kelvray::soak

// The day that the soak test posts to the program, a minute at a time: each check ticks at the
// end of every interval of its own (its row of MainWindow::kChecks), and the episodes that the
// fields go through are laid on minutes where the checks they need tick.
#pragma once

#include <chrono>
#include <vector>

#include "main_window.h"

namespace kelvray::soak {

// The step of the soak's clock. Every check's interval is a whole number of steps.
inline constexpr std::chrono::minutes kStep{1};
inline constexpr int kMinutesPerDay = std::chrono::hours{24} / kStep;

constexpr bool EveryIntervalIsWholeSteps() {
    for (const CheckRow& row : MainWindow::kChecks) {
        if (row.interval < kStep || row.interval % kStep != std::chrono::milliseconds::zero())
            return false;
    }
    return true;
}
static_assert(EveryIntervalIsWholeSteps(), "a check's interval that the soak cannot step through");

// One-time allocations (first report, first archiver run, first icon) happen in this part of
// the day; the resources are measured after it and again at the end.
inline constexpr int kWarmUpMinutes = 240;

// Whether the check of `row` ticks at the end of `minute` (counted from 0): its timer, set at
// the start, fires at the end of each of its intervals.
inline bool TicksAt(const CheckRow& row, int minute) {
    const int steps = static_cast<int>(row.interval / kStep);
    return (minute + 1) % steps == 0;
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
    kRepeatedFailure,  // backupTimeField invalid for two backup-check ticks, unanswered between:
                       // still one report
    kBackupNow,        // "Backup now", ticks while the question is open, Yes, the run's end
    kHideAndShow,      // "Hide", ticks while hidden, the icon pressed
    kBackupCheckActs,  // backupTimeField a minute ago: the scheduled backup starts, the check goes
                       // off
    kNoShutdown,       // shutdownTimeField "No Shutdown": the shutdown check goes off
    kExitAtEnd,        // the day's last exit-check tick with exitTimeField passed: the program ends
};

struct Day {
    // What each minute starts with; an episode spanning more minutes leaves the others as
    // kQuiet, and SpanOf says to skip them.
    std::vector<Episode> minutes;
    // The minute of kExitAtEnd, the day's last exit-check tick: the day ends with it.
    int last = 0;
};

// Each episode is placed at the first minute from the one that it asks for where the checks it
// needs tick and no other episode is. Throws std::logic_error when one finds no room before the
// end of the day.
Day DayPlan();

// The minutes that an episode's ticks take: kRepeatedFailure up to its second backup-check
// tick, every other episode 1.
int SpanOf(Episode episode);

const char* EpisodeName(Episode episode);

}  // namespace kelvray::soak

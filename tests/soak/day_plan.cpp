// The day's episodes, laid on the minutes from a table of recurring ones and a few that happen
// once, near the end, because they switch a check off for the rest of the run.
#include "day_plan.h"

#include <iterator>
#include <stdexcept>
#include <string>

namespace kelvray::soak {
namespace {

struct Recurring {
    Episode episode;
    int period;  // minutes
    int first;   // the first minute asked for; each one falls within the warm-up as well
};

// Each failure report and each hiding and showing costs Wine about two seconds per window that
// it unmaps on a display without a window manager, which sets how often they come.
const Recurring kRecurring[] = {
    {Episode::kBadBackupTime, 120, 7},    {Episode::kBadShutdownTime, 240, 14},
    {Episode::kBadNotAfterTime, 240, 34}, {Episode::kShutdownWindowOver, 240, 54},
    {Episode::kBadExitTime, 240, 74},     {Episode::kBlankExitTime, 240, 94},
    {Episode::kTwoChecksFail, 480, 119},  {Episode::kRepeatedFailure, 480, 160},
    {Episode::kBackupNow, 160, 40},       {Episode::kHideAndShow, 160, 65},
};

struct Once {
    Episode episode;
    int minute;  // asked for
};

// The end of the day belongs to the episodes that happen once, so that no recurring one
// expects a report from a check that has gone off.
constexpr int kRecurringUntil = 1385;

const Once kOnce[] = {
    {Episode::kBackupCheckActs, 1390},
    {Episode::kNoShutdown, 1409},
};

const CheckRow& RowOf(unsigned timer) {
    return CheckOfTimer(MainWindow::kChecks, timer);
}

// The checks whose ticks an episode works with, at its first minute.
std::vector<unsigned> NeededTimers(Episode episode) {
    switch (episode) {
        case Episode::kBadBackupTime:
        case Episode::kRepeatedFailure:
        case Episode::kBackupCheckActs:
            return {kBackupCheckTimer};
        case Episode::kBadShutdownTime:
        case Episode::kBadNotAfterTime:
        case Episode::kShutdownWindowOver:
        case Episode::kNoShutdown:
            return {kShutdownCheckTimer};
        case Episode::kBadExitTime:
        case Episode::kBlankExitTime:
        case Episode::kExitAtEnd:
            return {kExitCheckTimer};
        case Episode::kTwoChecksFail:
            return {kBackupCheckTimer, kExitCheckTimer};
        default:
            return {};
    }
}

class Plan {
  public:
    explicit Plan(int last) : taken_(static_cast<std::size_t>(last) + 1, false) {
        day_.minutes.assign(kMinutesPerDay, Episode::kQuiet);
        day_.last = last;
        day_.minutes[last] = Episode::kExitAtEnd;
        taken_[last] = true;
    }

    // Places the episode at the first minute from `wanted` on, ending before `until`, where its
    // checks tick and no other episode is.
    void Place(Episode episode, int wanted, int until) {
        const int span = SpanOf(episode);
        for (int minute = wanted; minute + span <= until; ++minute) {
            if (Fits(episode, minute, span)) {
                day_.minutes[minute] = episode;
                for (int covered = minute; covered < minute + span; ++covered)
                    taken_[covered] = true;
                return;
            }
        }
        throw std::logic_error(std::string(EpisodeName(episode)) + " asked for minute " +
                               std::to_string(wanted) + " finds no room before minute " +
                               std::to_string(until));
    }

    Day Done() const { return day_; }

  private:
    bool Fits(Episode episode, int minute, int span) const {
        for (const unsigned timer : NeededTimers(episode)) {
            if (!TicksAt(RowOf(timer), minute)) return false;
        }
        for (int covered = minute; covered < minute + span; ++covered) {
            if (taken_[covered]) return false;
        }
        return true;
    }

    Day day_;
    std::vector<bool> taken_;
};

}  // namespace

Day DayPlan() {
    int last = kMinutesPerDay - 1;
    while (last > 0 && !TicksAt(RowOf(kExitCheckTimer), last)) --last;
    Plan plan(last);
    for (const Once& once : kOnce) plan.Place(once.episode, once.minute, last);
    for (const Recurring& recurring : kRecurring) {
        for (int wanted = recurring.first; wanted + SpanOf(recurring.episode) <= kRecurringUntil;
             wanted += recurring.period)
            plan.Place(recurring.episode, wanted, kRecurringUntil);
    }
    return plan.Done();
}

int SpanOf(Episode episode) {
    // The second failure comes at the backup check's next tick.
    if (episode == Episode::kRepeatedFailure)
        return static_cast<int>(RowOf(kBackupCheckTimer).interval / kStep) + 1;
    return 1;
}

const char* EpisodeName(Episode episode) {
    // In the order of the enumeration.
    static const char* const kNames[] = {
        "quiet",
        "bad backup time",
        "bad shutdown time",
        "bad not-shutdown-after time",
        "shutdown window over",
        "bad exit time",
        "blank exit time",
        "two checks fail",
        "repeated failure",
        "backup now",
        "hide and show",
        "backup check acts",
        "no shutdown",
        "exit at end",
    };
    static_assert(std::size(kNames) == static_cast<std::size_t>(Episode::kExitAtEnd) + 1);
    return kNames[static_cast<std::size_t>(episode)];
}

}  // namespace kelvray::soak

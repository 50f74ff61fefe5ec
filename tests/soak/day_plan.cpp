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
    int first;   // the first minute; each one falls within the warm-up as well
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
    int minute;
};

// The end of the day belongs to the episodes that happen once, so that no recurring one
// expects a report from a check that has gone off.
constexpr int kRecurringUntil = 1385;

const Once kOnce[] = {
    {Episode::kBackupCheckActs, 1390},
    {Episode::kNoShutdown, 1409},
    {Episode::kExitAtEnd, kMinutesPerDay - 1},
};

bool NeedsLongCheckTick(Episode episode) {
    switch (episode) {
        case Episode::kBadShutdownTime:
        case Episode::kBadNotAfterTime:
        case Episode::kShutdownWindowOver:
        case Episode::kBadExitTime:
        case Episode::kBlankExitTime:
        case Episode::kTwoChecksFail:
        case Episode::kNoShutdown:
        case Episode::kExitAtEnd:
            return true;
        default:
            return false;
    }
}

void Place(std::vector<Episode>& plan, Episode episode, int minute) {
    if (NeedsLongCheckTick(episode) && !LongCheckTick(minute))
        throw std::logic_error(std::string(EpisodeName(episode)) + " at minute " +
                               std::to_string(minute) + " has no shutdown or exit tick");
    for (int covered = minute; covered < minute + SpanOf(episode); ++covered) {
        if (covered >= kMinutesPerDay || plan[covered] != Episode::kQuiet)
            throw std::logic_error(std::string(EpisodeName(episode)) + " at minute " +
                                   std::to_string(minute) + " collides with another episode");
    }
    plan[minute] = episode;
}

}  // namespace

std::vector<Episode> DayPlan() {
    std::vector<Episode> plan(kMinutesPerDay, Episode::kQuiet);
    for (const Once& once : kOnce) Place(plan, once.episode, once.minute);
    for (const Recurring& recurring : kRecurring) {
        for (int minute = recurring.first; minute + SpanOf(recurring.episode) <= kRecurringUntil;
             minute += recurring.period)
            Place(plan, recurring.episode, minute);
    }
    return plan;
}

int SpanOf(Episode episode) {
    return episode == Episode::kRepeatedFailure ? 2 : 1;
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

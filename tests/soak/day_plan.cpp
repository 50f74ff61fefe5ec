// The day's episodes, laid on the minutes from a table of recurring ones and a few that happen
// once, near the end, because they switch a check off for the rest of the run.
#include "day_plan.h"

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

bool NeedsFiveMinuteTick(Episode episode) {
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
    if (NeedsFiveMinuteTick(episode) && !FiveMinuteTick(minute))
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
    switch (episode) {
        case Episode::kQuiet:
            return "quiet";
        case Episode::kBadBackupTime:
            return "bad backup time";
        case Episode::kBadShutdownTime:
            return "bad shutdown time";
        case Episode::kBadNotAfterTime:
            return "bad not-shutdown-after time";
        case Episode::kShutdownWindowOver:
            return "shutdown window over";
        case Episode::kBadExitTime:
            return "bad exit time";
        case Episode::kBlankExitTime:
            return "blank exit time";
        case Episode::kTwoChecksFail:
            return "two checks fail";
        case Episode::kRepeatedFailure:
            return "repeated failure";
        case Episode::kBackupNow:
            return "backup now";
        case Episode::kHideAndShow:
            return "hide and show";
        case Episode::kBackupCheckActs:
            return "backup check acts";
        case Episode::kNoShutdown:
            return "no shutdown";
        case Episode::kExitAtEnd:
            return "exit at end";
    }
    return "?";
}

}  // namespace kelvray::soak

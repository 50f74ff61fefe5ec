// The backup check's day over a clock that runs across midnight, sleeps, and is set back: one
// launch a date, a window slept through made up a minute after the wake, the destination's stamp
// renewed unless the user typed it, a missed window said once a day.
#include "kelvray/backup_day.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "clock_steps.h"
#include "kelvray/time_text.h"

namespace kelvray {
namespace {

// The program's backup check ticks once a minute.
constexpr std::chrono::minutes kCheckInterval{1};

using test::On;

// Backup-check ticks (one, or one a minute from `first` to `last`), or a resume notice at
// `first`, or at `first` the question whether the backup is owed (as another check's tick asks
// it, after the day's renewal).
struct Ticks : test::ClockStep<Ticks> {
    const char* backupTime = "12:30";
    bool archiverRunning = false;
    bool resumeNotice = false;
    bool owedQuery = false;
    const char* source = "C:\\work";

    Ticks Typed(const char* text) const { return With(&Ticks::backupTime, text); }
    Ticks Running() const { return With(&Ticks::archiverRunning, true); }
    Ticks EmptySource() const { return With(&Ticks::source, ""); }
};

// One tick on a day of December 2026, or a tick a minute from one time to another.
constexpr test::OneTick<Ticks> At{};
constexpr test::TickEveryMinute<Ticks> Every{};
// Windows tells of a resume from sleep at that time.
Ticks Resume(int day, int hour, int minute, int second = 0) {
    Ticks notice = At(day, hour, minute, second);
    notice.resumeNotice = true;
    return notice;
}
// The shutdown or exit check asks, at that time, whether the backup is owed.
Ticks Owed(int day, int hour, int minute, int second = 0) {
    Ticks query = At(day, hour, minute, second);
    query.owedQuery = true;
    return query;
}

std::string Stamp(const LocalDateTime& at) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d:%02d", at.month, at.day, at.hour,
                  at.minute, at.second);
    return text;
}

// What the ticks did, the noteworthy ones only, as "MM-DD hh:mm:ss" and a letter: R the day
// renewed, L launch, E nothing to back up, M missed (with the time said); and every answer to
// whether the backup is owed, O+ or O-. Fails the test when a date had two launches.
std::string Trace(BackupDay& day, const std::vector<Ticks>& ticks) {
    const RegionalFormats formats;
    std::string destination = day.Destination();
    std::string trace;
    std::map<std::tuple<int, int, int>, int> launchesByDate;
    const auto note = [&](const LocalDateTime& at, const std::string& what) {
        trace += (trace.empty() ? "" : ", ") + Stamp(at) + " " + what;
    };
    const auto renew = [&](const LocalDateTime& at) {
        if (const auto renewal = day.Renew(at, destination)) {
            note(at, "R");
            if (renewal->destination) destination = *renewal->destination;
        }
    };
    const auto tick = [&](const Ticks& step, const LocalDateTime& at) {
        renew(at);
        const BackupCheckOutcome outcome =
            day.Check(step.backupTime, step.source, destination, at, step.archiverRunning, formats);
        switch (outcome.step) {
            case BackupStep::Launch:
                note(at, "L");
                if (++launchesByDate[{at.year, at.month, at.day}] > 1)
                    ADD_FAILURE() << "a second launch on " << Stamp(at);
                break;
            case BackupStep::Missed: {
                char said[16];
                std::snprintf(said, sizeof said, "%02d:%02d", outcome.backupTime.Hour(),
                              outcome.backupTime.Minute());
                note(at, std::string("M") + said);
                break;
            }
            case BackupStep::NothingToBackUp:
                note(at, "E");
                break;
            case BackupStep::None:
                break;
        }
    };
    for (const Ticks& step : ticks) {
        if (step.resumeNotice) {
            day.MarkWake(step.first);
            continue;
        }
        if (step.owedQuery) {
            renew(step.first);
            note(step.first, day.Owes(step.backupTime, step.first, formats) ? "O+" : "O-");
            continue;
        }
        step.EachMinute([&](const LocalDateTime& at) { tick(step, at); });
    }
    return trace;
}

struct DayCase {
    const char* name;
    std::vector<Ticks> ticks;  // the program starts at the first
    std::string trace;
};

void PrintTo(const DayCase& c, std::ostream* out) {
    *out << c.name;
}

class BackupDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(BackupDayTest, Ticks) {
    const DayCase& c = GetParam();
    BackupDay day(c.ticks.front().first, "D:\\b\\", kCheckInterval);
    EXPECT_EQ(Trace(day, c.ticks), c.trace);
}

const DayCase kDays[] = {
    // Over one day.
    {"EveryDayOneLaunch",
     {Every(15, 12, 29, 16, 12, 40)},
     "12-15 12:30:00 L, 12-16 00:00:00 R, 12-16 12:30:00 L"},
    {"StartedAfterTheWindowIsMissedOnceAndNeverLaunches",
     {Every(15, 14, 0, 15, 23, 59)},
     "12-15 14:00:00 M12:30"},
    {"GapOverTheWholeWindowLaunchesAMinuteAfterTheWake",
     {At(15, 12, 29), At(15, 12, 40), At(15, 12, 40, 59), Every(15, 12, 41, 15, 13, 0)},
     "12-15 12:41:00 L"},
    {"GapEndingInsideTheWindowLaunchesInsideIt",
     {At(15, 12, 25), At(15, 12, 30, 10), At(15, 12, 31, 10), At(15, 12, 32, 10)},
     "12-15 12:31:10 L"},
    {"GapEndingLateInTheWindowLaunchesAfterIt",
     {At(15, 12, 25), At(15, 12, 32, 30), At(15, 12, 33, 30), At(15, 12, 34, 30)},
     "12-15 12:33:30 L"},
    {"WokenBeforeTheWindowLaunchesInItAsEveryDay",
     {At(15, 9, 0), Every(15, 12, 29, 15, 12, 40)},
     "12-15 12:30:00 L"},
    {"RunGoingInTheWindowWaitsThenLaunches",
     {At(15, 12, 30).Running(), Every(15, 12, 31, 15, 12, 40)},
     "12-15 12:31:00 L"},
    {"RunSpanningTheWindowsEndIsTheDaysBackup",
     {Every(15, 12, 30, 15, 12, 32).Running(), Every(15, 12, 33, 15, 13, 0)},
     ""},
    {"RunGoingAtTheWakeIsTheDaysBackup",
     {At(15, 12, 29), Every(15, 12, 40, 15, 12, 41).Running(), Every(15, 12, 42, 15, 13, 0)},
     ""},
    {"WindowMadeUpWithNothingToBackUpSaysSo",
     {At(15, 12, 29), Every(15, 12, 40, 15, 12, 45).EmptySource()},
     "12-15 12:40:00 E"},
    {"ManualStaysOffOverAGap",
     {At(15, 12, 29).Typed("MANUAL"), Every(15, 12, 40, 15, 12, 45).Typed("MANUAL"),
      At(15, 12, 46)},
     ""},
    {"ClockSetBackWithinTheDayStartsNothingNew",
     {Every(15, 12, 29, 15, 12, 31), Every(15, 12, 20, 15, 12, 35), At(15, 12, 50),
      Every(15, 12, 51, 15, 13, 0)},
     "12-15 12:30:00 L"},
    // Resume notices from Windows mark the wake sooner than the clock; the clock alone is
    // enough without them.
    {"ResumeNoticeBeforeTheLateTickStartsTheWaitSooner",
     {At(15, 12, 29), Resume(15, 12, 40), At(15, 12, 40, 5), At(15, 12, 41)},
     "12-15 12:41:00 L"},
    {"ResumeAfterASleepTooShortForTheClockToShowWaits",
     {At(15, 12, 29, 30), Resume(15, 12, 30, 40), At(15, 12, 30, 45), At(15, 12, 31, 30),
      At(15, 12, 31, 45)},
     "12-15 12:31:45 L"},
    {"ResumeToldTwiceAfterTheLateTickDoesNotWaitAgain",
     {At(15, 12, 29), At(15, 12, 40), Resume(15, 12, 40, 1), Resume(15, 12, 40, 20),
      At(15, 12, 41)},
     "12-15 12:41:00 L"},
    // A tick late by exactly two intervals is still on time: the window it reaches launches.
    {"TickExactlyTwoIntervalsLaterIsNoWake",
     {At(15, 12, 28), At(15, 12, 30), At(15, 12, 31)},
     "12-15 12:30:00 L"},
    // The launch held back for the network stays owed when the next tick comes after the
    // window, two minutes later (too soon to be a wake itself).
    {"HeldForTheNetworkThenTheNextTickAfterTheWindowLaunches",
     {At(15, 12, 29, 40), Resume(15, 12, 31, 30), At(15, 12, 31, 40), At(15, 12, 33, 40)},
     "12-15 12:33:40 L"},
    // Every sleep counts, not only the day's first.
    {"SecondSleepToldOnlyByTheResumeNoticeWaits",
     {At(15, 8, 0), Resume(15, 8, 30), Every(15, 8, 31, 15, 12, 29), Resume(15, 12, 30, 40),
      At(15, 12, 30, 45), At(15, 12, 31, 45)},
     "12-15 12:31:45 L"},
    {"StartedAfterTheWindowThenSleptLaterThatDayMakesNothingUp",
     {Every(15, 14, 0, 15, 14, 5), At(15, 19, 0), At(15, 19, 1), Every(15, 19, 2, 15, 19, 10)},
     "12-15 14:00:00 M12:30"},
    // Whether the backup is owed, as the power-off and the exit ask it: from the wake, also
    // before the backup check's own tick, until the launch.
    {"SleptOverTheWindowIsOwedUntilTheLaunch",
     {At(15, 12, 0), Owed(15, 19, 0, 1), At(15, 19, 0, 1), Owed(15, 19, 0, 30), At(15, 19, 1, 1),
      Owed(15, 19, 1, 2), Owed(15, 19, 5)},
     "12-15 19:00:01 O+, 12-15 19:00:30 O+, 12-15 19:01:01 L, 12-15 19:01:02 O-, "
     "12-15 19:05:00 O-"},
    {"ResumeInsideTheWindowIsOwedThroughTheNetworksMinute",
     {At(15, 12, 29, 30), Resume(15, 12, 30, 40), Owed(15, 12, 30, 41), At(15, 12, 30, 45),
      Owed(15, 12, 31, 0), At(15, 12, 31, 45), Owed(15, 12, 31, 46)},
     "12-15 12:30:41 O+, 12-15 12:31:00 O+, 12-15 12:31:45 L, 12-15 12:31:46 O-"},
    // A run going at the late tick holds the launch back; the backup stays owed inside the
    // window, where the run's end lets the next tick make it, and no longer once the window
    // ended under the run, which was then the day's backup.
    {"RunGoingAtTheWakeEndingInTheWindowLeavesTheBackupOwed",
     {At(15, 12, 25), At(15, 12, 30, 10).Running(), Owed(15, 12, 31, 0), At(15, 12, 31, 10)},
     "12-15 12:31:00 O+, 12-15 12:31:10 L"},
    {"RunGoingAtTheWakeOverTheWindowsEndOwesNothingFromItsEnd",
     {At(15, 12, 25), At(15, 12, 30, 10).Running(), At(15, 12, 31, 10).Running(),
      At(15, 12, 32, 10).Running(), Owed(15, 12, 32, 59), Owed(15, 12, 33, 0), At(15, 12, 33, 10)},
     "12-15 12:32:59 O+, 12-15 12:33:00 O-"},
    // The resume notice's minute holds back only a launch that the window would make.
    {"ResumeNoticeOutsideTheWindowOwesNothing",
     {At(15, 14, 0), Resume(15, 19, 0), Owed(15, 19, 0, 10)},
     "12-15 14:00:00 M12:30, 12-15 19:00:10 O-"},
    {"OnTimeTicksOweNothing",
     {Every(15, 12, 0, 15, 12, 29), Owed(15, 12, 30, 10), At(15, 12, 30, 20)},
     "12-15 12:30:10 O-, 12-15 12:30:20 L"},
    {"ManualOrAnInvalidTimeOwesNothing",
     {At(15, 12, 0), Owed(15, 19, 0).Typed("manual"), Owed(15, 19, 0).Typed("bogus"),
      Owed(15, 19, 0)},
     "12-15 19:00:00 O-, 12-15 19:00:00 O-, 12-15 19:00:00 O+"},
    {"SwitchedOffOwesNothing",
     {At(15, 12, 0).Typed("MANUAL"), Owed(15, 19, 0)},
     "12-15 19:00:00 O-"},
    {"BackedUpOnTimeThenSleptOwesNothing",
     {Every(15, 12, 29, 15, 12, 30), Owed(15, 19, 0)},
     "12-15 12:30:00 L, 12-15 19:00:00 O-"},
    {"StartedAfterTheWindowThenSleptOwesNothing",
     {At(15, 14, 0), Owed(15, 19, 0)},
     "12-15 14:00:00 M12:30, 12-15 19:00:00 O-"},
    {"OwedYesterdayIsNotOwedToday",
     {At(15, 23, 40).Typed("23:50"), At(15, 23, 59, 30).Typed("23:50"),
      Owed(15, 23, 59, 40).Typed("23:50"), Owed(16, 0, 0, 30).Typed("23:50")},
     "12-15 23:59:40 O+, 12-16 00:00:30 R, 12-16 00:00:30 O-"},
    {"SleptIntoTheNextDayOwesItsWindow",
     {Every(15, 12, 29, 15, 12, 30), Owed(16, 19, 0)},
     "12-15 12:30:00 L, 12-16 19:00:00 R, 12-16 19:00:00 O+"},
    // Across midnight: the new day's window is made up only when the gap held it.
    {"SleptIntoTheNextDayPastItsWindowMakesItUp",
     {Every(15, 12, 29, 15, 17, 30), At(16, 13, 0), At(16, 13, 0, 59), Every(16, 13, 1, 16, 14, 0)},
     "12-15 12:30:00 L, 12-16 13:00:00 R, 12-16 13:01:00 L"},
    {"SleptOverTheOldDaysWindowOnlyMakesNothingUp",
     {At(15, 12, 0), Every(16, 9, 0, 16, 12, 40)},
     "12-16 09:00:00 R, 12-16 12:30:00 L"},
    {"StartedAfterTheWindowThenSleptOverTheNextDaysMakesThatUp",
     {Every(15, 14, 0, 15, 14, 5), At(16, 13, 0), At(16, 13, 1)},
     "12-15 14:00:00 M12:30, 12-16 13:00:00 R, 12-16 13:01:00 L"},
    {"SleptOverTheYearsEnd",
     {At(On(12, 31, 17, 30)), At(On(1, 1, 13, 0)), At(On(1, 1, 13, 1))},
     "12-31 17:30:00 M12:30, 01-01 13:00:00 R, 01-01 13:01:00 L"},
    {"ClockSetBackToADateThatHadItsBackup",
     {At(15, 12, 30), At(16, 12, 30), At(16, 12, 31), At(15, 12, 31), At(15, 13, 0)},
     "12-15 12:30:00 L, 12-16 12:30:00 R, 12-16 12:31:00 L, 12-15 12:31:00 R"},
    // Back on a date that had its backup, a late tick over the window owes none.
    {"ClockSetBackToADateThatHadItsBackupOwesNothingOverItsWindow",
     {At(15, 12, 30), At(16, 9, 0), At(15, 12, 0), Owed(15, 12, 40), At(15, 12, 40)},
     "12-15 12:30:00 L, 12-16 09:00:00 R, 12-15 12:00:00 R, 12-15 12:40:00 O-"},
    {"ClockSetBackToADateWithoutOne",
     {At(16, 12, 30), At(15, 12, 31)},
     "12-16 12:30:00 L, 12-15 12:31:00 R, 12-15 12:31:00 L"},
    {"ManualStaysOffUntilTheDateChangesAndIsReadAgain",
     {At(15, 12, 30).Typed("MANUAL"), At(16, 12, 30).Typed("manual"), At(16, 12, 31)},
     "12-16 12:30:00 R"},
    // What the day keeps is forgotten at the date change. A backup time typed after its
    // window had passed, on a running program, says the window missed.
    {"MissedIsSaidAgainOnEachNewDay",
     {At(15, 14, 0), At(16, 12, 0), At(16, 12, 1).Typed("11:00"), At(17, 12, 0),
      At(17, 12, 1).Typed("11:00")},
     "12-15 14:00:00 M12:30, 12-16 12:00:00 R, 12-16 12:01:00 M11:00, 12-17 12:00:00 R, "
     "12-17 12:01:00 M11:00"},
    {"WaitForARunIsForgottenOnTheNextDay",
     {Every(15, 12, 30, 15, 12, 32).Running(), At(15, 12, 33), At(16, 12, 0),
      At(16, 12, 1).Typed("11:00")},
     "12-16 12:00:00 R, 12-16 12:01:00 M11:00"},
    {"WindowOwedYesterdayIsNotMadeUpToday",
     {At(15, 23, 0).Typed("23:59"), At(15, 23, 59, 30).Typed("23:59"), At(16, 0, 0, 30),
      At(16, 0, 1, 30), At(16, 0, 2, 30), At(16, 0, 3, 30), At(16, 0, 4, 30).Typed("00:00")},
     "12-16 00:00:30 R, 12-16 00:04:30 M00:00"},
    {"RunGoingWhenAnUnseenWindowPassesIsTheDaysBackup",
     {At(15, 12, 0).Typed("13:00"), At(15, 12, 1).Typed("11:00").Running(),
      At(15, 12, 2).Typed("11:00"), At(16, 12, 0), At(16, 12, 1).Typed("11:00")},
     "12-16 12:00:00 R, 12-16 12:01:00 M11:00"},
};

INSTANTIATE_TEST_SUITE_P(Days, BackupDayTest, ::testing::ValuesIn(kDays),
                         [](const auto& info) { return std::string(info.param.name); });

// The launch dates kept against a clock set back are the newest: a launch on a seventeenth date
// forgets the first, not the sixteenth.
TEST(BackupDay, ClockSetBackToARecentLaunchDateAfterManyStartsNoSecondBackup) {
    std::vector<Ticks> ticks = {At(1, 12, 0)};
    std::string expected;
    for (int date = 1; date <= 17; ++date) {
        ticks.push_back(At(date, 12, 30));  // late: the wake, whose launch waits a minute
        ticks.push_back(At(date, 12, 31));
        const std::string day = (date < 10 ? "12-0" : "12-") + std::to_string(date);
        if (date > 1) expected += ", " + day + " 12:30:00 R, ";
        expected += day + " 12:31:00 L";
    }
    ticks.push_back(At(16, 12, 31));
    expected += ", 12-16 12:31:00 R";
    BackupDay day(ticks.front().first, "D:\\b\\", kCheckInterval);
    EXPECT_EQ(Trace(day, ticks), expected);
}

TEST(BackupDay, RenewsTheProgramsDestinationAndKeepsTheUsersOwn) {
    BackupDay day(On(12, 15, 9, 0), "D:\\b\\", kCheckInterval);
    EXPECT_EQ(day.Destination(), "D:\\b\\20261215");
    EXPECT_FALSE(day.Renew(On(12, 15, 23, 59), "D:\\b\\20261215").has_value());

    const auto renewed = day.Renew(On(12, 16, 0, 1), "D:\\b\\20261215");
    ASSERT_TRUE(renewed.has_value());
    EXPECT_EQ(renewed->destination, std::optional<std::string>("D:\\b\\20261216"));

    // Typed by the user: kept on every later day.
    for (const int date : {17, 18}) {
        const auto kept = day.Renew(On(12, date, 0, 1), "E:\\mine");
        ASSERT_TRUE(kept.has_value());
        EXPECT_FALSE(kept->destination.has_value()) << date;
    }
    // Across a month's and a year's end, the stamp follows the clock's date.
    const auto newYear = day.Renew(On(1, 1, 0, 0), "D:\\b\\20261216");
    ASSERT_TRUE(newYear.has_value());
    EXPECT_EQ(newYear->destination, std::optional<std::string>("D:\\b\\20270101"));
}

TEST(BackupDay, EmptyFieldSpendsTheDayAndAnInvalidTimeThrowsEveryTick) {
    const RegionalFormats formats;
    const LocalDateTime now = On(12, 15, 12, 30);
    BackupDay day(now, "D:\\b\\", kCheckInterval);
    EXPECT_EQ(day.Check("12:30", "", "D:\\b\\20261215", now, false, formats).step,
              BackupStep::NothingToBackUp);
    EXPECT_EQ(day.Check("12:30", "C:\\work", "D:\\b\\20261215", now, false, formats).step,
              BackupStep::None);

    BackupDay invalid(now, "D:\\b\\", kCheckInterval);
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_THROW(invalid.Check("bogus", "C:\\work", "D:\\b", now, false, formats),
                     TimeTextError);
    }
    // The check stays on: the time typed right acts at the next tick.
    EXPECT_EQ(invalid.Check("12:30", "C:\\work", "D:\\b", now, false, formats).step,
              BackupStep::Launch);
}

TEST(BackupDayDateStamp, WritesYearMonthDay) {
    const struct {
        int year, month, day;
        const char* stamp;
    } cases[] = {
        {2024, 3, 15, "20240315"}, {2024, 3, 5, "20240305"},   {2024, 4, 5, "20240405"},
        {2024, 5, 3, "20240503"},  {1999, 12, 31, "19991231"}, {2000, 1, 1, "20000101"},
        {987, 6, 7, "09870607"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateStamp(c.year, c.month, c.day), c.stamp);
    }
}

}  // namespace
}  // namespace kelvray

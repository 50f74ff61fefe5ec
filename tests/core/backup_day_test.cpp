// The backup check's day over a clock that runs across midnight, sleeps, and is set back: one
// launch a date, the destination's stamp renewed unless the user typed it, a missed window said
// once a day.
#include "kelvray/backup_day.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvray/time_text.h"

namespace kelvray {
namespace {

LocalDateTime At(int day, int hour, int minute) {
    return LocalDateTime{2026, 12, day, hour, minute, 30, 0};
}

// One tick of the backup check, the day renewed first as the window does.
struct Tick {
    LocalDateTime clock;
    bool archiverRunning = false;
    const char* backupTime = "12:30";
};

// What each tick did, as one letter: L launch, M missed, E nothing to back up, - nothing; R
// when the day was renewed first.
std::string Trace(BackupDay& day, const std::vector<Tick>& ticks, std::string& destination) {
    const RegionalFormats formats;
    std::string trace;
    for (const Tick& tick : ticks) {
        if (const auto renewal = day.Renew(tick.clock, destination)) {
            trace += 'R';
            if (renewal->destination) destination = *renewal->destination;
        }
        switch (day.Check(tick.backupTime, "C:\\work", destination, CurrentTimeOfDay(tick.clock),
                          tick.archiverRunning, formats)) {
            case BackupStep::Launch:
                trace += 'L';
                break;
            case BackupStep::Missed:
                trace += 'M';
                break;
            case BackupStep::NothingToBackUp:
                trace += 'E';
                break;
            case BackupStep::None:
                trace += '-';
                break;
        }
    }
    return trace;
}

TEST(BackupDay, DaysAcrossMidnightSleepAndAClockSetBack) {
    struct Case {
        const char* name;
        std::vector<Tick> ticks;
        const char* trace;
    };
    const Case cases[] = {
        {"EveryDayOneLaunch",
         {{At(15, 12, 30)},
          {At(15, 12, 31)},
          {At(15, 23, 59)},
          {At(16, 0, 0)},
          {At(16, 12, 30)},
          {At(16, 12, 31)}},
         "L--R-L-"},
        {"DaysOfSleepThenTheWindowComes",
         {{At(15, 12, 30)}, {At(18, 12, 29)}, {At(18, 12, 31)}},
         "LR-L"},
        {"WokenAfterTheWindowIsMissedOnce",
         {{At(15, 12, 30)}, {At(16, 14, 0)}, {At(16, 14, 1)}, {At(17, 12, 30)}},
         "LRM-RL"},
        {"StartedAfterTheWindow", {{At(15, 14, 0)}, {At(15, 14, 1)}}, "M-"},
        {"TickGapOverTheWindow", {{At(15, 12, 29)}, {At(15, 12, 34)}, {At(15, 12, 35)}}, "-M-"},
        {"ClockSetBackWithinTheDay", {{At(15, 12, 31)}, {At(15, 12, 29)}, {At(15, 12, 30)}}, "L--"},
        {"ClockSetBackToADateThatHadItsBackup",
         {{At(15, 12, 30)}, {At(16, 12, 30)}, {At(15, 12, 31)}, {At(15, 13, 0)}},
         "LRLR--"},
        {"ClockSetBackToADateWithoutOne", {{At(16, 12, 30)}, {At(15, 12, 31)}}, "LRL"},
        {"RunGoingInTheWindowWaitsThenLaunches",
         {{At(15, 12, 30), true}, {At(15, 12, 31), false}, {At(15, 12, 32), false}},
         "-L-"},
        {"RunSpanningTheWindowsEndIsTheDaysBackup",
         {{At(15, 12, 30), true},
          {At(15, 12, 32), true},
          {At(15, 12, 33), false},
          {At(15, 13, 0), false}},
         "----"},
        {"ManualStaysOffAcrossDays",
         {{At(15, 12, 30), false, "MANUAL"},
          {At(16, 12, 30), false, "manual"},
          {At(16, 12, 31), false, "12:30"}},
         "-R--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupDay day(c.ticks.front().clock, "D:\\b\\");
        std::string destination = day.Destination();
        EXPECT_EQ(Trace(day, c.ticks, destination), c.trace);
    }
}

TEST(BackupDay, RenewsTheProgramsDestinationAndKeepsTheUsersOwn) {
    BackupDay day(At(15, 9, 0), "D:\\b\\");
    EXPECT_EQ(day.Destination(), "D:\\b\\20261215");
    EXPECT_FALSE(day.Renew(At(15, 23, 59), "D:\\b\\20261215").has_value());

    const auto renewed = day.Renew(At(16, 0, 1), "D:\\b\\20261215");
    ASSERT_TRUE(renewed.has_value());
    EXPECT_EQ(renewed->destination, std::optional<std::string>("D:\\b\\20261216"));

    // Typed by the user: kept on every later day.
    for (const int date : {17, 18}) {
        const auto kept = day.Renew(At(date, 0, 1), "E:\\mine");
        ASSERT_TRUE(kept.has_value());
        EXPECT_FALSE(kept->destination.has_value()) << date;
    }
    // Across a month's and a year's end, the stamp follows the clock's date.
    const auto newYear = day.Renew(LocalDateTime{2027, 1, 1, 0, 0, 0, 0}, "D:\\b\\20261216");
    ASSERT_TRUE(newYear.has_value());
    EXPECT_EQ(newYear->destination, std::optional<std::string>("D:\\b\\20270101"));
}

TEST(BackupDay, EmptyFieldSpendsTheDayAndAnInvalidTimeThrowsEveryTick) {
    const RegionalFormats formats;
    BackupDay day(At(15, 12, 30), "D:\\b\\");
    const TimeOfDay now = CurrentTimeOfDay(At(15, 12, 30));
    EXPECT_EQ(day.Check("12:30", "", "D:\\b\\20261215", now, false, formats),
              BackupStep::NothingToBackUp);
    EXPECT_EQ(day.Check("12:30", "C:\\work", "D:\\b\\20261215", now, false, formats),
              BackupStep::None);

    BackupDay invalid(At(15, 12, 30), "D:\\b\\");
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_THROW(invalid.Check("bogus", "C:\\work", "D:\\b", now, false, formats),
                     EConvertError);
    }
    EXPECT_TRUE(invalid.CheckOn());
}

}  // namespace
}  // namespace kelvray

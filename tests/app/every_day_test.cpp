// A window that lives through the night, on a PC that sleeps or never powers off: every date a
// backup with its own stamp, or a word why not, over a fixed clock that crosses midnight, jumps
// over the window and is set back.
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

constexpr const char* kDay15 = "7z.exe a -tzip C:\\backup\\20261215 C:\\work";
constexpr const char* kDay16 = "7z.exe a -tzip C:\\backup\\20261216 C:\\work";
constexpr const char* kNoStatus = "       ";

// One backup-check tick at a day of December 2026 and a time; before it, a field may be typed
// into, a run ended (exit code 0) at that time, or "Backup now" answered with Yes.
struct Step {
    int day, hour, minute;
    const char* edit1 = nullptr;
    const char* edit4 = nullptr;
    bool endRun = false;
    bool backupNow = false;
};

struct DayCase {
    const char* name;
    std::vector<Step> steps;  // the backup time is 12:30 unless a step types another
    std::vector<std::string> commandLines;
    std::vector<std::string> statuses;  // the status line after each step
    std::vector<std::string> reports;
};

const DayCase kDayCases[] = {
    {"SecondDayLaunchesWithItsOwnStampAndTheStatusIsCleared",
     {{15, 12, 30}, {15, 12, 31, nullptr, nullptr, true}, {16, 0, 1}, {16, 12, 30}},
     {kDay15, kDay16},
     {kNoStatus, "Backup Finished 12:31:00", "", ""},
     {}},
    {"AfterDaysOfSleepTheDayIsRenewed",
     {{15, 12, 30}, {15, 12, 31, nullptr, nullptr, true}, {18, 9, 0}, {18, 12, 31}},
     {kDay15, "7z.exe a -tzip C:\\backup\\20261218 C:\\work"},
     {kNoStatus, "Backup Finished 12:31:00", "", ""},
     {}},
    {"EditedDestinationIsKeptAndBackedUpInto",
     {{15, 12, 0, nullptr, "D:\\mine"}, {16, 0, 1}, {16, 12, 30}},
     {"7z.exe a -tzip D:\\mine C:\\work"},
     {kNoStatus, "", ""},
     {}},
    {"ClockSetBackAcrossTheWindowLaunchesOnce",
     {{15, 12, 31}, {15, 12, 29, nullptr, nullptr, true}, {15, 12, 30}, {15, 12, 32}},
     {kDay15},
     {kNoStatus, "Backup Finished 12:29:00", "Backup Finished 12:29:00",
      "Backup Finished 12:29:00"},
     {}},
    {"ClockSetBackToADateThatHadItsBackup",
     {{15, 12, 30},
      {16, 12, 30, nullptr, nullptr, true},
      {15, 12, 31, nullptr, nullptr, true},
      {15, 12, 32}},
     {kDay15, kDay16},
     {kNoStatus, "", "", ""},
     {}},
    {"ManualStaysOffAcrossMidnight",
     {{15, 12, 30, "MANUAL"}, {16, 12, 30}, {17, 12, 31}},
     {},
     {kNoStatus, "", ""},
     {}},
    {"StartedAfterTheWindowIsMissedOnce",
     {{15, 14, 0}, {15, 14, 1}, {15, 18, 0}},
     {},
     {"Backup Missed 12:30:00", "Backup Missed 12:30:00", "Backup Missed 12:30:00"},
     {}},
    {"TickGapOverTheWindowIsMissedThenNextDayBacksUp",
     {{15, 12, 29}, {15, 12, 34}, {16, 12, 30}},
     {kDay16},
     {kNoStatus, "Backup Missed 12:30:00", ""},
     {}},
    {"InvalidTimeIsReportedNotMissed",
     {{15, 14, 0, "bogus"}},
     {},
     {kNoStatus},
     {"'bogus' is not a valid time."}},
    {"RunInTheWindowDefersTheCheckToTheNextTick",
     {{15, 12, 29, nullptr, nullptr, false, true},
      {15, 12, 30},
      {15, 12, 31, nullptr, nullptr, true}},
     {kDay15, kDay15},
     {kNoStatus, kNoStatus, "Backup Finished 12:31:00"},
     {}},
    {"RunSpanningTheWindowsEndIsTheDaysBackup",
     {{15, 12, 29, nullptr, nullptr, false, true},
      {15, 12, 30},
      {15, 12, 33},
      {15, 12, 40, nullptr, nullptr, true}},
     {kDay15},
     {kNoStatus, kNoStatus, kNoStatus, "Backup Finished 12:40:00"},
     {}},
};

class EveryDayTest : public test::MainWindowFixture,
                     public ::testing::WithParamInterface<DayCase> {};

TEST_P(EveryDayTest, Ticks) {
    const DayCase& row = GetParam();
    test::ReportCatcher reports;
    SetText(kIdBackupTimeField, "12:30");
    ASSERT_EQ(Text(kIdDestinationField), "C:\\backup\\20261215");
    std::vector<std::string> statuses;
    for (const Step& step : row.steps) {
        clock_.now.day = step.day;
        SetClock(step.hour, step.minute, 0);
        if (step.edit1) SetText(kIdBackupTimeField, step.edit1);
        if (step.edit4) SetText(kIdDestinationField, step.edit4);
        if (step.endRun) EndAt(archiver_.LastRun(), 0, step.hour, step.minute, 0);
        if (step.backupNow) ManualRun();
        Tick(kBackupCheckTimer);
        statuses.push_back(Text(kIdStatusLine));
    }
    EXPECT_EQ(archiver_.commandLines, row.commandLines);
    EXPECT_EQ(statuses, row.statuses);
    EXPECT_EQ(reports.Texts(), row.reports);
}

INSTANTIATE_TEST_SUITE_P(Days, EveryDayTest, ::testing::ValuesIn(kDayCases),
                         [](const auto& info) { return std::string(info.param.name); });

using DateChangeTest = test::MainWindowFixture;

// The date is looked at by every check's tick, not only the backup check's.
TEST_F(DateChangeTest, ExitCheckTickAfterMidnightRenewsTheDay) {
    clock_.now.day = 16;
    SetClock(0, 4, 0);
    Tick(kExitCheckTimer);
    EXPECT_EQ(Text(kIdDestinationField), "C:\\backup\\20261216");
    EXPECT_EQ(Text(kIdStatusLine), "");
}

}  // namespace
}  // namespace kelvray

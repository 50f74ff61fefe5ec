// A window that lives through the night, on a PC that sleeps or never powers off: every date a
// backup with its own stamp, or a word why not, over a fixed clock that ticks a minute at a time,
// crosses midnight, sleeps over the window (with and without Windows' power messages) and is set
// back.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "archiver_command_line.h"
#include "blank_status.h"
#include "clock_steps.h"
#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::operator<<;

const std::string kDay15 = test::ArchiverCommandLine("a -tzip C:\\backup\\20261215 C:\\work");
const std::string kDay16 = test::ArchiverCommandLine("a -tzip C:\\backup\\20261216 C:\\work");
using test::kBlankStatus;

// Backup-check ticks a minute apart from `first` to `last`, or, with `powerEvent`, Windows'
// WM_POWERBROADCAST at `first` and no tick. Before the first tick a field may be typed into,
// the last run ended (exit code 0), or "Backup now" answered with Yes.
struct Ticks : test::ClockStep<Ticks> {
    const char* backupTime = nullptr;
    const char* destination = nullptr;
    bool endRun = false;
    bool backupNow = false;
    WPARAM powerEvent = 0;
    bool applicationWindowOnly = false;  // the power message reaches the application window alone

    Ticks Typed(const char* text) const { return With(&Ticks::backupTime, text); }
    Ticks Destination(const char* text) const { return With(&Ticks::destination, text); }
    Ticks EndRun() const { return With(&Ticks::endRun, true); }
    Ticks BackupNow() const { return With(&Ticks::backupNow, true); }
    Ticks ApplicationWindowOnly() const { return With(&Ticks::applicationWindowOnly, true); }
};

constexpr test::OneTick<Ticks> At{};
constexpr test::TickEveryMinute<Ticks> Every{};
Ticks Power(WPARAM event, int day, int hour, int minute, int second = 0) {
    Ticks notice = At(day, hour, minute, second);
    notice.powerEvent = event;
    return notice;
}

// What the window shows after the ticks, and how many archiver runs were started by then.
struct Step {
    Ticks ticks;
    std::string status;
    std::size_t launches;
};

struct DayCase {
    const char* name;
    std::vector<Step> steps;  // the program starts at 15 December 12:00 with the backup time 12:30
    std::vector<std::string> commandLines;
    std::vector<std::string> reports;
};

const DayCase kDayCases[] = {
    {"SecondDayLaunchesWithItsOwnStampAndTheStatusIsCleared",
     {{Every(15, 12, 0, 15, 12, 30), kBlankStatus, 1},
      {At(15, 12, 31).EndRun(), test::FinishedAt("12:31:00"), 1},
      {Every(15, 12, 32, 16, 0, 0), "", 1},
      {Every(16, 0, 1, 16, 12, 40), "", 2}},
     {kDay15, kDay16},
     {}},
    {"AfterDaysOfSleepTheDayIsRenewed",
     {{Every(15, 12, 0, 15, 12, 30), kBlankStatus, 1},
      {At(15, 12, 31).EndRun(), test::FinishedAt("12:31:00"), 1},
      {Every(18, 9, 0, 18, 12, 29), "", 1},
      {At(18, 12, 30), "", 2}},
     {kDay15, test::ArchiverCommandLine("a -tzip C:\\backup\\20261218 C:\\work")},
     {}},
    {"EditedDestinationIsKeptAndBackedUpInto",
     {{Every(15, 12, 0, 15, 12, 29).Destination("D:\\mine"), kBlankStatus, 0},
      {Every(16, 0, 1, 16, 12, 29), "", 0},
      {At(16, 12, 30), "", 1}},
     {test::ArchiverCommandLine("a -tzip D:\\mine C:\\work")},
     {}},
    {"ClockSetBackAcrossTheWindowLaunchesOnce",
     {{Every(15, 12, 0, 15, 12, 31), kBlankStatus, 1},
      {At(15, 12, 29).EndRun(), test::FinishedAt("12:29:00"), 1},
      {Every(15, 12, 30, 15, 12, 40), test::FinishedAt("12:29:00"), 1}},
     {kDay15},
     {}},
    {"ClockSetBackToADateThatHadItsBackup",
     {{Every(15, 12, 0, 15, 12, 30), kBlankStatus, 1},
      {At(15, 12, 31).EndRun(), test::FinishedAt("12:31:00"), 1},
      {Every(15, 12, 32, 16, 12, 30), "", 2},
      {At(16, 12, 31).EndRun(), test::FinishedAt("12:31:00"), 2},
      {At(15, 12, 31), "", 2},
      {Every(15, 12, 32, 15, 12, 40), "", 2}},
     {kDay15, kDay16},
     {}},
    {"ManualStaysOffAcrossMidnight",
     {{Every(15, 12, 0, 16, 12, 40).Typed("MANUAL"), "", 0}},
     {},
     {}},
    {"StartedAfterTheWindowIsMissedOnceAndNotMadeUp",
     {{At(15, 12, 0).Typed("11:00"), test::MissedAt("11:00:00"), 0},
      {Every(15, 12, 1, 15, 18, 0), test::MissedAt("11:00:00"), 0}},
     {},
     {}},
    // The laptop's lid closed over the window: made up a minute after the wake, by the clock
    // alone, or sooner when Windows tells of the resume.
    {"SleptOverTheWindowIsMadeUpAMinuteAfterTheWake",
     {{Every(15, 12, 0, 15, 12, 29), kBlankStatus, 0},
      {At(15, 12, 40), kBlankStatus, 0},
      {At(15, 12, 41), kBlankStatus, 1},
      {At(15, 12, 42).EndRun(), test::FinishedAt("12:42:00"), 1},
      {Every(15, 12, 43, 15, 13, 0), test::FinishedAt("12:42:00"), 1}},
     {kDay15},
     {}},
    {"SleptOverTheWindowWithPowerMessages",
     {{Every(15, 12, 0, 15, 12, 29), kBlankStatus, 0},
      {Power(PBT_APMSUSPEND, 15, 12, 29, 30), kBlankStatus, 0},
      {Power(PBT_APMRESUMEAUTOMATIC, 15, 12, 39, 50), kBlankStatus, 0},
      {Power(PBT_APMRESUMESUSPEND, 15, 12, 39, 55), kBlankStatus, 0},
      {At(15, 12, 40), kBlankStatus, 0},
      {At(15, 12, 40, 50), kBlankStatus, 1},
      {At(15, 12, 41, 50).EndRun(), test::FinishedAt("12:41:50"), 1},
      {Every(15, 12, 43, 15, 13, 0), test::FinishedAt("12:41:50"), 1}},
     {kDay15},
     {}},
    {"WokenInsideTheWindowWaitsAMinute",
     {{Every(15, 12, 0, 15, 12, 25), kBlankStatus, 0},
      {At(15, 12, 30, 10), kBlankStatus, 0},
      {At(15, 12, 31, 10), kBlankStatus, 1}},
     {kDay15},
     {}},
    // A sleep too short for the clock to show: only the resume message makes the launch wait,
    // told to the application window alone, as a hidden main window may not hear it.
    {"ShortSleepInTheWindowWaitsWithPowerMessages",
     {{Every(15, 12, 0, 15, 12, 29), kBlankStatus, 0},
      {Power(PBT_APMSUSPEND, 15, 12, 29, 30).ApplicationWindowOnly(), kBlankStatus, 0},
      {Power(PBT_APMRESUMEAUTOMATIC, 15, 12, 30, 40).ApplicationWindowOnly(), kBlankStatus, 0},
      {At(15, 12, 30, 45), kBlankStatus, 0},
      {At(15, 12, 31, 45), kBlankStatus, 1}},
     {kDay15},
     {}},
    {"SleptIntoTheNextDayMakesUpItsWindowOnly",
     {{Every(15, 12, 0, 15, 12, 30), kBlankStatus, 1},
      {At(15, 12, 31).EndRun(), test::FinishedAt("12:31:00"), 1},
      {Every(15, 12, 32, 15, 17, 30), test::FinishedAt("12:31:00"), 1},
      {At(16, 13, 0), "", 1},
      {At(16, 13, 1), "", 2},
      {Every(16, 13, 2, 16, 14, 0), "", 2}},
     {kDay15, kDay16},
     {}},
    {"InvalidTimeIsReportedNotMissed",
     {{At(15, 12, 0).Typed("bogus"), kBlankStatus, 0}},
     {},
     {"'bogus' is not a valid time."}},
    // A run of "Backup now" defers the check: no second archiver beside it.
    {"RunInTheWindowDefersTheCheckToTheNextTick",
     {{Every(15, 12, 0, 15, 12, 28), kBlankStatus, 0},
      {At(15, 12, 29).BackupNow(), kBlankStatus, 1},
      {At(15, 12, 30), kBlankStatus, 1},
      {At(15, 12, 31).EndRun(), test::FinishedAt("12:31:00"), 2}},
     {kDay15, kDay15},
     {}},
    {"RunSpanningTheWindowsEndIsTheDaysBackup",
     {{Every(15, 12, 0, 15, 12, 28), kBlankStatus, 0},
      {At(15, 12, 29).BackupNow(), kBlankStatus, 1},
      {Every(15, 12, 30, 15, 12, 39), kBlankStatus, 1},
      {At(15, 12, 40).EndRun(), test::FinishedAt("12:40:00"), 1}},
     {kDay15},
     {}},
};

class EveryDayTest : public test::MainWindowFixture, public ::testing::WithParamInterface<DayCase> {
  protected:
    void Run(const Ticks& ticks) {
        if (ticks.powerEvent != 0) {
            // Windows may tell both windows, or only the application window, which no window
            // owns; told both, the main window hears it twice, once through the other.
            clock_.now = ticks.first;
            SendMessageA(application_->Handle(), WM_POWERBROADCAST, ticks.powerEvent, 0);
            if (!ticks.applicationWindowOnly)
                SendMessageA(Main(), WM_POWERBROADCAST, ticks.powerEvent, 0);
            return;
        }
        if (ticks.backupTime) SetText(kIdBackupTimeField, ticks.backupTime);
        if (ticks.destination) SetText(kIdDestinationField, ticks.destination);
        clock_.now = ticks.first;
        if (ticks.endRun) {
            archiver_.End(archiver_.LastRun(), 0);
            Pump();
        }
        if (ticks.backupNow) ManualRun();
        ticks.EachMinute([&](const LocalDateTime& at) {
            clock_.now = at;
            Tick(kBackupCheckTimer);
        });
    }
};

TEST_P(EveryDayTest, Ticks) {
    const DayCase& row = GetParam();
    test::ReportCatcher reports;
    SetText(kIdBackupTimeField, "12:30");
    ASSERT_EQ(Text(kIdDestinationField), "C:\\backup\\20261215");
    for (std::size_t index = 0; index < row.steps.size(); ++index) {
        const Step& step = row.steps[index];
        char where[48];
        std::snprintf(where, sizeof where, "step %zu, from %02d %02d:%02d:%02d", index + 1,
                      step.ticks.first.day, step.ticks.first.hour, step.ticks.first.minute,
                      step.ticks.first.second);
        SCOPED_TRACE(where);
        Run(step.ticks);
        EXPECT_EQ(Text(kIdStatusLine), step.status);
        EXPECT_EQ(archiver_.commandLines.size(), step.launches);
    }
    EXPECT_EQ(archiver_.commandLines, row.commandLines);
    EXPECT_EQ(reports.Texts(), row.reports);
}

INSTANTIATE_TEST_SUITE_P(Days, EveryDayTest, ::testing::ValuesIn(kDayCases), test::RowName{});

using DateChangeTest = test::MainWindowFixture;

// The clock runs on while a tick is handled: the tick that begins a moment before midnight
// renews the day and decides the backup on one reading, never with the old day's stamp on the
// new day's window.
TEST_F(DateChangeTest, TickStraddlingMidnightDecidesOnOneReading) {
    SetText(kIdBackupTimeField, "00:00");
    // A minute at a time up to the tick, so that none of them is a wake.
    for (LocalDateTime at = test::On(12, 15, 12, 1); at.day == 15; at = test::NextMinute(at)) {
        clock_.now = at;
        Tick(kBackupCheckTimer);
    }
    clock_.readings = {test::On(12, 15, 23, 59, 59), test::On(12, 16, 0, 0, 0)};
    Tick(kBackupCheckTimer);
    clock_.readings.clear();
    clock_.now = test::On(12, 16, 0, 1);
    Tick(kBackupCheckTimer);
    EXPECT_EQ(archiver_.commandLines, std::vector<std::string>{kDay16});
}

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

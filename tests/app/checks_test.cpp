// The three checks at their ticks with the clock standing at noon: when the backup check
// launches and when it switches itself off, when the shutdown check powers off, when the exit
// check ends the program, and the timers that the window really sets and kills.
#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "archiver_command_line.h"
#include "blank_status.h"
#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"
#include "toolkit/control_subclasses.h"

namespace kelvray {
namespace {

using ChecksTest = test::MainWindowFixture;
const std::string kCommandLine = test::ArchiverCommandLine("a -tzip C:\\backup\\20261215 C:\\work");

struct BackupCase {
    const char* name;
    const char* backupTime;  // at the first tick, the clock at 12:00:00
    int emptiedField;        // a field emptied for the first tick, or 0
    bool firstLaunches;      // the first tick launches
    bool laterTickLaunches;  // a later tick, with 11:59 and both fields filled, launches
    std::string status;      // the status line after the first tick
    std::vector<std::string> report;
};

using test::kBlankStatus;
const BackupCase kBackupCases[] = {
    {"MinuteAgoLaunchesOnce", "11:59", 0, true, false, kBlankStatus, {}},
    {"JustUnderThreeMinutesAgoLaunches", "11:57:01", 0, true, false, kBlankStatus, {}},
    // A window that passed without a launch is said, not reported; the check stays on, so a
    // backup time typed later that day still acts.
    {"ThreeMinutesAgoIsMissed", "11:57", 0, false, true, test::MissedAt("11:57:00"), {}},
    {"NowLaunches", "12:00", 0, true, false, kBlankStatus, {}},
    {"FutureTimeWaits", "12:02", 0, false, true, kBlankStatus, {}},
    {"MoreThanThreeMinutesAgoIsMissed", "11:56", 0, false, true, test::MissedAt("11:56:00"), {}},
    {"LowerCaseManualSwitchesTheCheckOff", "manual", 0, false, false, kBlankStatus, {}},
    {"EmptySourceSpendsTheCheckAndNamesTheField",
     "11:59",
     kIdSourceField,
     false,
     false,
     test::FailAt("12:00:00"),
     {"Nothing was backed up: \"What to backup\" is empty."}},
    {"EmptyDestinationSpendsTheCheckAndNamesTheField",
     "11:59",
     kIdDestinationField,
     false,
     false,
     test::FailAt("12:00:00"),
     {"Nothing was backed up: \"Where to keep backup\" is empty."}},
    {"InvalidTimeIsReportedAndTheCheckStaysOn",
     "bogus",
     0,
     false,
     true,
     kBlankStatus,
     {"'bogus' is not a valid time."}},
};

// A failing row prints as its name and fields, not as the struct's bytes.
void PrintTo(const BackupCase& row, std::ostream* out) {
    *out << row.name << " (backup time \"" << row.backupTime << "\")";
}

class BackupCheckTest : public ChecksTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupCheckTest, FirstTickAndALaterOne) {
    const BackupCase& row = GetParam();
    test::ReportCatcher reports;
    SetText(kIdBackupTimeField, row.backupTime);
    if (row.emptiedField) SetText(row.emptiedField, "");
    Tick(kBackupCheckTimer);
    EXPECT_EQ(archiver_.commandLines.size(), row.firstLaunches ? 1u : 0u);
    EXPECT_EQ(reports.Texts(), row.report);
    EXPECT_EQ(Text(kIdStatusLine), row.status);

    if (!archiver_.commandLines.empty()) archiver_.End(archiver_.LastRun(), 0);
    Pump();
    SetText(kIdBackupTimeField, "11:59");
    SetText(kIdSourceField, "C:\\work");
    SetText(kIdDestinationField, "C:\\backup\\20261215");
    Tick(kBackupCheckTimer);
    const std::size_t expected = (row.firstLaunches ? 1u : 0u) + (row.laterTickLaunches ? 1u : 0u);
    ASSERT_EQ(archiver_.commandLines.size(), expected);
    for (const std::string& commandLine : archiver_.commandLines)
        EXPECT_EQ(commandLine, kCommandLine);
    // The backup check's timer goes on through the day, to see the date change.
    EXPECT_EQ(std::count(timers_.calls.begin(), timers_.calls.end(), "kill 3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, BackupCheckTest, ::testing::ValuesIn(kBackupCases),
                         test::RowName{});

struct ShutdownCase {
    const char* name;
    const char* shutdownTime;  // the clock at 12:00:00
    const char* notShutdownAfter;
    std::size_t powerOffs;
    bool switchedOff;
    std::vector<std::string> report;
};

const ShutdownCase kShutdownCases[] = {
    {"BetweenTheTwoPowersOff", "11:58", "12:02", 1, false, {}},
    {"ShutdownTimeAhead", "12:02", "12:04", 0, false, {}},
    {"NotShutdownAfterEqualToShutdownTime", "11:58", "11:58", 0, false, {}},
    {"NotShutdownAfterBeforeShutdownTime", "11:58", "11:56", 0, false, {}},
    {"NowPastNotShutdownAfter", "11:56", "11:58", 0, false, {}},
    {"InvalidNotShutdownAfterIsNotReadBeforeShutdownTime", "12:02", "later", 0, false, {}},
    {"InvalidNotShutdownAfterIsReportedOnceShutdownTimeHasPassed",
     "11:58",
     "later",
     0,
     false,
     {"'later' is not a valid time."}},
    {"MixedCaseNoShutdownSwitchesTheCheckOff", "No Shutdown", "12:02", 0, true, {}},
};

void PrintTo(const ShutdownCase& row, std::ostream* out) {
    *out << row.name << " (shutdown time \"" << row.shutdownTime << "\", not after \""
         << row.notShutdownAfter << "\")";
}

class ShutdownCheckTest : public ChecksTest, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(ShutdownCheckTest, Tick) {
    const ShutdownCase& row = GetParam();
    test::ReportCatcher reports;
    SetText(kIdShutdownTimeField, row.shutdownTime);
    SetText(kIdNotShutdownAfterField, row.notShutdownAfter);
    Tick(kShutdownCheckTimer);
    EXPECT_EQ(powerOff_.requests.size(), row.powerOffs);
    EXPECT_EQ(reports.Texts(), row.report);
    // A switched-off check acts no more, even where it would.
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField, "12:02");
    Tick(kShutdownCheckTimer);
    EXPECT_EQ(powerOff_.requests.size(), row.powerOffs + (row.switchedOff ? 0u : 1u));
    expectedPowerOffs_ = static_cast<int>(row.powerOffs) + (row.switchedOff ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ticks, ShutdownCheckTest, ::testing::ValuesIn(kShutdownCases),
                         test::RowName{});

TEST_F(ChecksTest, RunningArchiverDefersThePowerOffToTheFirstTickAfterItEnded) {
    ScheduledRun();
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField, "12:30");
    Tick(kShutdownCheckTimer);
    EXPECT_TRUE(powerOff_.requests.empty()) << "powered off while 7-Zip writes the archive";
    archiver_.End(archiver_.LastRun(), 0);
    Pump();
    SetClock(12, 5, 0);
    Tick(kShutdownCheckTimer);
    EXPECT_EQ(powerOff_.requests.size(), 1u);
    expectedPowerOffs_ = 1;
}

struct ExitCase {
    const char* name;
    const char* exitTime;  // the clock at 12:00:00
    bool closes;
    std::vector<std::string> report;
};

const ExitCase kExitCases[] = {
    {"MinuteAgoCloses", "11:59", true, {}},
    {"MinuteAgoWithBlanksAroundCloses", "  11:59 ", true, {}},
    {"NowCloses", "12:00", true, {}},
    {"SecondAheadWaits", "12:00:01", false, {}},
    {"FutureTimeWaits", "12:02", false, {}},
    {"EmptyNeverActs", "", false, {}},
    {"BlanksNeverAct", "   ", false, {}},
    {"TabIsReported", "\t11:59", false, {"'\t11:59' is not a valid time."}},
};

void PrintTo(const ExitCase& row, std::ostream* out) {
    *out << row.name << " (exit time \"" << row.exitTime << "\")";
}

class ExitCheckTest : public ChecksTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCheckTest, Tick) {
    const ExitCase& row = GetParam();
    test::ReportCatcher reports;
    SetText(kIdExitTimeField, row.exitTime);
    Tick(kExitCheckTimer);
    EXPECT_EQ(application_->Terminated(), row.closes);
    EXPECT_EQ(reports.Texts(), row.report);
}

INSTANTIATE_TEST_SUITE_P(Ticks, ExitCheckTest, ::testing::ValuesIn(kExitCases), test::RowName{});

// The intervals that the program promises, in minutes: the shutdown check every 5, the backup
// check every minute, the exit check every 5.
TEST_F(ChecksTest, WindowSetsTheThreeTimersAndKillsEachWhenItsCheckEndsOrTheWindowGoes) {
    const auto ms = [](std::chrono::minutes minutes) {
        return std::to_string(std::chrono::milliseconds(minutes).count());
    };
    std::vector<std::string> expected = {"set 2 " + ms(std::chrono::minutes{5}),
                                         "set 3 " + ms(std::chrono::minutes{1}),
                                         "set 4 " + ms(std::chrono::minutes{5})};
    EXPECT_EQ(timers_.calls, expected);
    // The settings' NO SHUTDOWN switches the shutdown check off for the run: its timer goes at
    // once. MANUAL switches the backup check off for the day only: its timer watches the date.
    Tick(kShutdownCheckTimer);
    Tick(kBackupCheckTimer);
    expected.push_back("kill 2");
    EXPECT_EQ(timers_.calls, expected);
    main_->Destroy();
    expected.push_back("kill 3");
    expected.push_back("kill 4");
    EXPECT_EQ(timers_.calls, expected);
}

TEST_F(ChecksTest, DoubleClickOnTheShutdownTimeAnsweredYesAsksForThePlannedPowerOff) {
    SetText(kIdShutdownTimeField, "NO SHUTDOWN");
    const UINT_PTR answer = SetTimer(nullptr, 0, 50, &test::AnswerYes);
    SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdShutdownTimeField, kNotifyDoubleClicked),
                 reinterpret_cast<LPARAM>(Control(kIdShutdownTimeField)));
    KillTimer(nullptr, answer);
    EXPECT_EQ(powerOff_.requests.size(), 1u);
    expectedPowerOffs_ = 1;  // with its flags and reason, checked as the test ends
}

}  // namespace
}  // namespace kelvray

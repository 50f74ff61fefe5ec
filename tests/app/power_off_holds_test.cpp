// What holds the power-off and the exit back for the day's backup beyond its run: the backup
// check's failure report while it waits for the user (the power-off or the exit would close it
// unread), and the double-click's "Yes" while 7-Zip runs, which powers off once the run has ended;
// and the record of a day that the hold left without its power-off. The reports are kept open
// while ticks come from inside their own modal loops, as Windows delivers them there.
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::operator<<;

// The records as the log's calls get them: type, id and text.
const std::string kWaitsRecord =
    "4 34 Power-off asked for by the user waits for the running backup.";
const std::string kByHandRecord = "4 33 Power-off asked for by the user.";
std::string NoPowerOffRecord(const std::string& notShutdownAfter) {
    return "2 32 No power-off today: the backup went on past the not-shutdown-after time " +
           notShutdownAfter;
}
std::string ReportLeftOpenRecord(const std::string& notShutdownAfter) {
    return "2 32 No power-off today: the failed backup's report was left open past the "
           "not-shutdown-after time " +
           notShutdownAfter;
}
const std::string kRunFailedRecord =
    "2 35 Power-off asked for by the user called off: the backup that it waited for failed";
using test::kPowerOffWaits;

// How the scheduled backup fails, each with a report on the backup check's channel.
enum class Failure { LaunchFails, EndsWith1, EndsWith2, NothingToBackUp };
// Which check's ticks come while the report is open, and when the user answers it.
enum class Road { ShutdownTick, ExitTick, ShutdownTickAnsweredLate };

struct FailureRow {
    const char* name;
    Failure failure;
};
struct RoadRow {
    const char* name;
    Road road;
};
const FailureRow kFailures[] = {{"LaunchFails", Failure::LaunchFails},
                                {"EndsWith1", Failure::EndsWith1},
                                {"EndsWith2", Failure::EndsWith2},
                                {"NothingToBackUp", Failure::NothingToBackUp}};
const RoadRow kRoads[] = {{"ShutdownTick", Road::ShutdownTick},
                          {"ExitTick", Road::ExitTick},
                          {"ShutdownTickAnsweredLate", Road::ShutdownTickAnsweredLate}};

using HoldCase = std::tuple<FailureRow, RoadRow>;

class ReportHoldTest : public test::MainWindowFixture,
                       public ::testing::WithParamInterface<HoldCase> {
  protected:
    // The scheduled backup at 12:00 failing as `failure` says; its report opens inside this call.
    void FailScheduledBackup(Failure failure) {
        if (failure == Failure::LaunchFails) archiver_.launchError = ERROR_FILE_NOT_FOUND;
        if (failure == Failure::NothingToBackUp) SetText(kIdSourceField, "");
        const std::uint32_t run = ScheduledRun();
        if (failure == Failure::EndsWith1 || failure == Failure::EndsWith2)
            EndAt(run, failure == Failure::EndsWith1 ? 1 : 2, 12, 1, 0);
    }
};

// The power-off is due from 11:58 to 12:30, or the exit from 11:59; the backup fails at 12:00
// or 12:01, and its report stays open over the ticks until 12:10 (past 12:30 when answered late);
// the next tick after the answer comes at 12:15 (12:45).
TEST_P(ReportHoldTest, NothingWhileTheReportIsOpenThenTheNextTickActs) {
    const Failure failure = std::get<0>(GetParam()).failure;
    const Road road = std::get<1>(GetParam()).road;
    if (road == Road::ExitTick) {
        SetText(kIdExitTimeField, "11:59");
    } else {
        SetText(kIdShutdownTimeField, "11:58");
        SetText(kIdNotShutdownAfterField, "12:30");
    }
    const unsigned timer = road == Road::ExitTick ? kExitCheckTimer : kShutdownCheckTimer;
    test::ReportCatcher reports([&] {
        const std::vector<int> minutes = road == Road::ShutdownTickAnsweredLate
                                             ? std::vector<int>{5, 25, 30, 35, 40}
                                             : std::vector<int>{5, 10};
        for (const int minute : minutes) {
            SetClock(12, minute, 0);
            Tick(timer);
            Tick(kBackupCheckTimer);
            EXPECT_TRUE(powerOff_.requests.empty()) << "powered off at 12:" << minute;
            EXPECT_FALSE(application_->Terminated()) << "ended at 12:" << minute;
        }
    });
    FailScheduledBackup(failure);
    ASSERT_TRUE(reports.HeldOne());
    EXPECT_EQ(reports.Texts().size(), 1u);

    const bool late = road == Road::ShutdownTickAnsweredLate;
    SetClock(12, late ? 45 : 15, 0);
    Tick(timer);
    EXPECT_EQ(powerOff_.requests.size(), road == Road::ShutdownTick ? 1u : 0u);
    EXPECT_EQ(application_->Terminated(), road == Road::ExitTick);
    // The PC stays on with the report in front: said once, with the time it stayed on past.
    EXPECT_EQ(RecordsOf({EventKind::NoPowerOffToday}),
              late ? std::vector<std::string>{ReportLeftOpenRecord("12:30:00")}
                   : std::vector<std::string>{});
    expectedPowerOffs_ = static_cast<int>(powerOff_.requests.size());
}

INSTANTIATE_TEST_SUITE_P(Failures, ReportHoldTest,
                         ::testing::Combine(::testing::ValuesIn(kFailures),
                                            ::testing::ValuesIn(kRoads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// A report of another check, open while the ticks come, holds nothing back.
struct OtherChannelCase {
    const char* name;
    unsigned reportingTimer;  // its check reports the field's text as not a time
    unsigned actingTimer;     // its check acts while that report is open
};

const OtherChannelCase kOtherChannels[] = {
    {"ExitCheckReportPowersOff", kExitCheckTimer, kShutdownCheckTimer},
    {"ShutdownCheckReportExits", kShutdownCheckTimer, kExitCheckTimer},
};

class OtherChannelTest : public test::MainWindowFixture,
                         public ::testing::WithParamInterface<OtherChannelCase> {};

TEST_P(OtherChannelTest, ActsAtTheTickAsWithoutTheReport) {
    const OtherChannelCase& row = GetParam();
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField,
            row.reportingTimer == kShutdownCheckTimer ? "later" : "12:30");
    SetText(kIdExitTimeField, row.reportingTimer == kExitCheckTimer ? "soon" : "11:59");
    const bool powersOff = row.actingTimer == kShutdownCheckTimer;
    test::ReportCatcher reports([&] {
        Tick(row.actingTimer);
        EXPECT_EQ(powerOff_.requests.size(), powersOff ? 1u : 0u);
        EXPECT_EQ(application_->Terminated(), !powersOff);
    });
    Tick(row.reportingTimer);
    EXPECT_TRUE(reports.HeldOne());
    expectedPowerOffs_ = powersOff ? 1 : 0;
}

INSTANTIATE_TEST_SUITE_P(Channels, OtherChannelTest, ::testing::ValuesIn(kOtherChannels),
                         test::RowName{});

class NoPowerOffTodayTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        SetText(kIdShutdownTimeField, "11:58");
        SetText(kIdNotShutdownAfterField, "12:30");
    }
    // The shutdown check's tick at hh:mm on `day` of the month.
    void ShutdownTickAt(int day, int hour, int minute) {
        clock_.now.day = day;
        SetClock(hour, minute, 0);
        Tick(kShutdownCheckTimer);
    }
};

// Held by "Backup now"'s run past the not-shutdown-after time: said once that day, also when a
// later not-shutdown-after time typed then is held and passed again; a day whose hold ended with
// the power-off says nothing; a later day that is held again says it again.
TEST_F(NoPowerOffTodayTest, SaidOnceADayAndOnlyOnADayThatHappens) {
    std::uint32_t run = ManualRun();
    ShutdownTickAt(15, 12, 5);
    ShutdownTickAt(15, 12, 30);
    ShutdownTickAt(15, 12, 35);
    SetText(kIdNotShutdownAfterField, "13:00");
    ShutdownTickAt(15, 12, 50);
    ShutdownTickAt(15, 13, 0);
    SetText(kIdNotShutdownAfterField, "12:30");
    EndAt(run, 0, 13, 2, 0);
    ShutdownTickAt(15, 13, 5);
    EXPECT_EQ(RecordsOf({EventKind::NoPowerOffToday}),
              std::vector<std::string>{NoPowerOffRecord("12:30:00")});

    clock_.now.day = 16;
    SetClock(12, 0, 0);
    run = ManualRun();
    ShutdownTickAt(16, 12, 5);
    EndAt(run, 0, 12, 7, 0);
    ShutdownTickAt(16, 12, 10);
    ASSERT_EQ(powerOff_.requests.size(), 1u) << "the power-off after the run";
    ShutdownTickAt(16, 12, 35);
    EXPECT_EQ(RecordsOf({EventKind::NoPowerOffToday}).size(), 1u);

    clock_.now.day = 17;
    SetClock(12, 0, 0);
    run = ManualRun();
    ShutdownTickAt(17, 12, 5);
    ShutdownTickAt(17, 12, 30);
    EXPECT_EQ(
        RecordsOf({EventKind::NoPowerOffToday}),
        (std::vector<std::string>{NoPowerOffRecord("12:30:00"), NoPowerOffRecord("12:30:00")}));
    EndAt(run, 0, 12, 40, 0);
    expectedPowerOffs_ = 1;
}

// A not-shutdown-after time just before midnight: the next tick after the hold is on the next
// day, which says the day that ended without its power-off, once.
TEST_F(NoPowerOffTodayTest, HeldIntoTheNextDayIsSaidAtTheDateChange) {
    SetText(kIdShutdownTimeField, "23:00");
    SetText(kIdNotShutdownAfterField, "23:59");
    SetClock(23, 50, 0);
    const std::uint32_t run = ManualRun();
    ShutdownTickAt(15, 23, 55);
    EXPECT_TRUE(RecordsOf({EventKind::NoPowerOffToday}).empty());
    ShutdownTickAt(16, 0, 0);
    ShutdownTickAt(16, 0, 5);
    EXPECT_EQ(RecordsOf({EventKind::NoPowerOffToday}),
              std::vector<std::string>{NoPowerOffRecord("23:59:00")});
    EndAt(run, 0, 0, 7, 0);
}

class DoubleClickDuringRunTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // What stood when the power-off was asked for.
        powerOff_.onRequest = [this] {
            statusAtRequest_ = Text(kIdStatusLine);
            recordsAtRequest_ =
                RecordsOf({EventKind::PowerOffWaitsForBackup, EventKind::PowerOffByHand});
        };
    }
    std::string statusAtRequest_;
    std::vector<std::string> recordsAtRequest_;
};

// "Yes" while "Backup now"'s 7-Zip runs: the status line and the icon's tip say that the
// power-off waits, and how to call it off, and the power-off is asked for once the run's end is
// shown.
TEST_F(DoubleClickDuringRunTest, BackupNowsRunEndsFirstThenThePowerOff) {
    SetClock(23, 58, 0);
    const std::uint32_t run = ManualRun();
    DoubleClickAnsweredYes();
    EXPECT_TRUE(powerOff_.requests.empty()) << "powered off while 7-Zip writes the archive";
    EXPECT_EQ(Text(kIdStatusLine), kPowerOffWaits);
    EXPECT_EQ(RecordsOf({EventKind::PowerOffWaitsForBackup, EventKind::PowerOffByHand}),
              std::vector<std::string>{kWaitsRecord});
    ClickHide();
    ASSERT_FALSE(shell_.calls.empty());
    EXPECT_EQ(std::string(shell_.calls.back().data.szTip), test::Tip(kPowerOffWaits));

    SetClock(23, 59, 0);
    Tick(kExitCheckTimer);
    EXPECT_TRUE(powerOff_.requests.empty());

    EndAt(run, 0, 23, 59, 30);
    ASSERT_EQ(powerOff_.requests.size(), 1u);
    EXPECT_EQ(statusAtRequest_, test::FinishedAt("23:59:30"));
    EXPECT_EQ(recordsAtRequest_, (std::vector<std::string>{kWaitsRecord, kByHandRecord}));
    EXPECT_EQ(std::string(shell_.calls.back().data.szTip), test::Tip(test::FinishedAt("23:59:30")));
    expectedPowerOffs_ = 1;
}

// A scheduled run that fails calls the power-off off: the status line and the record say so, the
// report is shown, and its answer powers nothing off.
TEST_F(DoubleClickDuringRunTest, FailedScheduledRunCallsItOff) {
    const std::uint32_t run = ScheduledRun();
    DoubleClickAnsweredYes();
    test::ReportCatcher reports([&] {
        for (const unsigned timer : {kBackupCheckTimer, kShutdownCheckTimer, kExitCheckTimer})
            Tick(timer);
        EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:01:00") + "; no power-off");
    });
    EndAt(run, 2, 12, 1, 0);
    ASSERT_TRUE(reports.HeldOne());
    EXPECT_EQ(reports.Texts().size(), 1u);
    SetClock(12, 5, 0);
    Tick(kShutdownCheckTimer);
    Tick(kBackupCheckTimer);
    EXPECT_TRUE(powerOff_.requests.empty()) << "powered off after the failed run's report";
    EXPECT_EQ(RecordsOf({EventKind::PowerOffWaitsForBackup, EventKind::PowerOffByHand,
                         EventKind::PowerOffCalledOff}),
              (std::vector<std::string>{kWaitsRecord, kRunFailedRecord}));
}

// A run whose end is never announced, or not yet taken when a tick comes: the tick takes it, shows
// its outcome and lets the power-off go.
TEST_F(DoubleClickDuringRunTest, UnannouncedEndIsTakenAtTheNextTick) {
    const std::uint32_t run = ManualRun();
    DoubleClickAnsweredYes();
    archiver_.End(run, 0, /*announced=*/false);
    SetClock(12, 1, 0);
    Pump();
    EXPECT_TRUE(powerOff_.requests.empty());
    Tick(kBackupCheckTimer);
    ASSERT_EQ(powerOff_.requests.size(), 1u);
    EXPECT_EQ(statusAtRequest_, test::FinishedAt("12:01:00"));
    expectedPowerOffs_ = 1;
}

// Without a run, "Yes" powers off at once.
TEST_F(DoubleClickDuringRunTest, WithoutARunYesPowersOffAtOnce) {
    DoubleClickAnsweredYes();
    EXPECT_EQ(powerOff_.requests.size(), 1u);
    EXPECT_EQ(recordsAtRequest_, std::vector<std::string>{kByHandRecord});
    expectedPowerOffs_ = 1;
}

}  // namespace
}  // namespace kelvray

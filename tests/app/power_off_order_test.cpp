// What stands when the window asks Windows to power off, and when it asks: the shutdown check's
// record is written before the call (an accepted power-off may end the program inside it); the
// double-click's power-off that waited for a run goes once the report that held it is answered,
// once; and the date change says a wait in the status line and the tip only where one stands.
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "status_texts.h"

namespace kelvray {
namespace {

const std::string kScheduledRecord = "4 30 Scheduled power-off asked for.";
const std::string kByHandRecord = "4 33 Power-off asked for by the user.";

class PowerOffOrderTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The records that the power-off's call finds written.
        powerOff_.onRequest = [this] {
            recordsAtRequest_.push_back(
                RecordsOf({EventKind::PowerOffRequested, EventKind::PowerOffByHand}));
        };
    }
    std::vector<std::vector<std::string>> recordsAtRequest_;
};

// Windows accepts the shutdown check's power-off (the fixture's fallback call is accepted).
TEST_F(PowerOffOrderTest, ScheduledPowerOffsRecordIsWrittenBeforeTheCall) {
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField, "12:30");
    Tick(kShutdownCheckTimer);
    ASSERT_EQ(powerOff_.requests.size(), 1u);
    EXPECT_EQ(recordsAtRequest_, (std::vector<std::vector<std::string>>{{kScheduledRecord}}));
    expectedPowerOffs_ = 1;
}

// "Yes" while "Backup now"'s 7-Zip runs; the backup check's report (a backup time that is not a
// time) opens while it runs, and the run ends well while the report is open: nothing while it is
// open, and after its answer and a further tick the one power-off was asked for.
TEST_F(PowerOffOrderTest, RunEndedWhileAReportIsOpenPowersOffOnceAfterTheAnswer) {
    const std::uint32_t run = ManualRun();
    DoubleClickAnsweredYes();
    ASSERT_TRUE(powerOff_.requests.empty()) << "powered off while 7-Zip writes the archive";
    SetText(kIdBackupTimeField, "soon");
    test::ReportCatcher reports([&] {
        EndAt(run, 0, 12, 1, 0);
        EXPECT_EQ(Text(kIdStatusLine), test::FinishedAt("12:01:00"));
        EXPECT_TRUE(powerOff_.requests.empty()) << "powered off over the open report";
    });
    Tick(kBackupCheckTimer);
    ASSERT_TRUE(reports.HeldOne());
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{"'soon' is not a valid time."});

    SetClock(12, 5, 0);
    Tick(kExitCheckTimer);
    EXPECT_EQ(powerOff_.requests.size(), 1u);
    SetClock(12, 10, 0);
    Tick(kExitCheckTimer);
    Pump();
    EXPECT_EQ(powerOff_.requests.size(), 1u) << "asked for more than once";
    EXPECT_EQ(recordsAtRequest_, (std::vector<std::vector<std::string>>{{kByHandRecord}}));
    expectedPowerOffs_ = static_cast<int>(powerOff_.requests.size());
}

// "Backup now"'s run goes over midnight without a double-click: the first tick of the new day
// clears the status line and the tip, and says no wait.
TEST_F(PowerOffOrderTest, DateChangeDuringARunWithoutAYesShowsNoWait) {
    SetClock(23, 58, 0);
    const std::uint32_t run = ManualRun();
    ClickHide();
    ASSERT_FALSE(shell_.calls.empty());
    clock_.now.day = 16;
    SetClock(0, 1, 0);
    Tick(kExitCheckTimer);
    EXPECT_EQ(Text(kIdStatusLine), "");
    EXPECT_STREQ(shell_.calls.back().data.szTip, "kelvray");
    EndAt(run, 0, 0, 2, 0);
    EXPECT_EQ(Text(kIdStatusLine), test::FinishedAt("0:02:00"));
}

}  // namespace
}  // namespace kelvray

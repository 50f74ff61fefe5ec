// The day's order after a wake: every timer falls due at once, and the backup that the day owes
// comes before the power-off and the exit, which wait for its run to end; a day that owes nothing
// powers off and exits at the first tick, as before. Over a fixed clock that jumps over a sleep,
// with the checks' ticks in the order a test gives.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "row_names.h"

namespace kelvray {
namespace {

using test::operator<<;

LocalDateTime At(int hour, int minute, int second = 0) {
    return LocalDateTime{2026, 12, 15, hour, minute, second, 0};
}

enum class Event { ShutdownTick, BackupTick, ExitTick, RunEnds, Resume };

// At a time, one event, and what the program has done by then.
struct Step {
    LocalDateTime at;
    Event event;
    std::size_t launches;
    std::size_t powerOffs;
    bool ended;
};

struct OrderCase {
    const char* name;
    // The fields; the program starts at 12:00 and sleeps from just after its first backup tick.
    const char* backupTime;
    const char* shutdownTime;
    const char* exitTime;
    std::vector<Step> steps;
};

constexpr Event kShutdown = Event::ShutdownTick;
constexpr Event kBackup = Event::BackupTick;
constexpr Event kExit = Event::ExitTick;

const OrderCase kOrderCases[] = {
    // Asleep 12:00 to 19:00 with the backup at 12:30, the shutdown at 18:00 and not-shutdown-after
    // 23:00: the backup a minute after the wake, the power-off at the first tick after its end.
    {"SleptOverBackupAndShutdownShutdownTickFirst",
     "12:30",
     "18:00",
     "",
     {{At(19, 0, 1), kShutdown, 0, 0, false},
      {At(19, 0, 1), kBackup, 0, 0, false},
      {At(19, 0, 1), kExit, 0, 0, false},
      {At(19, 0, 40), kShutdown, 0, 0, false},
      {At(19, 1, 1), kBackup, 1, 0, false},
      {At(19, 5, 1), kShutdown, 1, 0, false},
      {At(19, 7, 0), Event::RunEnds, 1, 0, false},
      {At(19, 10, 1), kShutdown, 1, 1, false}}},
    {"SleptOverBackupAndShutdownBackupTickFirst",
     "12:30",
     "18:00",
     "",
     {{At(19, 0, 1), kBackup, 0, 0, false},
      {At(19, 0, 1), kShutdown, 0, 0, false},
      {At(19, 1, 1), kBackup, 1, 0, false},
      {At(19, 5, 1), kShutdown, 1, 0, false},
      {At(19, 7, 0), Event::RunEnds, 1, 0, false},
      {At(19, 10, 1), kShutdown, 1, 1, false}}},
    // Windows told of the resume before any tick came.
    {"SleptOverBackupAndShutdownResumeToldFirst",
     "12:30",
     "18:00",
     "",
     {{At(19, 0, 0), Event::Resume, 0, 0, false},
      {At(19, 0, 1), kShutdown, 0, 0, false},
      {At(19, 0, 1), kBackup, 0, 0, false},
      {At(19, 1, 1), kBackup, 1, 0, false},
      {At(19, 5, 1), kShutdown, 1, 0, false},
      {At(19, 5, 30), Event::RunEnds, 1, 0, false},
      {At(19, 10, 1), kShutdown, 1, 1, false}}},
    // An exit time passed in the sleep: no exit until the owed backup ran and ended.
    {"SleptOverBackupAndExitTime",
     "12:30",
     "NO SHUTDOWN",
     "18:30",
     {{At(19, 0, 1), kExit, 0, 0, false},
      {At(19, 0, 1), kBackup, 0, 0, false},
      {At(19, 0, 30), kExit, 0, 0, false},
      {At(19, 1, 1), kBackup, 1, 0, false},
      {At(19, 5, 1), kExit, 1, 0, false},
      {At(19, 7, 0), Event::RunEnds, 1, 0, false},
      {At(19, 10, 1), kExit, 1, 0, true}}},
    // Nothing owed: the first tick acts, as before.
    {"ManualDayPowersOffAtTheFirstTick",
     "MANUAL",
     "18:00",
     "",
     {{At(19, 0, 1), kShutdown, 0, 1, false}, {At(19, 0, 1), kBackup, 0, 1, false}}},
    {"ManualDayExitsAtTheFirstTick",
     "manual",
     "NO SHUTDOWN",
     "18:30",
     {{At(19, 0, 1), kExit, 0, 0, true}}},
    {"BackupTimeAfterTheWakePowersOffAtTheFirstTick",
     "20:00",
     "18:00",
     "",
     {{At(19, 0, 1), kShutdown, 0, 1, false}, {At(19, 0, 1), kBackup, 0, 1, false}}},
};

class WakeOrderTest : public test::MainWindowFixture,
                      public ::testing::WithParamInterface<OrderCase> {
  protected:
    void Run(const Step& step) {
        clock_.now = step.at;
        switch (step.event) {
            case Event::ShutdownTick:
                Tick(kShutdownCheckTimer);
                break;
            case Event::BackupTick:
                Tick(kBackupCheckTimer);
                break;
            case Event::ExitTick:
                Tick(kExitCheckTimer);
                break;
            case Event::RunEnds:
                archiver_.End(archiver_.LastRun(), 0);
                Pump();
                break;
            case Event::Resume:
                SendMessageA(application_->Handle(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
                break;
        }
    }
};

TEST_P(WakeOrderTest, Steps) {
    const OrderCase& row = GetParam();
    test::ReportCatcher reports;
    SetText(kIdBackupTimeField, row.backupTime);
    SetText(kIdShutdownTimeField, row.shutdownTime);
    SetText(kIdNotShutdownAfterField, "23:00");
    SetText(kIdExitTimeField, row.exitTime);
    // The last tick before the lid closed.
    Tick(kBackupCheckTimer);
    for (std::size_t index = 0; index < row.steps.size(); ++index) {
        const Step& step = row.steps[index];
        char where[48];
        std::snprintf(where, sizeof where, "step %zu at %02d:%02d:%02d", index + 1, step.at.hour,
                      step.at.minute, step.at.second);
        SCOPED_TRACE(where);
        Run(step);
        EXPECT_EQ(archiver_.commandLines.size(), step.launches);
        EXPECT_EQ(powerOff_.requests.size(), step.powerOffs);
        EXPECT_EQ(application_->Terminated(), step.ended);
    }
    expectedPowerOffs_ = static_cast<int>(powerOff_.requests.size());
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Wakes, WakeOrderTest, ::testing::ValuesIn(kOrderCases), test::RowName{});

using WakeNoticeTest = test::MainWindowFixture;

// Hidden in the notification area, the main window may hear nothing of the resume: the
// application window, which Windows is sure to tell, hands it on all the same, and a short sleep
// inside the window still waits the network's minute.
TEST_F(WakeNoticeTest, ResumeToldToTheApplicationWindowWhileHiddenMarksTheWake) {
    SetText(kIdBackupTimeField, "12:30");
    for (int minute = 1; minute <= 29; ++minute) {
        clock_.now = At(12, minute);
        Tick(kBackupCheckTimer);
    }
    ClickHide();
    ASSERT_FALSE(IsWindowVisible(Main()));
    clock_.now = At(12, 30, 40);
    SendMessageA(application_->Handle(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    clock_.now = At(12, 30, 45);
    Tick(kBackupCheckTimer);
    EXPECT_EQ(archiver_.commandLines.size(), 0u) << "launched before the network's minute";
    clock_.now = At(12, 31, 45);
    Tick(kBackupCheckTimer);
    EXPECT_EQ(archiver_.commandLines.size(), 1u);
}

// The application window registers for the notices, which a PC with Modern Standby sends only
// then, and gives the same registration back as it goes.
TEST_F(WakeNoticeTest, ApplicationWindowRegistersForSuspendAndResumeAndGivesItBack) {
    const HWND window = application_->Handle();
    ASSERT_EQ(suspendResume_.calls.size(), 1u);
    EXPECT_TRUE(suspendResume_.calls[0].registers);
    EXPECT_EQ(suspendResume_.calls[0].handle, window);
    EXPECT_EQ(suspendResume_.calls[0].flags, static_cast<DWORD>(DEVICE_NOTIFY_WINDOW_HANDLE));
    main_.reset();
    EXPECT_EQ(suspendResume_.calls.size(), 1u) << "given back while the application window lives";
    application_.reset();
    ASSERT_EQ(suspendResume_.calls.size(), 2u);
    EXPECT_FALSE(suspendResume_.calls[1].registers);
    EXPECT_EQ(suspendResume_.calls[1].handle, test::RecordingSuspendResume::Registration());
}

// Where Windows refuses the registration, nothing is given back.
TEST_F(WakeNoticeTest, RefusedRegistrationIsNotGivenBack) {
    main_.reset();
    application_.reset();
    suspendResume_.calls.clear();
    suspendResume_.registerFails = true;
    Create();
    main_.reset();
    application_.reset();
    ASSERT_EQ(suspendResume_.calls.size(), 1u);
    EXPECT_TRUE(suspendResume_.calls[0].registers);
}

}  // namespace
}  // namespace kelvray

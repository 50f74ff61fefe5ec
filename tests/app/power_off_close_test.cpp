// No power-off after kelvray is closed: a close, a sign-out, or a quit message that ends the
// failure report's own loop, while the report is open and the power-off that the user asked for
// waits for its answer; and a copy without a visible desktop, whose failures go to the event log
// instead of reports that nobody could answer, and hold nothing.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

// How the program is told to end while the report is open.
struct CloseRow {
    const char* name;
    void (*close)(HWND main);
    const char* why;  // what the record of the dropped power-off says
};
const CloseRow kCloses[] = {
    {"CloseButton", [](HWND main) { SendMessageA(main, WM_CLOSE, 0, 0); }, "kelvray was closed"},
    {"SignOut",
     [](HWND main) {
         SendMessageA(GetWindow(main, GW_OWNER), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
     },
     "the user signed out"},
    {"ShutdownOfWindows",
     [](HWND main) { SendMessageA(GetWindow(main, GW_OWNER), WM_ENDSESSION, TRUE, 0); },
     "Windows shut down or restarted"},
    // Another program's quit message, which ends the report's loop as it ends the main one.
    {"QuitMessage", [](HWND) { PostQuitMessage(0); }, "kelvray was closed"},
};

class CloseWhileReportOpenTest : public test::MainWindowFixture,
                                 public ::testing::WithParamInterface<CloseRow> {};

// "Backup now" runs and "Yes" waits for it; the backup check's report opens on a field that is
// not a time; the run ends with its backup made, so the power-off waits for the report's answer;
// then the program is told to end with the report still open.
TEST_P(CloseWhileReportOpenTest, MakesNoPowerOffRequest) {
    const std::uint32_t run = ManualRun();
    DoubleClickAnsweredYes();
    ASSERT_TRUE(powerOff_.requests.empty());
    test::ReportCatcher reports([&] {
        EndAt(run, 0, 12, 1, 0);
        EXPECT_TRUE(powerOff_.requests.empty()) << "powered off while the report is open";
        GetParam().close(Main());
    });
    SetText(kIdBackupTimeField, "soon");
    Tick(kBackupCheckTimer);
    ASSERT_TRUE(reports.HeldOne());
    SetClock(12, 5, 0);
    Tick(kShutdownCheckTimer);
    EXPECT_TRUE(application_->Terminated());
    EXPECT_TRUE(powerOff_.requests.empty()) << "powered off after the close";
    EXPECT_EQ(
        RecordsOf({EventKind::PowerOffByHand, EventKind::PowerOffCalledOff}),
        std::vector<std::string>{std::string("2 35 Power-off asked for by the user called off: ") +
                                 GetParam().why});
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseWhileReportOpenTest, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

class UnseenDesktopTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        station_.visible = false;
        MainWindowFixture::SetUp();
    }
};

// The scheduled backup fails and a field is not a time: no box opens (the unanswered-box guard
// would see it), each failure is recorded, and the power-off due comes at the next tick.
TEST_F(UnseenDesktopTest, ShowsNoReportAndHoldsNothing) {
    test::ReportCatcher reports;
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField, "12:30");
    archiver_.launchError = ERROR_FILE_NOT_FOUND;
    ScheduledRun();
    SetText(kIdExitTimeField, "soon");
    SetClock(12, 5, 0);
    Tick(kExitCheckTimer);
    Tick(kShutdownCheckTimer);
    Pump();
    EXPECT_TRUE(reports.Texts().empty());
    EXPECT_EQ(powerOff_.requests.size(), 1u) << "the failure held the power-off";
    EXPECT_EQ(RecordsOf({EventKind::BackupFailed}).size(), 1u);
    EXPECT_EQ(RecordsOf({EventKind::FailureUnseen}),
              std::vector<std::string>{
                  "1 3 A failure that no report could show (no visible desktop): 'soon' is not "
                  "a valid time."});
    expectedPowerOffs_ = 1;
}

// A settings file that cannot be read is recorded once, as event 2, and shows no box.
TEST_F(UnseenDesktopTest, UnreadableSettingsAreRecordedOnce) {
    test::ReportCatcher reports;
    main_.reset();
    settings_.loadError = ERROR_FILE_NOT_FOUND;
    events_.calls.records.clear();
    main_ = std::make_unique<MainWindow>(
        *application_, MainServices{powerOff_, shell_, archiver_, session_, clock_, settings_,
                                    timers_, drives_, messageFilter_, events_.Log(), station_});
    Pump();
    EXPECT_TRUE(reports.Texts().empty());
    EXPECT_EQ(RecordsOf({EventKind::SettingsUnreadable}).size(), 1u);
    EXPECT_TRUE(RecordsOf({EventKind::FailureUnseen}).empty());
}

}  // namespace
}  // namespace kelvray

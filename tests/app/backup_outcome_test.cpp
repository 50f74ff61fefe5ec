// The end of an archiver run as the main window takes it: the status line for both kinds of
// run, and the session guard (no idle sleep, logoff and shutdown held) from the first launch
// until the last run has ended, with a fixed clock and runs that end when the test says.
#include <string>
#include <vector>

#include "archiver_command_line.h"
#include "main_window_fixture.h"
#include "status_texts.h"

namespace kelvray {
namespace {

constexpr const char* kKeepAwake = "state 80000001";  // ES_CONTINUOUS | ES_SYSTEM_REQUIRED
constexpr const char* kAwakeBack = "state 80000000";  // ES_CONTINUOUS alone
constexpr const char* kBlock = "block Backup in progress";
constexpr const char* kUnblock = "unblock";

class BackupOutcomeTest : public test::MainWindowFixture {
  protected:
    // The fixture's regional formats write the long time as h:mm:ss; written here on its own,
    // not by the program's time writer.
    static std::string StatusAt(const char* prefix, int hour, int minute, int second) {
        char time[16];
        wsprintfA(time, "%d:%02d:%02d", hour, minute, second);
        return prefix + std::string(time);
    }
    LRESULT QueryEndSession(HWND window) const {
        return SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    }
};

TEST_F(BackupOutcomeTest, ScheduledRunShowsItsEndInTheStatusLineAndHoldsTheSessionUntilThen) {
    const std::uint32_t run = ScheduledRun();
    ASSERT_EQ(archiver_.commandLines, std::vector<std::string>{test::ArchiverCommandLine(
                                          "a -tzip C:\\backup\\20261215 C:\\work")});
    EXPECT_EQ(session_.calls, (std::vector<std::string>{kKeepAwake, kBlock}));
    EXPECT_EQ(QueryEndSession(Main()), 0) << "a logoff may not cut the backup off";
    EXPECT_EQ(QueryEndSession(application_->Handle()), 0)
        << "the taskbar button's window agreed for the main window";
    EXPECT_TRUE(IsWindow(Main()));

    EndAt(run, 0, 12, 3, 7);
    EXPECT_EQ(Text(kIdStatusLine), StatusAt(test::kFinished, 12, 3, 7));
    EXPECT_EQ(session_.calls, (std::vector<std::string>{kKeepAwake, kBlock, kUnblock, kAwakeBack}));
    EXPECT_EQ(QueryEndSession(Main()), 1);
    EXPECT_EQ(QueryEndSession(application_->Handle()), 1);
}

// One archiver at a time: two 7-Zips writing one archive make one of them fail.
TEST_F(BackupOutcomeTest, BackupNowIsGreyedAndLaunchesNothingWhileARunGoesOn) {
    const HWND backupNow = Control(kIdBackupNowButton);
    ASSERT_TRUE(IsWindowEnabled(backupNow));
    const std::uint32_t scheduled = ScheduledRun();
    EXPECT_FALSE(IsWindowEnabled(backupNow)) << "\"Backup now\" stayed enabled during a run";
    ManualRun();
    EXPECT_EQ(archiver_.commandLines.size(), 1u) << "a second 7-Zip into the same archive";
    EXPECT_EQ(session_.calls, (std::vector<std::string>{kKeepAwake, kBlock}));
    EXPECT_EQ(QueryEndSession(Main()), 0);

    EndAt(scheduled, 0, 12, 2, 0);
    EXPECT_TRUE(IsWindowEnabled(backupNow));
    EXPECT_EQ(session_.calls, (std::vector<std::string>{kKeepAwake, kBlock, kUnblock, kAwakeBack}));
    EXPECT_EQ(Text(kIdStatusLine), StatusAt(test::kFinished, 12, 2, 0));
    EXPECT_EQ(QueryEndSession(Main()), 1);

    // Greyed from "Backup now"'s own launch as well, and enabled by its end.
    const std::uint32_t manual = ManualRun();
    ASSERT_EQ(archiver_.commandLines.size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(backupNow));
    EndAt(manual, 0, 12, 4, 0);
    EXPECT_TRUE(IsWindowEnabled(backupNow));
}

// "Backup now" is watched by the user: its outcome is shown in the status line, never in a box.
TEST_F(BackupOutcomeTest, BackupNowShowsEveryOutcomeInTheStatusLineOnly) {
    const test::ReportCatcher reports;
    struct Case {
        std::uint32_t exitCode;
        const char* prefix;
    };
    for (const Case& c : {Case{0, test::kFinished}, Case{2, test::kFail}, Case{1, test::kFail},
                          Case{0xC0000005u, test::kFail}}) {
        EndAt(ManualRun(), c.exitCode, 12, 5, 0);
        EXPECT_EQ(Text(kIdStatusLine), StatusAt(c.prefix, 12, 5, 0)) << c.exitCode;
    }
    archiver_.launchError = ERROR_FILE_NOT_FOUND;  // the archiver nowhere
    SetClock(12, 6, 0);
    ManualRun();
    EXPECT_EQ(Text(kIdStatusLine), StatusAt(test::kFail, 12, 6, 0));
    Pump();
    EXPECT_TRUE(reports.Texts().empty());
}

TEST_F(BackupOutcomeTest, NoRunNoGuardAndTheSessionMayEnd) {
    Tick(kBackupCheckTimer);  // MANUAL: the check goes off
    EXPECT_TRUE(archiver_.commandLines.empty());
    EXPECT_TRUE(session_.calls.empty());
    EXPECT_EQ(QueryEndSession(Main()), 1);
}

TEST_F(BackupOutcomeTest, ClosingWhileARunGoesOnGivesTheGuardBack) {
    ScheduledRun();
    main_->Destroy();
    EXPECT_EQ(session_.calls, (std::vector<std::string>{kKeepAwake, kBlock, kUnblock, kAwakeBack}));
}

}  // namespace
}  // namespace kelvray

// Both roads to a power-off, the shutdown check and the double-click on the shutdown time, through
// the real power-off routine down to the Windows calls it makes: the forced request first, and
// ExitWindowsEx only where that is missing or refused; and what each road says when Windows
// refuses both.
#include <ostream>
#include <string>
#include <vector>

#include "kelvray/platform/system_message.h"
#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"
#include "toolkit/control_subclasses.h"

namespace kelvray {
namespace {

using test::operator<<;

enum class Road { ShutdownCheck, DoubleClick };

struct PowerOffRoadCase {
    const char* name;
    Road road;
    std::uint32_t initiateShutdownAnswer;
    std::vector<std::string> expectedCalls;
};

const std::vector<std::string> kForcedOnly = {test::kOpenTokenLine, test::kLookupLine,
                                              test::kAdjustLine, test::kCloseTokenLine,
                                              test::kForcedShutdownLine};
const std::vector<std::string> kForcedThenExitWindows = {
    test::kOpenTokenLine,  test::kLookupLine,         test::kAdjustLine,
    test::kCloseTokenLine, test::kForcedShutdownLine, test::kExitWindowsLine};

const PowerOffRoadCase kRoads[] = {
    {"CheckForcedAccepted", Road::ShutdownCheck, 0, kForcedOnly},
    {"CheckForcedNotImplemented", Road::ShutdownCheck, test::kCallNotImplemented,
     kForcedThenExitWindows},
    {"CheckForcedMissing", Road::ShutdownCheck, test::kProcedureNotFound, kForcedThenExitWindows},
    {"DoubleClickForcedAccepted", Road::DoubleClick, 0, kForcedOnly},
    {"DoubleClickForcedNotImplemented", Road::DoubleClick, test::kCallNotImplemented,
     kForcedThenExitWindows},
    {"DoubleClickForcedMissing", Road::DoubleClick, test::kProcedureNotFound,
     kForcedThenExitWindows},
};

class PowerOffRoadTest : public test::MainWindowFixture,
                         public ::testing::WithParamInterface<PowerOffRoadCase> {};

TEST_P(PowerOffRoadTest, AsksForTheForcedPowerOffFirst) {
    const PowerOffRoadCase& row = GetParam();
    powerOff_.calls.initiateShutdownAnswer = row.initiateShutdownAnswer;
    if (row.road == Road::ShutdownCheck) {
        // The clock stands at 12:00:00: inside the power-off's window.
        SetText(kIdShutdownTimeField, "11:58");
        SetText(kIdNotShutdownAfterField, "12:02");
        Tick(kShutdownCheckTimer);
    } else {
        const UINT_PTR answer = SetTimer(nullptr, 0, 50, &test::AnswerYes);
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdShutdownTimeField, kNotifyDoubleClicked),
                     reinterpret_cast<LPARAM>(Control(kIdShutdownTimeField)));
        KillTimer(nullptr, answer);
    }
    ASSERT_EQ(powerOff_.requests.size(), 1u);
    EXPECT_EQ(powerOff_.requests.front(), row.expectedCalls);
    expectedPowerOffs_ = 1;
}

INSTANTIATE_TEST_SUITE_P(Roads, PowerOffRoadTest, ::testing::ValuesIn(kRoads), test::RowName{});

// Windows refusing both requests with the same error, as it does where the right to shut down
// is taken away; 0 is a request that Windows accepted.
struct RefusalCase {
    const char* name;
    std::uint32_t error;
};

const RefusalCase kRefusals[] = {
    {"ShutdownIsScheduled", test::kShutdownIsScheduled},
    {"AccessDenied", test::kAccessDenied},
    {"NotReady", test::kNotReady},
    {"Accepted", 0},
};

class PowerOffRefusalTest : public test::MainWindowFixture,
                            public ::testing::WithParamInterface<RefusalCase> {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        powerOff_.calls.initiateShutdownAnswer = GetParam().error;
        powerOff_.calls.exitWindowsAnswer = GetParam().error;
        // Inside the power-off's window from 12:00 to 12:30.
        SetText(kIdShutdownTimeField, "11:58");
        SetText(kIdNotShutdownAfterField, "12:30");
    }
    // The report that a refusal gives: nothing for a request that was accepted, else one
    // sentence ending with Windows' own words for the error (Wine has none for a shutdown
    // scheduled already, and shows its number), closed with a period as every report is.
    std::vector<std::string> ExpectedReport() const {
        const std::uint32_t error = GetParam().error;
        if (error == 0) return {};
        std::string message = SystemErrorMessage(error);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
        if (message.back() != '.') message.push_back('.');
        return {"The computer could not be powered off: " + message};
    }
    void DoubleClickAnsweredYes() {
        const UINT_PTR answer = SetTimer(nullptr, 0, 50, &test::AnswerYes);
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdShutdownTimeField, kNotifyDoubleClicked),
                     reinterpret_cast<LPARAM>(Control(kIdShutdownTimeField)));
        KillTimer(nullptr, answer);
    }
};

// The check asks again at every tick of its window, and Windows refuses again each time: the
// user, who left the PC to power itself off, is told once, at the first refusal.
TEST_P(PowerOffRefusalTest, ShutdownCheckSaysItOnceOverItsTicks) {
    const test::ReportCatcher reports;
    const std::vector<std::string> expected = ExpectedReport();
    for (int minute : {0, 5, 10, 15}) {
        SetClock(12, minute, 0);
        Tick(kShutdownCheckTimer);
        EXPECT_EQ(reports.Texts(), expected) << "after the tick at 12:" << minute;
    }
    expectedPowerOffs_ = 4;
}

// The user who double-clicked and answered Yes is told at once, each time.
TEST_P(PowerOffRefusalTest, DoubleClickSaysItEachTime) {
    const test::ReportCatcher reports;
    std::vector<std::string> expected = ExpectedReport();
    DoubleClickAnsweredYes();
    EXPECT_EQ(reports.Texts(), expected);
    DoubleClickAnsweredYes();
    if (!expected.empty()) expected.push_back(expected.front());
    EXPECT_EQ(reports.Texts(), expected);
    expectedPowerOffs_ = 2;
}

INSTANTIATE_TEST_SUITE_P(Refusals, PowerOffRefusalTest, ::testing::ValuesIn(kRefusals),
                         test::RowName{});

using PowerOffRefusalDayTest = test::MainWindowFixture;

// Hidden, the window shows the refusal in the icon's tip as well, beside the status line's text;
// the next day clears it, and a refusal then is said again.
TEST_F(PowerOffRefusalDayTest, TipShowsItWhileHiddenAndANewDaySaysItAgain) {
    const test::ReportCatcher reports;
    powerOff_.calls.initiateShutdownAnswer = test::kAccessDenied;
    powerOff_.calls.exitWindowsAnswer = test::kAccessDenied;
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField, "12:30");
    ClickHide();
    ASSERT_FALSE(IsWindowVisible(Main()));
    EndAt(ScheduledRun(), 0, 12, 1, 0);
    EXPECT_EQ(std::string(shell_.calls.back().data.szTip), test::Tip(test::FinishedAt("12:01:00")));

    SetClock(12, 5, 0);
    Tick(kShutdownCheckTimer);
    ASSERT_EQ(reports.Texts().size(), 1u);
    EXPECT_EQ(shell_.Messages().back(), static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(std::string(shell_.calls.back().data.szTip),
              test::Tip("Not powered off; " + test::FinishedAt("12:01:00")));

    clock_.now.day = 16;
    SetClock(11, 0, 0);
    // No backup that day: with the backup check's timer left still, the day would look slept
    // through, and the backup it owed would hold the power-off back.
    SetText(kIdBackupTimeField, "MANUAL");
    Tick(kShutdownCheckTimer);  // before the shutdown time: the new day, and no request
    EXPECT_STREQ(shell_.calls.back().data.szTip, "kelvray");
    SetClock(12, 0, 0);
    Tick(kShutdownCheckTimer);
    Tick(kShutdownCheckTimer);
    EXPECT_EQ(reports.Texts().size(), 2u) << "the new day's refusal, once";
    EXPECT_STREQ(shell_.calls.back().data.szTip, "kelvray - Not powered off");
    expectedPowerOffs_ = 3;
}

}  // namespace
}  // namespace kelvray

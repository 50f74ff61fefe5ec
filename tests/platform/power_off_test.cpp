// PowerOffComputer's Windows calls, recorded by a fake in the order and with the arguments that
// Windows would get them; and the privilege steps and the look-up of InitiateShutdownW against the
// real Windows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kelvray/platform/power_off.h"
#include "recording_power_off_calls.h"
#include "row_names.h"

namespace kelvray {
namespace {

using test::operator<<;

using test::kAdjustLine;
using test::kCloseTokenLine;
using test::kExitWindowsLine;
using test::kForcedShutdownLine;
using test::kLookupLine;
using test::kOpenTokenLine;
using test::RecordingPowerOffCalls;

using test::kAccessDenied;
using test::kShutdownIsScheduled;

struct PowerOffCase {
    const char* name;
    bool openSucceeds;
    bool lookupSucceeds;
    std::uint32_t initiateShutdownAnswer;
    std::uint32_t exitWindowsAnswer;
    std::uint32_t flags;
    std::vector<std::string> expectedCalls;
    std::uint32_t expectedResult;  // 0: accepted
};

class PowerOffComputerSteps : public testing::TestWithParam<PowerOffCase> {};

TEST_P(PowerOffComputerSteps, MakesTheExpectedCallsInOrder) {
    const PowerOffCase& c = GetParam();
    RecordingPowerOffCalls system;
    system.openSucceeds = c.openSucceeds;
    system.lookupSucceeds = c.lookupSucceeds;
    system.initiateShutdownAnswer = c.initiateShutdownAnswer;
    system.exitWindowsAnswer = c.exitWindowsAnswer;

    EXPECT_EQ(PowerOffComputer(c.flags, kPowerOffReason, system), c.expectedResult);
    EXPECT_EQ(system.calls, c.expectedCalls);
}

const PowerOffCase kPowerOffCases[] = {
    {"ForcedShutdownAcceptedEndsThere",
     true,
     true,
     0,
     0,
     kExitWindowsFlags,
     {kOpenTokenLine, kLookupLine, kAdjustLine, kCloseTokenLine, kForcedShutdownLine},
     0},
    {"ForcedShutdownNotImplementedFallsBackToExitWindows",
     true,
     true,
     test::kCallNotImplemented,
     0,
     kExitWindowsFlags,
     {kOpenTokenLine, kLookupLine, kAdjustLine, kCloseTokenLine, kForcedShutdownLine,
      kExitWindowsLine},
     0},
    {"ForcedShutdownMissingFallsBackToExitWindows",
     true,
     true,
     test::kProcedureNotFound,
     0,
     kExitWindowsFlags,
     {kOpenTokenLine, kLookupLine, kAdjustLine, kCloseTokenLine, kForcedShutdownLine,
      kExitWindowsLine},
     0},
    {"BothRefused",
     true,
     true,
     kAccessDenied,
     kAccessDenied,
     kExitWindowsFlags,
     {kOpenTokenLine, kLookupLine, kAdjustLine, kCloseTokenLine, kForcedShutdownLine,
      kExitWindowsLine},
     kAccessDenied},
    // Both refused: ExitWindowsEx's error is the one said, whatever InitiateShutdownW's was.
    {"BothRefusedWithDifferentErrors",
     true,
     true,
     kShutdownIsScheduled,
     kAccessDenied,
     kExitWindowsFlags,
     {kOpenTokenLine, kLookupLine, kAdjustLine, kCloseTokenLine, kForcedShutdownLine,
      kExitWindowsLine},
     kAccessDenied},
    {"OpenFailsStillRequests",
     false,
     true,
     0,
     0,
     kExitWindowsFlags,
     {kOpenTokenLine, kForcedShutdownLine},
     0},
    {"LookupFailsClosesTokenAndRequests",
     true,
     false,
     0,
     0,
     kExitWindowsFlags,
     {kOpenTokenLine, kLookupLine, kCloseTokenLine, kForcedShutdownLine},
     0},
    // The flags given are ExitWindowsEx's; the forced request's own stay as they are.
    {"FlagsGoUnchangedToExitWindowsOnly",
     false,
     true,
     test::kCallNotImplemented,
     0,
     EWX_POWEROFF,
     {kOpenTokenLine, kForcedShutdownLine, "RequestExitWindows(0x8, 0x80000000)"},
     0},
};

INSTANTIATE_TEST_SUITE_P(Table, PowerOffComputerSteps, testing::ValuesIn(kPowerOffCases),
                         [](const testing::TestParamInfo<PowerOffCase>& info) {
                             return info.param.name;
                         });

TEST(PowerOffComputer, EveryCallGoesThroughAllStepsAgain) {
    RecordingPowerOffCalls system;
    EXPECT_EQ(PowerOffComputer(kExitWindowsFlags, kPowerOffReason, system), 0u);
    EXPECT_EQ(PowerOffComputer(kExitWindowsFlags, kPowerOffReason, system), 0u);
    const std::vector<std::string> once = {kOpenTokenLine, kLookupLine, kAdjustLine,
                                           kCloseTokenLine, kForcedShutdownLine};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(system.calls, twice);
}

TEST(PowerOffComputer, ReasonGoesUnchangedToBothRequests) {
    RecordingPowerOffCalls system;
    system.openSucceeds = false;
    system.initiateShutdownAnswer = test::kCallNotImplemented;
    EXPECT_EQ(PowerOffComputer(kExitWindowsFlags, 0x00050013u, system), 0u);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{
                  kOpenTokenLine,
                  "InitiateShutdownW(machine=null, message=null, grace=0, flags=0x2b, "
                  "reason=0x50013)",
                  "RequestExitWindows(0xc, 0x50013)"}));
}

// Where the stand-ins for Windows' power-off calls write down what they were handed, in the
// recording fake's words.
RecordingPowerOffCalls* standInRecorder = nullptr;

// A stand-in for InitiateShutdownW that accepts, so that nothing more is asked of Windows.

DWORD WINAPI RecordInitiateShutdown(LPWSTR machineName, LPWSTR message, DWORD gracePeriod,
                                    DWORD flags, DWORD reason) {
    return standInRecorder->RequestShutdown(machineName, message, gracePeriod, flags, reason);
}

// Wine's InitiateShutdownW refuses every request, so no run under Wine sees what the real calls
// hand it: the power-off through the real calls, with the recording stand-in in its place.
TEST(WindowsPowerOffCalls, HandsInitiateShutdownItsArgumentsInWindowsOrder) {
    RecordingPowerOffCalls recorder;
    standInRecorder = &recorder;
    WindowsPowerOffCalls system(&RecordInitiateShutdown);
    EXPECT_EQ(PowerOffComputer(kExitWindowsFlags, kPowerOffReason, system), 0u);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{kForcedShutdownLine});
    standInRecorder = nullptr;
}

// A stand-in for ExitWindowsEx: it writes down what it was handed and answers as the row says,
// refusing with a last error of its own or with none (0), as Windows is not bound to leave one.
struct ExitWindowsAnswer {
    const char* name;
    bool accepts;
    DWORD lastError;
    DWORD expectedResult;
};

const ExitWindowsAnswer* exitWindowsAnswer = nullptr;

BOOL WINAPI AnswerExitWindows(UINT flags, DWORD reason) {
    standInRecorder->RequestExitWindows(flags, reason);
    if (exitWindowsAnswer->accepts) return TRUE;
    SetLastError(exitWindowsAnswer->lastError);
    return FALSE;
}

DWORD WINAPI RefuseInitiateShutdown(LPWSTR machineName, LPWSTR message, DWORD gracePeriod,
                                    DWORD flags, DWORD reason) {
    standInRecorder->RequestShutdown(machineName, message, gracePeriod, flags, reason);
    return test::kCallNotImplemented;
}

class ExitWindowsThroughTheRealCalls : public testing::TestWithParam<ExitWindowsAnswer> {};

// Where InitiateShutdownW refuses, ExitWindowsEx gets the flags and the reason unchanged, and its
// answer is the power-off's: a refusal that left no error reads as ERROR_FUNCTION_FAILED, which
// the report words, not as 0, an accepted power-off that no one would hear of.
TEST_P(ExitWindowsThroughTheRealCalls, AnswerIsThePowerOffs) {
    RecordingPowerOffCalls recorder;
    standInRecorder = &recorder;
    exitWindowsAnswer = &GetParam();
    WindowsPowerOffCalls system(&RefuseInitiateShutdown, &AnswerExitWindows);
    EXPECT_EQ(PowerOffComputer(kExitWindowsFlags, kPowerOffReason, system),
              GetParam().expectedResult);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{kForcedShutdownLine, kExitWindowsLine}));
    exitWindowsAnswer = nullptr;
    standInRecorder = nullptr;
}

const ExitWindowsAnswer kExitWindowsAnswers[] = {
    {"Accepted", true, ERROR_SUCCESS, 0},
    {"RefusedWithItsError", false, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    {"RefusedWithoutAnError", false, ERROR_SUCCESS, ERROR_FUNCTION_FAILED},
};

INSTANTIATE_TEST_SUITE_P(Answers, ExitWindowsThroughTheRealCalls,
                         testing::ValuesIn(kExitWindowsAnswers),
                         [](const testing::TestParamInfo<ExitWindowsAnswer>& info) {
                             return info.param.name;
                         });

// The privilege steps against the real Windows, stopping short of the request itself. Windows
// filling the previous state and the return length shows that it read the records as its own.
TEST(WindowsPowerOffCalls, EnablesShutdownPrivilegeInOwnToken) {
    WindowsPowerOffCalls system;
    HANDLE token = nullptr;
    ASSERT_TRUE(system.OpenOwnProcessToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES newState{};
    LUID& luid = newState.Privileges[0].Luid;
    ASSERT_TRUE(system.LookupPrivilege(SE_SHUTDOWN_NAME, &luid));
    EXPECT_TRUE(luid.LowPart != 0 || luid.HighPart != 0);
    newState.PrivilegeCount = 1;
    newState.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previousState{};
    previousState.PrivilegeCount = 99;
    DWORD returnLength = 0;
    system.AdjustPrivileges(token, false, &newState, sizeof(TOKEN_PRIVILEGES), &previousState,
                            &returnLength);
    EXPECT_LE(previousState.PrivilegeCount, 1u);
    EXPECT_GE(returnLength, sizeof(DWORD));
    EXPECT_LE(returnLength, sizeof(TOKEN_PRIVILEGES));
    system.CloseToken(token);
}

}  // namespace
}  // namespace kelvray

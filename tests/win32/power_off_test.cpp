// PowerOffComputer's Windows calls, recorded by a fake in the order and with the arguments that
// Windows would get them; and the platform identifier reported by the real Windows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kelvray/platform/power_off.h"
#include "kelvray/platform/windows_power_off.h"

namespace kelvray {
namespace {

// Stands in for Windows: each call is written down with its arguments as one line.
class RecordingPowerOffCalls final : public PowerOffCalls {
  public:
    bool nt = true;
    bool openSucceeds = true;
    bool lookupSucceeds = true;
    bool exitAccepted = true;
    std::vector<std::string> calls;

    static TokenHandle Token() { return reinterpret_cast<TokenHandle>(0x4c); }
    static constexpr PrivilegeLuid kShutdownLuid{0x13, 7};

    bool IsNtPlatform() const override { return nt; }

    bool OpenOwnProcessToken(std::uint32_t desiredAccess, TokenHandle* token) override {
        calls.push_back("OpenOwnProcessToken(" + Hex(desiredAccess) + ")");
        if (!openSucceeds) return false;
        *token = Token();
        return true;
    }

    bool LookupPrivilege(const char* name, PrivilegeLuid* luid) override {
        calls.push_back(std::string("LookupPrivilege(") + name + ")");
        if (!lookupSucceeds) return false;
        *luid = kShutdownLuid;
        return true;
    }

    void AdjustPrivileges(TokenHandle token, bool disableAllPrivileges,
                          const TokenPrivilegesOne* newState, std::uint32_t bufferLength,
                          TokenPrivilegesOne* previousState, std::uint32_t* returnLength) override {
        const bool previousIsBuffer = previousState != nullptr && previousState != newState;
        calls.push_back(
            "AdjustPrivileges(" + TokenText(token) +
            ", disableAll=" + std::to_string(disableAllPrivileges) +
            ", count=" + std::to_string(newState->PrivilegeCount) + ", luid=" +
            std::to_string(newState->Luid.LowPart) + ":" + std::to_string(newState->Luid.HighPart) +
            ", attributes=" + std::to_string(newState->Attributes) +
            ", length=" + std::to_string(bufferLength) +
            ", previous=" + (previousIsBuffer ? "buffer" : "missing") +
            ", returnLength=" + (returnLength ? std::to_string(*returnLength) : "missing") + ")");
        // Windows fills both; the routine must not depend on them.
        if (previousState) *previousState = TokenPrivilegesOne{};
        if (returnLength) *returnLength = 16;
    }

    void CloseToken(TokenHandle token) override {
        calls.push_back("CloseToken(" + TokenText(token) + ")");
    }

    bool RequestExitWindows(std::uint32_t flags, std::uint32_t reason) override {
        calls.push_back("RequestExitWindows(" + std::to_string(flags) + ", " + Hex(reason) + ")");
        return exitAccepted;
    }

  private:
    static std::string Hex(std::uint32_t value) {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        do {
            text.insert(text.begin(), digits[value % 16]);
            value /= 16;
        } while (value != 0);
        return "0x" + text;
    }
    static std::string TokenText(TokenHandle token) {
        return token == Token() ? "token" : "unknown token";
    }
};

const std::string kOpen = "OpenOwnProcessToken(0x28)";
const std::string kLookup = "LookupPrivilege(SeShutdownPrivilege)";
const std::string kAdjust =
    "AdjustPrivileges(token, disableAll=0, count=1, luid=19:7, attributes=2, length=16, "
    "previous=buffer, returnLength=0)";
const std::string kClose = "CloseToken(token)";
// Flags 12 (EWX_POWEROFF | EWX_FORCE) and the reason "Other (Planned)": SHTDN_REASON_MAJOR_OTHER |
// SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED.
const std::string kExit = "RequestExitWindows(12, 0x80000000)";

struct PowerOffCase {
    const char* name;
    bool nt;
    bool openSucceeds;
    bool lookupSucceeds;
    bool exitAccepted;
    std::uint32_t flags;
    std::vector<std::string> expectedCalls;
    bool expectedResult;
};

void PrintTo(const PowerOffCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerOffComputerSteps : public testing::TestWithParam<PowerOffCase> {};

TEST_P(PowerOffComputerSteps, MakesTheExpectedCallsInOrder) {
    const PowerOffCase& c = GetParam();
    RecordingPowerOffCalls system;
    system.nt = c.nt;
    system.openSucceeds = c.openSucceeds;
    system.lookupSucceeds = c.lookupSucceeds;
    system.exitAccepted = c.exitAccepted;

    EXPECT_EQ(PowerOffComputer(c.flags, kPowerOffReason, system), c.expectedResult);
    EXPECT_EQ(system.calls, c.expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PowerOffComputerSteps,
    testing::Values(
        PowerOffCase{"NotNtOnlyRequests", false, true, true, true, 12, {kExit}, true},
        PowerOffCase{"NtEnablesPrivilegeThenRequests",
                     true,
                     true,
                     true,
                     true,
                     12,
                     {kOpen, kLookup, kAdjust, kClose, kExit},
                     true},
        PowerOffCase{"NtOpenFailsStillRequests", true, false, true, true, 12, {kOpen, kExit}, true},
        PowerOffCase{"NtLookupFailsClosesTokenAndRequests",
                     true,
                     true,
                     false,
                     true,
                     12,
                     {kOpen, kLookup, kClose, kExit},
                     true},
        PowerOffCase{"NtRequestRefused",
                     true,
                     true,
                     true,
                     false,
                     12,
                     {kOpen, kLookup, kAdjust, kClose, kExit},
                     false},
        PowerOffCase{"NotNtRequestRefused", false, true, true, false, 12, {kExit}, false},
        PowerOffCase{"FlagsPassedUnchanged",
                     false,
                     true,
                     true,
                     true,
                     8,
                     {"RequestExitWindows(8, 0x80000000)"},
                     true}),
    [](const testing::TestParamInfo<PowerOffCase>& info) { return info.param.name; });

TEST(PowerOffComputer, EveryCallGoesThroughAllStepsAgain) {
    RecordingPowerOffCalls system;
    EXPECT_TRUE(PowerOffComputer(kPowerOffFlags, kPowerOffReason, system));
    EXPECT_TRUE(PowerOffComputer(kPowerOffFlags, kPowerOffReason, system));
    const std::vector<std::string> once = {kOpen, kLookup, kAdjust, kClose, kExit};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(system.calls, twice);
}

TEST(PowerOffComputer, ReasonPassedUnchanged) {
    RecordingPowerOffCalls system;
    system.nt = false;
    EXPECT_TRUE(PowerOffComputer(kPowerOffFlags, 0x00050013u, system));
    EXPECT_EQ(system.calls, std::vector<std::string>{"RequestExitWindows(12, 0x50013)"});
}

// Only VER_PLATFORM_WIN32_NT (2) takes the privilege steps; 1 (the 95 family) and 0 (a failed
// version query) request the power-off directly.
TEST(WindowsPowerOffCalls, OnlyPlatformTwoIsNt) {
    EXPECT_FALSE(WindowsPowerOffCalls(0).IsNtPlatform());
    EXPECT_FALSE(WindowsPowerOffCalls(1).IsNtPlatform());
    EXPECT_TRUE(WindowsPowerOffCalls(2).IsNtPlatform());
}

TEST(WindowsPowerOffCalls, ThisWindowsIsNt) {
    EXPECT_EQ(QueryPlatformIdentifier(), 2u);
}

// The privilege steps against the real Windows, stopping short of the request itself. Windows
// filling the previous state and the return length shows that it read the records as its own.
TEST(WindowsPowerOffCalls, EnablesShutdownPrivilegeInOwnToken) {
    WindowsPowerOffCalls system(QueryPlatformIdentifier());
    TokenHandle token = nullptr;
    ASSERT_TRUE(system.OpenOwnProcessToken(kTokenAdjustPrivileges | kTokenQuery, &token));
    TokenPrivilegesOne newState;
    ASSERT_TRUE(system.LookupPrivilege(kShutdownPrivilegeName, &newState.Luid));
    EXPECT_TRUE(newState.Luid.LowPart != 0 || newState.Luid.HighPart != 0);
    newState.PrivilegeCount = 1;
    newState.Attributes = kSePrivilegeEnabled;
    TokenPrivilegesOne previousState;
    previousState.PrivilegeCount = 99;
    std::uint32_t returnLength = 0;
    system.AdjustPrivileges(token, false, &newState, sizeof(TokenPrivilegesOne), &previousState,
                            &returnLength);
    EXPECT_LE(previousState.PrivilegeCount, 1u);
    EXPECT_GE(returnLength, sizeof(std::uint32_t));
    EXPECT_LE(returnLength, sizeof(TokenPrivilegesOne));
    system.CloseToken(token);
}

}  // namespace
}  // namespace kelvray

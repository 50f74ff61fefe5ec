// Both roads to a power-off, the shutdown check and the double-click on the shutdown time, through
// the real power-off routine down to the Windows calls it makes: the forced request first, and
// ExitWindowsEx only where that is missing or refused.
#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "toolkit/control_subclasses.h"

namespace kelvray {
namespace {

enum class Road { ShutdownCheck, DoubleClick };

struct PowerOffRoadCase {
    const char* name;
    Road road;
    std::uint32_t initiateShutdownAnswer;
    std::vector<std::string> expectedCalls;
};

void PrintTo(const PowerOffRoadCase& row, std::ostream* os) {
    *os << row.name;
}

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

INSTANTIATE_TEST_SUITE_P(Roads, PowerOffRoadTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvray

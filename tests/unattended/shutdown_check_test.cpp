// The shutdown check's ticks that must not power off. They run in the suite's own Wine prefix:
// a power-off there would end this test program with the session, so a fault cannot pass. The
// ticks that do power off run in a throwaway prefix (power_off_check.sh).
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

struct WaitCase {
    const char* name;
    const char* edit2;  // {+N} / {-N}: N minutes from now / ago
    const char* edit5;
};

const WaitCase kWaitCases[] = {
    {"ShutdownTimeAhead", "{+2}", "{+4}"},
    {"NotShutdownAfterEqualToShutdownTime", "{-2}", "{-2}"},
    {"NotShutdownAfterBeforeShutdownTime", "{-2}", "{-4}"},
    {"NowPastNotShutdownAfter", "{-4}", "{-2}"},
    {"InvalidNotShutdownAfterIsNotReadBeforeShutdownTime", "{+2}", "later"},
};

using ShutdownWaitTest = UnattendedTableTest<WaitCase>;

TEST_P(ShutdownWaitTest, TickNeitherPowersOffNorReports) {
    const WaitCase& row = GetParam();
    StartIdle();
    Set(kIdEdit2, WithClockTexts(row.edit2));
    Set(kIdEdit5, WithClockTexts(row.edit5));
    TickAndSettle(kTimer2);
    EXPECT_FALSE(PowerOffAsked());
    EXPECT_TRUE(Reports().empty()) << "the tick reported a failure";
    EXPECT_TRUE(Answers(program->Main(), Milliseconds{2000}));
}

INSTANTIATE_TEST_SUITE_P(Fields, ShutdownWaitTest, ::testing::ValuesIn(kWaitCases), RowName());

using ShutdownKeywordTest = UnattendedTest;

TEST_F(ShutdownKeywordTest, MixedCaseNoShutdownSwitchesTheCheckOffForLaterTicks) {
    StartIdle();
    Set(kIdEdit2, "No Shutdown");
    TickAndSettle(kTimer2);
    // A window that a check still on would act in: shutdown time past, not-shutdown-after ahead.
    Set(kIdEdit2, ClockText(-2));
    Set(kIdEdit5, ClockText(2));
    TickAndSettle(kTimer2);
    EXPECT_FALSE(PowerOffAsked());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(Answers(program->Main(), Milliseconds{2000}));
}

}  // namespace
}  // namespace kelvray::e2e

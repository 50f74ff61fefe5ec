// The exit check at its tick: a passed exit time ends the program with exit code 0 and takes
// the icon with it; an empty, blank or future exit time leaves it running.
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

struct ExitCase {
    const char* name;
    const char* edit6;  // {-N}: N minutes ago
    bool hide;          // "Hide" first, so that the icon is there
};

const ExitCase kExitCases[] = {
    {"MinuteAgoWhileHidden", "{-1}", true},
    {"MinuteAgoWithBlanksAround", "  {-1} ", false},
};

using ExitTest = UnattendedTableTest<ExitCase>;

TEST_P(ExitTest, PassedExitTimeEndsTheProgramWithExitCodeZero) {
    const ExitCase& row = GetParam();
    StartIdle();
    HWND main = program->Main();
    if (row.hide) {
        Hide();
        ASSERT_TRUE(IconPresent(main)) << "\"Hide\" did not add the icon";
    }
    Set(kIdEdit6, WithClockTexts(row.edit6));
    program->Tick(kTimer4);
    EXPECT_EQ(program->WaitForExit(Milliseconds{30000}), std::optional<DWORD>(0))
        << "kelvray did not end with exit code 0 at the exit check's tick";
    EXPECT_FALSE(IconPresent(main)) << "the icon outlived the program";
    EXPECT_TRUE(Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(ExitTimes, ExitTest, ::testing::ValuesIn(kExitCases), RowName());

struct NoExitCase {
    const char* name;
    const char* edit6;
};

const NoExitCase kNoExitCases[] = {
    {"Empty", ""},
    {"Blanks", "   "},
    {"FutureTime", "{+2}"},
};

using NoExitTest = UnattendedTableTest<NoExitCase>;

TEST_P(NoExitTest, TickLeavesTheProgramRunningWithoutReport) {
    StartIdle();
    Set(kIdEdit6, WithClockTexts(GetParam().edit6));
    TickAndSettle(kTimer4);
    TickAndSettle(kTimer4);
    EXPECT_TRUE(program->Running());
    EXPECT_TRUE(Reports().empty()) << "the exit check reported a failure";
}

INSTANTIATE_TEST_SUITE_P(ExitTimes, NoExitTest, ::testing::ValuesIn(kNoExitCases), RowName());

}  // namespace
}  // namespace kelvray::e2e

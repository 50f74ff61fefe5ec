// The exit check at its tick: a passed exit time ends the program with exit code 0 and deletes
// the icon; an empty, blank or future exit time leaves it running.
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
    HWND notificationArea = nullptr;
    if (row.hide) {
        ASSERT_EQ(ShownNotificationArea(), nullptr) << "another program's icon is shown";
        Hide();
        ASSERT_TRUE(IconPresent(main)) << "\"Hide\" did not add the icon";
        notificationArea = ShownNotificationArea();
        ASSERT_NE(notificationArea, nullptr) << "the icon is not in Wine's own notification area";
    }
    Set(kIdEdit6, WithClockTexts(row.edit6));
    program->Tick(kTimer4);
    if (row.hide) {
        // Wine takes a destroyed window's icons away by itself, so only the order shows the
        // program's own delete: requested while the window is being destroyed, it empties the
        // notification area while the main window still exists (the program waits for the
        // shell's answer, which here comes only after the shell has hidden its emptied area).
        bool emptiedFirst = false;
        EXPECT_TRUE(WaitFor(
            [&] {
                const bool mainThere = IsWindow(main) != FALSE;
                if (mainThere && !IsWindowVisible(notificationArea)) emptiedFirst = true;
                return !mainThere;
            },
            Milliseconds{30000}))
            << "the main window was not destroyed at the exit check's tick";
        EXPECT_TRUE(emptiedFirst) << "the icon went only with the window: no delete was requested";
    }
    EXPECT_EQ(program->WaitForExit(Milliseconds{30000}), std::optional<DWORD>(0))
        << "kelvray did not end with exit code 0 at the exit check's tick";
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

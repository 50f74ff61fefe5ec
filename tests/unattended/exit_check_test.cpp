// The exit check at its tick, with the real notification area: a passed exit time ends the
// program with exit code 0 and deletes the icon. Which exit times end it and which leave it
// running is decided with a fixed clock in tests/app/checks_test.cpp.
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

using ExitTest = UnattendedTest;

TEST_F(ExitTest, MinuteAgoWhileHiddenDeletesTheIconAndEndsWithExitCodeZero) {
    HWND main = StartIdleAndHide();
    ASSERT_TRUE(IconPresent(main)) << "\"Hide\" did not add the icon";
    HWND notificationArea = ShownNotificationArea();
    ASSERT_NE(notificationArea, nullptr) << "the icon is not in Wine's own notification area";
    Set(kIdExitTimeField, ClockText(-1));
    program->Tick(kExitCheckTimer);
    // Wine takes a destroyed window's icons away by itself, so only the order shows the
    // program's own delete: requested while the window is being destroyed, it empties the
    // notification area while the main window still exists (the program waits for the shell's
    // answer, which here comes only after the shell has hidden its emptied area).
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
    EXPECT_EQ(program->WaitForExit(Milliseconds{30000}), std::optional<DWORD>(0))
        << "kelvray did not end with exit code 0 at the exit check's tick";
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace kelvray::e2e

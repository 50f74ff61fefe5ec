// "Hide" and the notification-area icon: the window and its taskbar button go and the icon
// comes; a press of the left or right button on the icon brings the window back as it was;
// every "Hide" requests the add, and a restarted taskbar gets the icon again.
#include <array>
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

constexpr UINT kMouseMove = 0x0200;
constexpr UINT kLeftButtonDown = 0x0201;
constexpr UINT kLeftButtonUp = 0x0202;
constexpr UINT kRightButtonDown = 0x0204;
constexpr UINT kRightButtonUp = 0x0205;

constexpr std::array<int, 7> kTextControls = {
    kIdBackupTimeField,       kIdShutdownTimeField, kIdSourceField, kIdDestinationField,
    kIdNotShutdownAfterField, kIdExitTimeField,     kIdStatusLine};

struct PressCase {
    const char* name;
    UINT press;
};

const PressCase kPressCases[] = {
    {"LeftButtonPress", kLeftButtonDown},
    {"RightButtonPress", kRightButtonDown},
};

using IconPressTest = UnattendedTableTest<PressCase>;

TEST_P(IconPressTest, OnlyAButtonPressShowsTheWindowAsItWas) {
    StartIdle();
    HWND main = program->Main();
    HWND application = ApplicationWindow(program->ProcessId());
    ASSERT_FALSE(IconPresent(main)) << "an icon is there before \"Hide\"";
    Set(kIdSourceField, "C:\\shown again");
    FocusField(main, kIdSourceField);
    RECT before{};
    GetWindowRect(main, &before);
    std::array<std::string, kTextControls.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = program->Text(kTextControls[i]);

    Hide();
    EXPECT_TRUE(IconPresent(main)) << "\"Hide\" did not add the icon";
    for (UINT ignored : {kMouseMove, kLeftButtonUp, kRightButtonUp}) PostIconMessage(ignored);
    Settle();
    EXPECT_FALSE(IsWindowVisible(main)) << "a move or a button release showed the window";
    EXPECT_FALSE(IsWindowVisible(application)) << "a move or a release showed the taskbar button";

    PostIconMessage(GetParam().press);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline))
        << "the press did not show the window";
    EXPECT_TRUE(IsWindowVisible(application)) << "the taskbar button did not come back";
    RECT after{};
    GetWindowRect(main, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the window came back at another place or size";
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(program->Text(kTextControls[i]), texts[i]) << "control " << kTextControls[i];
    EXPECT_TRUE(WaitFor([&] { return FocusOf(main) == program->Control(kIdSourceField); },
                        Milliseconds{5000}))
        << "the focus did not come back to sourceField";
    EXPECT_TRUE(IconPresent(main)) << "the icon went when the window came back";
}

INSTANTIATE_TEST_SUITE_P(Presses, IconPressTest, ::testing::ValuesIn(kPressCases), RowName());

using IconTest = UnattendedTest;

TEST_F(IconTest, ShellDeliversThePressOnTheIconThatHideAdded) {
    HWND main = StartIdleAndHide();
    // Mouse input on the icon in Wine's own notification area, which the shell passes on to
    // the window and with the callback message of the icon's record.
    HWND icon = ShownIconWindow();
    ASSERT_NE(icon, nullptr) << "the icon is not shown in the notification area";
    const LPARAM point = MAKELPARAM(4, 4);
    PostMessageA(icon, WM_MOUSEMOVE, 0, point);
    PostMessageA(icon, WM_LBUTTONUP, 0, point);
    Settle();
    EXPECT_FALSE(IsWindowVisible(main)) << "a move or a release on the icon showed the window";
    PostMessageA(icon, WM_RBUTTONDOWN, MK_RBUTTON, point);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline))
        << "a right button press on the icon did not show the window";
}

TEST_F(IconTest, EveryHideRequestsTheAddAndHidesWhileTheIconIsThere) {
    HWND main = StartIdleAndHide();
    ASSERT_TRUE(IconPresent(main));

    // The icon is still there: the add is refused, the window hides all the same.
    PostIconMessage(kLeftButtonDown);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline));
    Hide();
    EXPECT_TRUE(IconPresent(main));

    // The icon is gone: the second "Hide" adds it again.
    ASSERT_TRUE(DeleteIcon(main));
    PostIconMessage(kLeftButtonDown);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline));
    ASSERT_FALSE(IconPresent(main));
    Hide();
    EXPECT_TRUE(IconPresent(main)) << "\"Hide\" did not request the add again";
}

TEST_F(IconTest, TaskbarCreatedAddsTheIconAgainOnceHideHasAddedIt) {
    StartIdle();
    HWND main = program->Main();
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    ASSERT_NE(taskbarCreated, 0u);

    // Explorer broadcasts to the top-level windows: the application window, which owns the
    // main window, is sure to hear it; the main window may hear it too.
    HWND application = GetWindow(main, GW_OWNER);
    ASSERT_NE(application, nullptr);
    PostMessageA(application, taskbarCreated, 0, 0);
    PostMessageA(main, taskbarCreated, 0, 0);
    Settle();
    EXPECT_FALSE(IconPresent(main)) << "a restarted taskbar got an icon before any \"Hide\"";

    Hide();
    ASSERT_TRUE(DeleteIcon(main)) << "\"Hide\" did not add the icon";
    PostMessageA(application, taskbarCreated, 0, 0);
    Settle();
    EXPECT_TRUE(IconPresent(main)) << "the icon did not come back after \"TaskbarCreated\"";
    EXPECT_FALSE(IsWindowVisible(main));
}

}  // namespace
}  // namespace kelvray::e2e

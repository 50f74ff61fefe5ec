// The start-up show command, the loop's finish of the start, and a change of regional settings
// taken by the next check.
#include <string>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

class StartTest : public test::MainWindowFixture {
  protected:
    // The fixture shows the window itself; these tests start it the way the entry does.
    void SetUp() override {
        Create();
        ShowWindow(Main(), SW_HIDE);
        ShowWindow(application_->Handle(), SW_HIDE);
    }
};

TEST_F(StartTest, MinimisedShowsOnlyTheTaskbarButtonUntilRestored) {
    application_->ShowAtStart(SW_SHOWMINNOACTIVE);
    EXPECT_FALSE(IsWindowVisible(Main()));
    EXPECT_TRUE(IsWindowVisible(application_->Handle()));
    EXPECT_TRUE(IsIconic(application_->Handle()));
    SendMessageA(application_->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsWindowVisible(Main())) << "the window did not come with the restore";
    EXPECT_FALSE(IsIconic(application_->Handle()));
}

TEST_F(StartTest, MaximisedStartsMaximised) {
    application_->ShowAtStart(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsWindowVisible(Main()));
    EXPECT_TRUE(IsZoomed(Main()));
}

TEST_F(StartTest, AnyOtherCommandStartsNormal) {
    for (int command : {SW_SHOWNORMAL, SW_SHOWDEFAULT, SW_SHOW, SW_HIDE, SW_MINIMIZE}) {
        ShowWindow(Main(), SW_HIDE);
        application_->ShowAtStart(command);
        EXPECT_TRUE(IsWindowVisible(Main())) << command;
        EXPECT_FALSE(IsZoomed(Main())) << command;
        EXPECT_FALSE(IsIconic(Main())) << command;
        EXPECT_FALSE(IsIconic(application_->Handle())) << command;
    }
}

// The message loop as the entry runs it, watched by a thread timer: the watch ends the loop once
// the application window holds both its icons, or at its deadline.
struct LoopWatch {
    Application* application;
    DWORD deadline;
    bool iconsHeld = false;
};
LoopWatch* watchedLoop = nullptr;

void CALLBACK WatchTheLoop(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD now) {
    const HWND window = watchedLoop->application->Handle();
    watchedLoop->iconsHeld = SendMessageA(window, WM_GETICON, ICON_BIG, 0) != 0 &&
                             SendMessageA(window, WM_GETICON, ICON_SMALL, 0) != 0;
    if (watchedLoop->iconsHeld || now > watchedLoop->deadline)
        watchedLoop->application->Terminate();
}

TEST_F(StartTest, TheLoopGivesTheApplicationWindowItsIconsOnceTheWindowIsDrawn) {
    LoopWatch watch{application_.get(), GetTickCount() + 10000};
    watchedLoop = &watch;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &WatchTheLoop);
    ASSERT_NE(timer, 0u);
    application_->RunMessageLoop(SW_SHOWNORMAL);
    KillTimer(nullptr, timer);
    watchedLoop = nullptr;
    EXPECT_TRUE(watch.iconsHeld) << "the taskbar button's window has no icons of its own";
    EXPECT_TRUE(IsWindowVisible(Main()));
}

using SettingsChangeTest = test::MainWindowFixture;

TEST_F(SettingsChangeTest, TimeSeparatorChangedAfterStartIsUsedByTheNextCheck) {
    test::ReportCatcher reports;
    SetText(kIdBackupTimeField, "11h59");
    Tick(kBackupCheckTimer);
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{"'11h59' is not a valid time."})
        << "the separator before the change";

    FormatsAfterChange().timeSeparator = 'h';
    SendMessageA(application_->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    Tick(kBackupCheckTimer);
    EXPECT_EQ(archiver_.commandLines.size(), 1u) << "the next check did not take the new separator";
    EXPECT_EQ(reports.Texts().size(), 1u);
}

}  // namespace
}  // namespace kelvray

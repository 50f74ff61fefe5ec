// The icons of the application window, which carries the taskbar button and Alt+Tab's entry: the
// message loop gives them once the first frame is drawn (not before the main window's first
// WM_PAINT), once (not again each time the queue runs empty), the big one at the system's icon
// size and the small one at its small-icon size.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

// What the hooks of this thread see while the loop runs.
struct LoopSeen {
    HWND application = nullptr;
    HWND main = nullptr;
    std::vector<WPARAM> setIcons;  // the WM_SETICONs sent to the application window, by type
    int mainPaints = 0;
    bool iconAtFirstPaint = false;
    int messagesAfterIcons = 0;  // messages the loop took after both icons were given
};
LoopSeen seen;

bool HasIcon(HWND window, WPARAM type) {
    return SendMessageA(window, WM_GETICON, type, 0) != 0;
}

// Every message sent to a window of this thread, before its window procedure.
LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == seen.application && sent->message == WM_SETICON)
        seen.setIcons.push_back(sent->wParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Every message that the loop takes from the queue, before it is dispatched.
LRESULT CALLBACK TakenHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* taken = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (taken->hwnd == seen.main && taken->message == WM_PAINT && seen.mainPaints++ == 0)
            seen.iconAtFirstPaint =
                HasIcon(seen.application, ICON_BIG) || HasIcon(seen.application, ICON_SMALL);
        if (seen.setIcons.size() >= 2) ++seen.messagesAfterIcons;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Ends the loop some twenty messages after both icons were given, each followed by an empty
// queue (the timer's next tick is 10 ms away), or at the deadline.
struct LoopEnd {
    Application* application;
    ULONGLONG deadline;
};
LoopEnd loopEnd;

void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR, DWORD) {
    if (seen.messagesAfterIcons >= 20 || GetTickCount64() > loopEnd.deadline)
        loopEnd.application->Terminate();
}

// The width of the icon's image.
int IconWidth(HICON icon) {
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts)) return 0;
    BITMAP image{};
    GetObjectA(parts.hbmColor ? parts.hbmColor : parts.hbmMask, sizeof image, &image);
    if (parts.hbmColor) DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return image.bmWidth;
}

using ApplicationIconsTest = test::MainWindowFixture;

TEST_F(ApplicationIconsTest, GivenOnceAfterTheFirstFrameAtTheirSystemSizes) {
    seen = LoopSeen{};
    seen.application = application_->Handle();
    seen.main = Main();
    loopEnd = LoopEnd{application_.get(), GetTickCount64() + 10000};
    ASSERT_FALSE(HasIcon(seen.application, ICON_BIG)) << "given before the loop";
    const HHOOK sentHook =
        SetWindowsHookExA(WH_CALLWNDPROC, &SentHook, nullptr, GetCurrentThreadId());
    const HHOOK takenHook =
        SetWindowsHookExA(WH_GETMESSAGE, &TakenHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(sentHook, nullptr);
    ASSERT_NE(takenHook, nullptr);
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &EndTheLoop);
    application_->RunMessageLoop(SW_SHOWNORMAL);
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(takenHook);
    UnhookWindowsHookEx(sentHook);

    EXPECT_GE(seen.mainPaints, 1) << "the main window was not painted in the loop";
    EXPECT_FALSE(seen.iconAtFirstPaint) << "given before the main window's first frame";
    EXPECT_GE(seen.messagesAfterIcons, 20) << "the loop ended at its deadline";
    EXPECT_EQ(seen.setIcons, (std::vector<WPARAM>{ICON_BIG, ICON_SMALL})) << "each icon given once";

    const auto big =
        reinterpret_cast<HICON>(SendMessageA(seen.application, WM_GETICON, ICON_BIG, 0));
    const auto small =
        reinterpret_cast<HICON>(SendMessageA(seen.application, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(IconWidth(big), GetSystemMetrics(SM_CXICON)) << "Alt+Tab's icon";
    EXPECT_EQ(IconWidth(small), GetSystemMetrics(SM_CXSMICON)) << "the taskbar button's icon";
    EXPECT_NE(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON));
}

}  // namespace
}  // namespace kelvray

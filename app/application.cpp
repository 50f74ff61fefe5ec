// The application object: taskbar button, message loop, failure report and modal questions.
#include "application.h"

#include <algorithm>
#include <utility>

#include "control_ids.h"
#include "kelvray/failure_text.h"
#include "kelvray/platform/regional_settings.h"
#include "program_icon.h"
#include "toolkit/modal_scope.h"
#include "window_messages.h"

namespace kelvray {

Application::Application(HINSTANCE instance, RegionalFormats formats, FormatsLoader loadFormats,
                         MessageFilter& messageFilter, SuspendResumeNotices& suspendResume)
    : instance_(instance),
      icon_(LoadProgramIcon(instance, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                            LR_SHARED)),
      smallIcon_(LoadProgramIcon(instance, GetSystemMetrics(SM_CXSMICON),
                                 GetSystemMetrics(SM_CYSMICON), 0)),
      formats_(std::move(formats)),
      loadFormats_(loadFormats),
      taskbarCreatedMessage_(RegisterWindowMessageA(kTaskbarCreatedMessage)),
      showRequestMessage_(RegisterWindowMessageA(kShowRunningCopyMessage)) {
    RegisterClassOf(instance, kApplicationWindowClass, nullptr, &LoadProgramIcon);

    // A zero-size popup with a caption: never seen itself, it carries the taskbar button, its
    // menu and the title, while the main window, which it owns, has no button of its own.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    Create(0, kApplicationWindowClass, "",
           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, screenWidth / 2,
           screenHeight / 2, 0, 0, nullptr, instance);
    AllowFromLowerPrivilege(messageFilter, hwnd_, taskbarCreatedMessage_);
    AllowFromLowerPrivilege(messageFilter, hwnd_, showRequestMessage_);
    // On a PC with Modern Standby a desktop program hears of sleep and wake only when registered;
    // the window that no window owns is told, and hands the notices on to the main window.
    suspendResume_ = RegisterForSuspendResume(suspendResume, hwnd_);

    // The taskbar button's menu offers Restore, Minimize and Close only.
    HMENU menu = GetSystemMenu(hwnd_, FALSE);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
}

Application::~Application() = default;

void Application::SetTitle(const std::string& title) {
    title_ = title;
    SetWindowTextA(hwnd_, title_.c_str());
}

void Application::LoadFormats() {
    formats_ = loadFormats_();
}

void Application::RefreshFormats() {
    // The thread's locale follows the user's again before the formats are read from it.
    ResetThreadLocaleToUserDefault();
    Invoke(ReportChannel::General, [this] { LoadFormats(); });
}

void Application::ShowAtStart(int showCommand) {
    if (mainWindow_) {
        if (showCommand == SW_SHOWMINNOACTIVE) {
            // Started minimised: only the taskbar button; the window appears on restore.
            mainWaitsForRestore_ = true;
            ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
        } else {
            ShowWindow(mainWindow_,
                       showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
            ShowWindow(hwnd_, SW_SHOWNA);
            SetForegroundWindow(mainWindow_);
        }
    }
}

void Application::RunMessageLoop(int showCommand) {
    ShowAtStart(showCommand);
    MSG message;
    bool startFinished = false;
    for (;;) {
        // No message waits, WM_PAINT included: the first frame is drawn.
        if (!startFinished && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            startFinished = true;
            FinishStart();
        }
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

void Application::FinishStart() {
    // Until then the taskbar button shows the class's icons, the same images at the same sizes.
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void Application::Terminate() {
    if (!terminated_) {
        terminated_ = true;
        PostQuitMessage(0);
    }
}

bool Application::PreTranslate(MSG& message) {
    if (!mainWindow_ || !message.hwnd) return false;
    if (message.hwnd != mainWindow_ && !IsChild(mainWindow_, message.hwnd)) return false;
    return IsDialogMessageA(mainWindow_, &message) != FALSE;
}

void Application::Invoke(ReportChannel channel, HandlerCall handler) noexcept {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowFailure(channel, failure.what());
    } catch (...) {
        ShowFailure(channel, "Unexpected failure");
    }
}

void Application::ShowFailure(ReportChannel channel, const std::string& message) noexcept {
    const bool ofCheck = channel != ReportChannel::General;
    if (ofCheck && ReportOpen(channel)) return;
    try {
        if (unseenFailures_) {
            unseenFailures_->Record(EventKind::FailureUnseen, FailureReportText(message));
            return;
        }
        const std::string text = FailureReportText(message);
        if (ofCheck) openCheckReports_.push_back(channel);
        HWND owner = ModalOwner();
        // With the window hidden or minimised nothing of the program is in front: the report
        // comes to the front itself instead of opening behind other programs.
        UINT style = MB_OK | MB_ICONERROR;
        if (owner != mainWindow_) style |= MB_TOPMOST | MB_SETFOREGROUND;
        // The box disables and enables its owner itself, in the order that lets the owner
        // take the activation back when the box goes.
        {
            ModalScope scope(owner);
            MessageBoxA(owner, text.c_str(), title_.c_str(), style);
        }
        NoticeQuit();
        // A report opened while the window was hidden hands the activation to the application
        // window when it goes; the window shown since then is where the user works.
        if (GetActiveWindow() == hwnd_ && mainWindow_ && IsWindowVisible(mainWindow_) &&
            IsWindowEnabled(mainWindow_))
            SetActiveWindow(mainWindow_);
    } catch (...) {
        // Out of memory while building the text: nothing more can be shown.
    }
    const auto open = std::find(openCheckReports_.begin(), openCheckReports_.end(), channel);
    if (open != openCheckReports_.end()) openCheckReports_.erase(open);
}

bool Application::ReportOpen(ReportChannel channel) const {
    return std::find(openCheckReports_.begin(), openCheckReports_.end(), channel) !=
           openCheckReports_.end();
}

ConfirmAnswer Application::Confirm(const std::string& question) {
    if (terminated_) return ConfirmAnswer::Cancel;
    ModalScope scope;
    const ConfirmAnswer answer = RunConfirmDialog(instance_, ModalOwner(), question, *this, scope);
    NoticeQuit();
    return terminated_ ? ConfirmAnswer::Cancel : answer;
}

void Application::NoticeQuit() {
    MSG quit;
    if (!PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return;
    terminated_ = true;
    // Left for the main loop, which ends at it.
    PostQuitMessage(static_cast<int>(quit.wParam));
}

HWND Application::ModalOwner() const {
    if (mainWindow_ && IsWindowVisible(mainWindow_) && !IsIconic(mainWindow_) && !IsIconic(hwnd_))
        return mainWindow_;
    return hwnd_;
}

HWND Application::OpenModalBox() const {
    return FindOpenModalBox(hwnd_, mainWindow_);
}

void Application::ShowMainWindow() {
    if (!mainWindow_) return;
    mainWaitsForRestore_ = false;
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    ShowWindow(hwnd_, SW_SHOWNA);
    ShowWindow(mainWindow_, SW_SHOW);
    // A question or report still open comes in front of the window it keeps disabled.
    HWND front = IsWindowEnabled(mainWindow_) ? mainWindow_ : OpenModalBox();
    if (!front) front = mainWindow_;
    BringWindowToTop(mainWindow_);
    if (front != mainWindow_) BringWindowToTop(front);
    SetForegroundWindow(front);
}

void Application::HideMainWindow() {
    if (!mainWindow_) return;
    ShowWindow(mainWindow_, SW_HIDE);
    ShowWindow(hwnd_, SW_HIDE);
}

void Application::Minimize() {
    if (!mainWindow_ || IsIconic(hwnd_)) return;
    mainWaitsForRestore_ = IsWindowVisible(mainWindow_) != FALSE;
    ShowWindow(mainWindow_, SW_HIDE);
    ShowWindow(hwnd_, SW_MINIMIZE);
}

void Application::Restore() {
    DefWindowProcA(hwnd_, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (mainWaitsForRestore_ && mainWindow_) {
        mainWaitsForRestore_ = false;
        ShowWindow(mainWindow_, SW_SHOW);
        SetForegroundWindow(mainWindow_);
    }
}

LRESULT Application::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_CLOSE:
            // Close in the taskbar button's menu closes the main window.
            if (mainWindow_) {
                PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
            } else {
                Terminate();
            }
            return 0;
        case WM_SYSCOMMAND:
            switch (SystemCommand(wParam)) {
                case SC_MINIMIZE:
                    Minimize();
                    return 0;
                case SC_RESTORE:
                    Restore();
                    return 0;
            }
            break;
        case WM_ACTIVATE:
            // The taskbar button activates this window; the user works in the main window, or
            // in the question or report that keeps it disabled.
            if (LOWORD(wParam) != WA_INACTIVE && mainWindow_ && IsWindowVisible(mainWindow_)) {
                HWND target = IsWindowEnabled(mainWindow_) ? mainWindow_ : OpenModalBox();
                if (target) {
                    SetActiveWindow(target);
                    return 0;
                }
            }
            break;
        case WM_SETTINGCHANGE:
            RefreshFormats();
            break;
        case WM_QUERYENDSESSION:
            // The main window decides: it knows whether a backup still runs.
            return mainWindow_ ? SendMessageA(mainWindow_, WM_QUERYENDSESSION, wParam, lParam)
                               : TRUE;
        case WM_ENDSESSION:
            // The main window ends the day first: no power-off follows a sign-out or Windows'
            // own shutdown.
            if (mainWindow_) {
                SendMessageA(mainWindow_, WM_ENDSESSION, wParam, lParam);
            } else if (wParam) {
                Terminate();
            }
            return 0;
        case WM_POWERBROADCAST:
            // Sure to reach this window, which no window owns; the main window, which it owns and
            // which may be hidden, hears it from here too (told twice, a wake counts once).
            if (mainWindow_) SendMessageA(mainWindow_, WM_POWERBROADCAST, wParam, lParam);
            return TRUE;
        default:
            if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
                RefreshFormats();
                if (mainWindow_) SendMessageA(mainWindow_, kWmTaskbarRestarted, 0, 0);
                return 0;
            }
            if (message == showRequestMessage_ && showRequestMessage_ != 0) {
                ShowMainWindow();
                return 0;
            }
            break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace kelvray

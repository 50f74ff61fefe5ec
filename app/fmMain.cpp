// The main window TMain: its handlers and their wiring to the window's messages.
#include "fmMain.h"

#include "control_factory.h"
#include "toolkit/control_subclasses.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/schedule.h"
#include "kelvray/settings_file.h"
#include "kelvray/time_text.h"
#include "toolkit/message_filter.h"
#include "window_messages.h"

namespace kelvray {

const CheckTimers::Rows& TMain::Checks() {
    static constexpr CheckTimers::Rows kChecks = {{
        {kTimer2, kShutdownCheckInterval, ReportChannel::ShutdownCheck, &TMain::Timer2Timer},
        {kTimer3, kBackupCheckInterval, ReportChannel::BackupCheck, &TMain::Timer3Timer},
        {kTimer4, kExitCheckInterval, ReportChannel::ExitCheck, &TMain::Timer4Timer},
    }};
    return kChecks;
}

TMain::TMain(Application& application, const MainServices& services)
    : application_(application),
      powerOff_(services.powerOff),
      clock_(services.clock),
      settings_(services.settings),
      timers_(services.timers, Checks()),
      runs_(services.archiver, services.session),
      day_(services.clock.Now(), std::string()),
      notificationIcon_(services.shell, kNotificationIconId, kWmTrayIcon),
      look_(application.Instance()),
      dpi_(SystemDpi()),
      taskbarCreatedMessage_(RegisterWindowMessageA(kTaskbarCreatedMessage)) {
    const HINSTANCE instance = application_.Instance();
    RegisterClassOf(instance, kMainWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A sizable frame with minimise and close buttons; without WS_MAXIMIZEBOX the maximise
    // button shows disabled.
    Create(
        0, kMainWindowClass, kMainWindowCaption,
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
        Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth), Scale(kMainHeight),
        application_.Handle(), instance);
    // Made at the session's DPI, the window may stand on a monitor of another (a second
    // monitor, or scaling changed without signing out): its frame follows its own DPI, which
    // WM_CREATE laid the controls out for, before it is first shown.
    SetWindowPos(hwnd_, nullptr, Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth),
                 Scale(kMainHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    application_.SetMainWindow(hwnd_);
    application_.Invoke(ReportChannel::General, [this] { FormCreate(); });
}

TMain::~TMain() {
    Destroy();
}

void TMain::Destroy() {
    if (hwnd_) {
        ShowWindow(hwnd_, SW_HIDE);
        DestroyWindow(hwnd_);
        application_.SetMainWindow(nullptr);
    }
}

void TMain::FormCreate() {
    const LocalDateTime today = clock_.Now();
    const LoadedSettings loaded = settings_.Load(today);
    const SettingsValues& values = loaded.values;
    day_ = BackupDay(today, values.CfgDestBase);
    SetWindowTextA(controls_.Edit1, values.CfgBackupTime.c_str());
    SetWindowTextA(controls_.Edit2, values.CfgShutdownTime.c_str());
    SetWindowTextA(controls_.Edit3, values.CfgSource.c_str());
    SetWindowTextA(controls_.Edit4, day_.Destination().c_str());
    SetWindowTextA(controls_.Edit5, values.CfgNoShutdownAfter.c_str());
    SetWindowTextA(controls_.Edit6, values.CfgExitTime.c_str());
    if (loaded.closeError != 0) throw EInOutError(loaded.closeError);
}

void TMain::FormDestroy() {
    notificationIcon_.Delete();
}

void TMain::SpeedButton1Click() {
    // The window hides only when the icon is there to bring it back.
    if (notificationIcon_.Show(hwnd_, application_.SmallIcon(), TipText())) {
        application_.HideMainWindow();
    }
}

void TMain::Edit2DblClick() {
    if (application_.Confirm("To shutdown computer now") != ConfirmAnswer::Yes) return;
    powerOff_.PowerOffComputer(kPowerOffFlags, kPowerOffReason);
}

void TMain::Timer2Timer() {
    const ShutdownDecision decision =
        DecideShutdownCheck(Text(controls_.Edit2), Text(controls_.Edit5), Now(), runs_.AnyRunning(),
                            application_.Formats());
    if (decision == ShutdownDecision::SwitchOff) {
        timers_.SwitchOff(hwnd_, kTimer2);
    } else if (decision == ShutdownDecision::PowerOff) {
        powerOff_.PowerOffComputer(kPowerOffFlags, kPowerOffReason);
    }
}

void TMain::Timer4Timer() {
    if (DecideExitCheck(Text(controls_.Edit6), Now(), application_.Formats()) ==
        ExitDecision::Close) {
        application_.Terminate();
    }
}

void TMain::TrayIconMessage(WPARAM /*wParam*/, LPARAM lParam) {
    if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) application_.ShowMainWindow();
}

TimeOfDay TMain::Now() const {
    return CurrentTimeOfDay(clock_.Now());
}

LRESULT TMain::OnCreate() {
    dpi_ = WindowDpi(hwnd_);
    scrollArea_.Attach(hwnd_);
    runs_.Attach(hwnd_, kWmArchiverEnded);
    // An elevated copy still takes Explorer's messages: the restarted taskbar's, and the icon's
    // clicks, without which a hidden window could not be brought back.
    AllowFromLowerPrivilege(hwnd_, taskbarCreatedMessage_);
    AllowFromLowerPrivilege(hwnd_, kWmTrayIcon);
    controls_ = CreateLayoutControls(hwnd_, application_.Instance());
    // Without its controls the window is of no use: its creation fails, and the program says why.
    if (!AllMade(controls_)) return -1;
    ReportDoubleClicks(controls_.Edit2);
    LayOutMainWindow(hwnd_, dpi_, look_, scrollArea_);
    timers_.Start(hwnd_);  // the timers count from the window's creation
    return 0;
}

void TMain::OnDestroy() {
    Run(ReportChannel::General, &TMain::FormDestroy);
    timers_.Stop(hwnd_);
    runs_.Release();
}

void TMain::OnTimer(UINT_PTR id) {
    // Every tick first looks at the date: a PC that sleeps or stays on lives through it.
    if (timers_.On(id)) RenewDay();
    // A tick of a timer that its check switched off (one posted before) is ignored.
    for (const CheckRow& check : Checks()) {
        if (check.timer == id && timers_.On(id)) Run(check.channel, check.handler);
    }
    // A run whose end went unannounced still lets the guard go at the next tick.
    FollowRuns();
}

void TMain::OnCommand(WPARAM wParam, LPARAM lParam) {
    struct Command {
        HWND control;
        WORD code;
        ReportChannel channel;
        void (TMain::*handler)();
    };
    const Command commands[] = {
        {controls_.SpeedButton1, BN_CLICKED, ReportChannel::General, &TMain::SpeedButton1Click},
        {controls_.SpeedButton2, BN_CLICKED, ReportChannel::General, &TMain::SpeedButton2Click},
        {controls_.Edit2, kNotifyDoubleClicked, ReportChannel::General, &TMain::Edit2DblClick}};
    auto* const control = reinterpret_cast<HWND>(lParam);
    for (const Command& command : commands) {
        if (control && control == command.control && HIWORD(wParam) == command.code)
            Run(command.channel, command.handler);
    }
}

void TMain::OnDrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem == controls_.Label7) {
        look_.DrawStatusLine(item, Text(controls_.Label7));
    } else if (item.hwndItem == controls_.Image1) {
        look_.DrawPicture(item);
    }
}

void TMain::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    } else if (!HIWORD(wParam)) {
        // The field that had the focus gets it back; Edit1 at the first activation.
        SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : controls_.Edit1);
    }
}

bool TMain::OnSysCommand(WPARAM wParam) {
    // Minimising sends the whole program to its taskbar button; the window is not maximised.
    if ((wParam & 0xFFF0) == SC_MINIMIZE) application_.Minimize();
    return (wParam & 0xFFF0) == SC_MINIMIZE || (wParam & 0xFFF0) == SC_MAXIMIZE;
}

void TMain::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    MoveToNewDpi(hwnd_, dpi_, suggested, look_, scrollArea_);
}

LRESULT TMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The program's own messages, each a handler of its own.
    struct Handled {
        UINT message;
        ReportChannel channel;
        void (TMain::*handler)(WPARAM, LPARAM);
    };
    static constexpr Handled kHandled[] = {
        {kWmTrayIcon, ReportChannel::General, &TMain::TrayIconMessage},
        {kWmArchiverEnded, ReportChannel::General, &TMain::ArchiverEnded}};
    for (const Handled& handled : kHandled) {
        if (handled.message != message) continue;
        Run(handled.channel, handled.handler, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_CLOSE:
            application_.Terminate();
            return 0;
        case WM_QUERYENDSESSION:
            return MayEndSession() ? TRUE : FALSE;
        case WM_ENDSESSION:
            if (wParam) application_.Terminate();
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return 0;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_ACTIVATE:
            OnActivate(wParam);
            return 0;
        case WM_SYSCOMMAND:
            if (OnSysCommand(wParam)) return 0;
            break;
        case WM_SIZE:
        case WM_HSCROLL:
        case WM_VSCROLL:
            scrollArea_.Handle(message, wParam);
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
                // A restarted taskbar has lost the icon: it comes back with the same record.
                notificationIcon_.Restore();
                return 0;
            }
            break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace kelvray

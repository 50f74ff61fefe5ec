// The main window: its creation, the settings' load, the small handlers and the wiring of every
// handler to the window's messages; its backups are in main_window_backup.cpp, its power-off in
// main_window_power_off.cpp.
#include "main_window.h"

#include "control_factory.h"
#include "kelvray/failure_text.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/message_filter.h"
#include "kelvray/schedule.h"
#include "kelvray/settings_reader.h"
#include "program_icon.h"
#include "toolkit/control_subclasses.h"
#include "window_messages.h"

#include <cstddef>
#include <exception>
#include <iterator>
#include <string>

namespace kelvray {
namespace {

// The field that each settings value fills, in the file's order.
struct ValueField {
    std::string SettingsValues::*value;
    HWND MainControls::*field;
};
constexpr ValueField kFieldOfEachValue[] = {
    {&SettingsValues::destinationBase, &MainControls::destinationField},
    {&SettingsValues::source, &MainControls::sourceField},
    {&SettingsValues::backupTime, &MainControls::backupTimeField},
    {&SettingsValues::shutdownTime, &MainControls::shutdownTimeField},
    {&SettingsValues::notShutdownAfter, &MainControls::notShutdownAfterField},
    {&SettingsValues::exitTime, &MainControls::exitTimeField},
};

constexpr bool FollowsTheFileOrder() {
    if (std::size(kFieldOfEachValue) != std::size(kSettingsFileOrder)) return false;
    for (std::size_t i = 0; i < std::size(kFieldOfEachValue); ++i) {
        if (kFieldOfEachValue[i].value != kSettingsFileOrder[i]) return false;
    }
    return true;
}
static_assert(FollowsTheFileOrder(), "every settings value fills one field, in the file's order");

}  // namespace

MainWindow::MainWindow(Application& application, const MainServices& services)
    : application_(application),
      services_(services),
      timers_(services.timers, kChecks),
      runs_(services.archiver, services.session),
      day_(services.clock.Now(), std::string(), kBackupCheckInterval),
      notificationIcon_(services.shell, kNotificationIconId, kWmNotificationIcon),
      look_(application.Instance()),
      dpi_(SystemDpi()) {
    const HINSTANCE instance = application_.Instance();
    RegisterClassOf(instance, kMainWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                    &LoadProgramIcon);
    Create(0, kMainWindowClass, kMainWindowCaption, kMainWindowStyle, Scale(kMainLeft),
           Scale(kMainTop), Scale(kMainWidth), Scale(kMainHeight), application_.Handle(), instance);
    // Made at the session's DPI, the window may stand on a monitor of another (a second
    // monitor, or scaling changed without signing out): its frame follows its own DPI, which
    // WM_CREATE laid the controls out for, before it is first shown.
    SetWindowPos(hwnd_, nullptr, Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth),
                 Scale(kMainHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    application_.SetMainWindow(hwnd_);
    application_.Invoke(ReportChannel::General, [this] { LoadSettings(); });
}

MainWindow::~MainWindow() {
    Destroy();
}

void MainWindow::Destroy() {
    if (hwnd_) {
        ShowWindow(hwnd_, SW_HIDE);
        DestroyWindow(hwnd_);
        application_.SetMainWindow(nullptr);
    }
}

// What escapes the load is recorded as well as reported: the report may wait unseen on a PC that
// nobody watches.
void MainWindow::LoadSettings() try {
    services_.events.Record(EventKind::Started, services_.settings.Path());
    const LocalDateTime today = services_.clock.Now();
    const LoadedSettings loaded = services_.settings.Load();
    const SettingsValues& values = loaded.values;
    day_ = BackupDay(today, values.destinationBase, kBackupCheckInterval);
    for (const ValueField& each : kFieldOfEachValue) {
        // The destination's base gets today's date stamp.
        const std::string& text = each.value == &SettingsValues::destinationBase
                                      ? day_.Destination()
                                      : values.*each.value;
        SetWindowTextA(controls_.*each.field, text.c_str());
    }
    if (loaded.closeError != 0) throw InOutError(loaded.closeError);
} catch (const std::exception& failure) {
    services_.events.Record(EventKind::SettingsUnreadable, FailureReportText(failure.what()));
    throw;
}

void MainWindow::RemoveNotificationIcon() {
    notificationIcon_.Delete();
}

void MainWindow::OnHide() {
    // The window hides only when the icon is there to bring it back.
    if (notificationIcon_.Show(hwnd_, application_.SmallIcon(), TipText())) {
        application_.HideMainWindow();
    }
}

void MainWindow::OnExitCheck() {
    if (DecideExitCheck(WindowText(controls_.exitTimeField), TickTime(), BackupPending(),
                        application_.Formats()) == ExitDecision::Close) {
        services_.events.Record(EventKind::ExitAtExitTime);
        application_.Terminate();
    }
}

void MainWindow::OnNotificationIcon(WPARAM /*wParam*/, LPARAM lParam) {
    if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) application_.ShowMainWindow();
}

void MainWindow::OnTaskbarRestarted(WPARAM /*unused*/, LPARAM /*unused*/) {
    // A restarted taskbar has lost the icon: it comes back with the same record and its tip.
    notificationIcon_.AddAgain();
}

TimeOfDay MainWindow::TimeOfDayNow() const {
    return CurrentTimeOfDay(services_.clock.Now());
}

LRESULT MainWindow::OnCreate() {
    dpi_ = WindowDpi(hwnd_);
    scrollArea_.Attach(hwnd_);
    runs_.Attach(hwnd_, kWmArchiverEnded);
    // An elevated copy still takes the icon's clicks from Explorer, without which a hidden window
    // could not be brought back; the restarted taskbar's message comes through the application
    // window.
    AllowFromLowerPrivilege(services_.messageFilter, hwnd_, kWmNotificationIcon);
    controls_ = CreateLayoutControls(hwnd_, application_.Instance());
    // Without its controls the window is of no use: its creation fails, and the program says why.
    if (!AllMade(controls_)) return -1;
    ReportDoubleClicks(controls_.shutdownTimeField);
    LayOutMainWindow(hwnd_, dpi_, look_, scrollArea_);
    timers_.Start(hwnd_);  // the timers count from the window's creation
    return 0;
}

void MainWindow::OnDestroy() {
    Dispatch(ReportChannel::General, &MainWindow::RemoveNotificationIcon);
    timers_.Stop(hwnd_);
    runs_.Release();
}

void MainWindow::OnTimer(UINT_PTR id) {
    tickClock_ = services_.clock.Now();
    // Every tick first looks at the date: a PC that sleeps or stays on lives through it.
    if (timers_.IsRunning(id)) RenewDay();
    // A tick of a timer that its check switched off (one posted before) is ignored.
    for (const CheckRow& check : kChecks) {
        if (check.timer == id && timers_.IsRunning(id)) Dispatch(check.channel, check.handler);
    }
    // A run whose end went unannounced still lets the guard go at the next tick, and the
    // power-off that waits for it; an end still on its way is taken first, so that the outcome is
    // shown and recorded before the power-off.
    FollowRuns();
    if (powerOffWaitsForBackup_) {
        for (const std::uint32_t run : runs_.Started())
            Dispatch(ReportChannel::General, &MainWindow::OnArchiverEnded, WPARAM{run}, LPARAM{0});
        Dispatch(ReportChannel::General, &MainWindow::PowerOffAfterBackup);
    }
}

void MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    struct Command {
        HWND control;
        WORD code;
        ReportChannel channel;
        void (MainWindow::*handler)();
    };
    const Command commands[] = {
        {controls_.hideButton, BN_CLICKED, ReportChannel::General, &MainWindow::OnHide},
        {controls_.backupNowButton, BN_CLICKED, ReportChannel::General, &MainWindow::OnBackupNow},
        {controls_.shutdownTimeField, kNotifyDoubleClicked, ReportChannel::General,
         &MainWindow::OnShutdownTimeDoubleClick}};
    auto* const control = reinterpret_cast<HWND>(lParam);
    for (const Command& command : commands) {
        if (control && control == command.control && HIWORD(wParam) == command.code)
            Dispatch(command.channel, command.handler);
    }
}

void MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem == controls_.statusLine) {
        look_.DrawStatusLine(item, WindowText(controls_.statusLine));
    } else if (item.hwndItem == controls_.picture) {
        look_.DrawPicture(item);
    }
}

void MainWindow::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    } else if (!HIWORD(wParam)) {
        // The field that had the focus gets it back; backupTimeField at the first activation.
        SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : controls_.backupTimeField);
    }
}

bool MainWindow::OnSysCommand(WPARAM wParam) {
    // Minimising sends the whole program to its taskbar button; the window is not maximised.
    const UINT command = SystemCommand(wParam);
    if (command == SC_MINIMIZE) application_.Minimize();
    return command == SC_MINIMIZE || command == SC_MAXIMIZE;
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    MoveToNewDpi(hwnd_, dpi_, suggested, look_, scrollArea_);
}

void MainWindow::OnPowerBroadcast(WPARAM event) {
    // Not every laptop tells a desktop program; the backup check finds the wake from its own
    // clock then, a tick later. The suspend adds nothing: the sleep begins after the last tick.
    // Told directly and through the application window, the wake counts once.
    if (event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND)
        day_.MarkWake(services_.clock.Now());
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The program's own messages, each a handler of its own.
    struct Handled {
        UINT message;
        ReportChannel channel;
        void (MainWindow::*handler)(WPARAM, LPARAM);
    };
    static constexpr Handled kHandled[] = {
        {kWmNotificationIcon, ReportChannel::General, &MainWindow::OnNotificationIcon},
        {kWmArchiverEnded, ReportChannel::General, &MainWindow::OnArchiverEnded},
        {kWmTaskbarRestarted, ReportChannel::General, &MainWindow::OnTaskbarRestarted}};
    for (const Handled& handled : kHandled) {
        if (handled.message != message) continue;
        Dispatch(handled.channel, handled.handler, wParam, lParam);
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
        case WM_POWERBROADCAST:
            OnPowerBroadcast(wParam);
            return TRUE;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace kelvray

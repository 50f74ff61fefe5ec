// The main window (class MainWindow, window class "TMain"): the six fields (the exit time's
// hidden), the two buttons, the status line, the picture, the table of periodic checks with their
// timers, and the notification icon. Its handlers turn the window's messages into the events of
// the day (core's Day, which holds the day's state and rules) and carry out the day's effects
// with the window's services; the window keeps only what a window has: its controls, its look,
// its icon, its DPI and its focus.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "backup_runs.h"
#include "check_timers.h"
#include "control_factory.h"
#include "control_ids.h"
#include "kelvray/day.h"
#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/clock.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/event_log.h"
#include "kelvray/platform/message_filter.h"
#include "kelvray/platform/notification_icon_shell.h"
#include "kelvray/platform/power_off.h"
#include "kelvray/platform/session_guard.h"
#include "kelvray/platform/settings_loader.h"
#include "kelvray/platform/timers.h"
#include "kelvray/platform/window_station.h"
#include "kelvray/schedule.h"
#include "main_layout.h"
#include "main_look.h"
#include "notification_icon.h"
#include "toolkit/control_subclasses.h"
#include "toolkit/scroll_area.h"
#include "toolkit/window_base.h"
#include "window_messages.h"

namespace kelvray {

// What the main window reads from the world and asks of it; each can be a recording fake.
struct MainServices {
    PowerOff& powerOff;
    NotificationIconShell& shell;
    ArchiverRuns& archiver;
    SessionGuard& session;
    const Clock& clock;
    const SettingsSource& settings;
    Timers& timers;
    const DestinationDrives& drives;
    MessageFilter& messageFilter;
    EventLog& events;
    const WindowStation& station;
};

class MainWindow : public WindowBase<MainWindow> {
    // The periodic checks, each at its timer's tick (a row of kChecks): the day's check of it.
    void OnShutdownCheck() { TickCheck(Check::Shutdown); }
    void OnBackupCheck() { TickCheck(Check::Backup); }
    void OnExitCheck() { TickCheck(Check::Exit); }

  public:
    // Creates the window with its controls and timers, then runs LoadSettings; a failure there
    // is reported and the window is created all the same. Throws when no window can be made.
    MainWindow(Application& application, const MainServices& services);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Destroys the window: RemoveNotificationIcon runs, the controls and timers go with it.
    void Destroy();

    // The periodic checks, a row each, in the order their timers are set. The timer identifiers
    // are what other programs post WM_TIMER with; each check reports on a channel of its own.
    // The one place where the report channels are named.
    static constexpr CheckRow kChecks[] = {
        {kShutdownCheckTimer, std::chrono::minutes{5}, ReportChannel{1},
         &MainWindow::OnShutdownCheck},
        {kBackupCheckTimer, std::chrono::minutes{1}, ReportChannel{2}, &MainWindow::OnBackupCheck},
        {kExitCheckTimer, std::chrono::minutes{5}, ReportChannel{3}, &MainWindow::OnExitCheck},
    };
    static_assert(EachCheckHasATimerOfItsOwn(kChecks), "two checks share a timer, or one has none");
    static_assert(EachCheckHasAChannelOfItsOwn(kChecks), "two checks share a report channel");
    static_assert(NoCheckReportsOnTheGeneralChannel(kChecks),
                  "a check reports on the general channel");

  private:
    friend class WindowBase<MainWindow>;

    // The timer of each of the day's checks, in the order of Check.
    static constexpr unsigned kTimerOfCheck[] = {kShutdownCheckTimer, kBackupCheckTimer,
                                                 kExitCheckTimer};
    static constexpr unsigned TimerOf(Check check) {
        return kTimerOfCheck[static_cast<unsigned>(check)];
    }
    static constexpr ReportChannel ChannelOf(Check check) {
        return CheckOfTimer(kChecks, TimerOf(check)).channel;
    }
    // The backup check's interval: a wake shows as a tick that comes later than two of them.
    static constexpr std::chrono::milliseconds kBackupCheckInterval =
        CheckOfTimer(kChecks, kBackupCheckTimer).interval;

    // The settings file's values into the fields, the destination's base with today's stamp.
    void LoadSettings();

    // The user's commands: the hide button, "Backup now", the shutdown field's double-click.
    void OnHide();
    void OnBackupNow();
    void OnShutdownTimeDoubleClick();

    // A check's tick: the clock read once and the fields' texts, given to the day.
    void TickCheck(Check check);
    // The end of a run, as the window takes it (posted, or found at a tick).
    void TakeEndedRun(std::uint32_t runId);

    // The day's effects, carried out in their order; what an effect's outcome gives the day
    // (a launch's, a power-off's, a report's answer) is carried out before the effects after it.
    // A report waits for the user inside its effect.
    void Apply(const Effects& effects);
    Effects Do(const LaunchEffect& effect);
    Effects Do(const RecordEffect& effect);
    Effects Do(const StatusEffect& effect);
    Effects Do(const TipEffect& effect);
    Effects Do(const ReportEffect& effect);
    Effects Do(const PowerOffEffect& effect);
    Effects Do(const ExitEffect& effect);
    Effects Do(const SwitchOffEffect& effect);
    Effects Do(const DestinationEffect& effect) const;
    // The day told that the program ends, then the message loops told to end.
    void Close(CloseCause cause);
    // A check's report shown; the day's answer to its closing.
    Effects ShowCheckReport(Check check, const std::string& text);

    // What the day reads at an event: the clock now, and whether an archiver runs.
    Reading ReadNow() const { return {services_.clock.Now(), runs_.AnyRunning()}; }
    // The six fields' texts as they stand, in the settings file's terms.
    SettingsValues FieldTexts() const;
    std::string TipText() const {
        return NotificationTipText(application_.Title(), day_.TipStatus());
    }

    // Calls a handler; what escapes it is reported on `channel`.
    template <typename... Arguments>
    void Dispatch(ReportChannel channel, void (MainWindow::*handler)(Arguments...),
                  Arguments... arguments) {
        application_.Invoke(channel, [&] { (this->*handler)(arguments...); });
    }

    // The messages, one table (kMessages): each handler answers the message,
    // or leaves it to DefWindowProc with nothing.
    using MessageHandler = std::optional<LRESULT> (MainWindow::*)(WPARAM, LPARAM);
    struct MessageRow {
        UINT message;
        MessageHandler handler;
    };
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    std::optional<LRESULT> OnCreate(WPARAM /*unused*/, LPARAM /*unused*/);
    std::optional<LRESULT> OnDestroy(WPARAM /*unused*/, LPARAM /*unused*/);
    std::optional<LRESULT> OnClose(WPARAM /*unused*/, LPARAM /*unused*/);
    std::optional<LRESULT> OnQueryEndSession(WPARAM /*unused*/, LPARAM /*unused*/);
    std::optional<LRESULT> OnEndSession(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnTimer(WPARAM id, LPARAM /*unused*/);
    std::optional<LRESULT> OnCommand(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnDrawItem(WPARAM /*unused*/, LPARAM lParam);
    std::optional<LRESULT> OnActivate(WPARAM wParam, LPARAM /*unused*/);
    std::optional<LRESULT> OnSysCommand(WPARAM wParam, LPARAM /*unused*/);
    // WM_SIZE, WM_HSCROLL and WM_VSCROLL: the scroll area follows.
    template <UINT Message>
    std::optional<LRESULT> OnScroll(WPARAM wParam, LPARAM /*unused*/) {
        scrollArea_.Handle(Message, wParam);
        return 0;
    }
    std::optional<LRESULT> OnDpiChanged(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnPowerBroadcast(WPARAM event, LPARAM /*unused*/);
    // The program's own messages: the icon's clicks, an archiver's end, the restarted taskbar.
    std::optional<LRESULT> OnNotificationIcon(WPARAM /*unused*/, LPARAM lParam);
    std::optional<LRESULT> OnArchiverEnded(WPARAM runId, LPARAM /*unused*/);
    std::optional<LRESULT> OnTaskbarRestarted(WPARAM /*unused*/, LPARAM /*unused*/);
    static constexpr MessageRow kMessages[] = {
        {WM_CREATE, &MainWindow::OnCreate},
        {WM_DESTROY, &MainWindow::OnDestroy},
        {WM_CLOSE, &MainWindow::OnClose},
        {WM_QUERYENDSESSION, &MainWindow::OnQueryEndSession},
        {WM_ENDSESSION, &MainWindow::OnEndSession},
        {WM_TIMER, &MainWindow::OnTimer},
        {WM_COMMAND, &MainWindow::OnCommand},
        {WM_DRAWITEM, &MainWindow::OnDrawItem},
        {WM_ACTIVATE, &MainWindow::OnActivate},
        {WM_SYSCOMMAND, &MainWindow::OnSysCommand},
        {WM_SIZE, &MainWindow::OnScroll<WM_SIZE>},
        {WM_HSCROLL, &MainWindow::OnScroll<WM_HSCROLL>},
        {WM_VSCROLL, &MainWindow::OnScroll<WM_VSCROLL>},
        {WM_DPICHANGED, &MainWindow::OnDpiChanged},
        {WM_POWERBROADCAST, &MainWindow::OnPowerBroadcast},
        {kWmNotificationIcon, &MainWindow::OnNotificationIcon},
        {kWmArchiverEnded, &MainWindow::OnArchiverEnded},
        {kWmTaskbarRestarted, &MainWindow::OnTaskbarRestarted},
    };
    // The icon taken away as the window goes.
    void RemoveNotificationIcon();

    // The commands, one table (kCommands): the control, its notification, the
    // handler.
    struct CommandRow {
        HWND MainControls::*control;
        WORD code;
        void (MainWindow::*handler)();
    };
    static constexpr CommandRow kCommands[] = {
        {&MainControls::hideButton, BN_CLICKED, &MainWindow::OnHide},
        {&MainControls::backupNowButton, BN_CLICKED, &MainWindow::OnBackupNow},
        {&MainControls::shutdownTimeField, kNotifyDoubleClicked,
         &MainWindow::OnShutdownTimeDoubleClick},
    };

    // A session may end unless an archiver that the program started still runs: cut off, it
    // would leave a broken archive behind.
    bool MayEndSession() {
        FollowRuns();
        return !runs_.AnyRunning();
    }
    // The session guard and "Backup now" follow whether an archiver runs.
    void FollowRuns();

    int Scale(int value) const { return ScaleForDpi(value, dpi_); }

    Application& application_;
    // What the window reads from the world and asks of it, in one place.
    const MainServices services_;
    CheckTimers timers_;
    BackupRuns runs_;
    // The day's state and rules.
    Day day_;
    NotificationIcon notificationIcon_;
    MainWindowLook look_;
    ScrollArea scrollArea_{nullptr};

    MainControls controls_;
    int dpi_ = 96;
    HWND lastFocus_ = nullptr;
};

static_assert(BackupWindowHoldsTwoTicks(MainWindow::kChecks, kBackupCheckTimer, kBackupWindow),
              "the backup window must hold at least two ticks of the backup check");

}  // namespace kelvray

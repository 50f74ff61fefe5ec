// The main window (class MainWindow, window class "TMain"): the six fields (the exit time's
// hidden), the two buttons, the status line, the picture, the table of periodic checks with their
// timers, and the notification icon, with the handlers that join the rules of core/ to what
// platform/ does: the wiring and the small handlers in main_window.cpp, the backups' road in
// main_window_backup.cpp, the power-off's in main_window_power_off.cpp.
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
#include "check_rules.h"
#include "check_timers.h"
#include "control_factory.h"
#include "control_ids.h"
#include "kelvray/backup_day.h"
#include "kelvray/backup_texts.h"
#include "kelvray/destination_on_disk.h"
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
#include "kelvray/platform/win32_handles.h"
#include "kelvray/power_off_text.h"
#include "kelvray/schedule.h"
#include "main_layout.h"
#include "main_look.h"
#include "notification_icon.h"
#include "toolkit/scroll_area.h"
#include "toolkit/window_base.h"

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
};

class MainWindow : public WindowBase<MainWindow> {
    // The periodic checks, each at its timer's tick (a row of kChecks).
    void OnShutdownCheck();
    void OnBackupCheck();
    void OnExitCheck();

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

    // The shutdown check reports a power-off that Windows refused on its own channel.
    static constexpr ReportChannel kShutdownCheckChannel =
        CheckOfTimer(kChecks, kShutdownCheckTimer).channel;
    // The backup check also reports what goes wrong with the run it started, on its own channel.
    static constexpr ReportChannel kBackupCheckChannel =
        CheckOfTimer(kChecks, kBackupCheckTimer).channel;
    // The backup check's interval: a wake shows as a tick that comes later than two of them.
    static constexpr std::chrono::milliseconds kBackupCheckInterval =
        CheckOfTimer(kChecks, kBackupCheckTimer).interval;

    // The settings file's values into the fields, the destination's base with today's stamp.
    void LoadSettings();

    // The user's commands: the hide button, "Backup now", the shutdown field's double-click.
    void OnHide();
    void OnBackupNow();
    void OnShutdownTimeDoubleClick();

    // The program's own messages: the icon's clicks, an archiver's end, the restarted taskbar.
    void OnNotificationIcon(WPARAM wParam, LPARAM lParam);
    void OnArchiverEnded(WPARAM runId, LPARAM /*unused*/);
    void OnTaskbarRestarted(WPARAM /*unused*/, LPARAM /*unused*/);
    // The icon taken away as the window goes.
    void RemoveNotificationIcon();

    // Calls a handler; what escapes it is reported on `channel`.
    template <typename... Arguments>
    void Dispatch(ReportChannel channel, void (MainWindow::*handler)(Arguments...),
                  Arguments... arguments) {
        application_.Invoke(channel, [&] { (this->*handler)(arguments...); });
    }

    // Messages, each a call from HandleMessage.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT OnCreate();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(const DRAWITEMSTRUCT& item) const;
    void OnActivate(WPARAM wParam);
    bool OnSysCommand(WPARAM wParam);
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnPowerBroadcast(WPARAM event);
    // A session may end unless an archiver that the program started still runs: cut off, it
    // would leave a broken archive behind.
    bool MayEndSession() {
        FollowRuns();
        return !runs_.AnyRunning();
    }

    // The power-off's road, in main_window_power_off.cpp with OnShutdownCheck and
    // OnShutdownTimeDoubleClick.

    // A scheduled power-off that Windows refused (`refusal` its error, 0 when it accepted): said
    // once a day, in the event log, the shutdown check's report and the icon's tip.
    void ReportRefusedPowerOff(std::uint32_t refusal);
    // The shutdown check held the power-off for the backup until the not-shutdown-after time
    // passed (or the day ended): the day goes without one, which the record says once.
    void FollowPowerOffHold(ShutdownDecision decision, const std::string& notShutdownAfter);
    void RecordNoPowerOffToday();
    // The double-click's power-off asked of Windows; a refusal is said at once.
    void PowerOffByHand();
    // The double-click's power-off that waits for the running backup: asked for once no run goes
    // on and no report of the backup check waits for the user, whom the power-off would not let
    // read it.
    void PowerOffAfterBackup();

    // The backups' road, in main_window_backup.cpp with OnBackupCheck, OnBackupNow and
    // OnArchiverEnded.

    // A failure of the backup check: recorded in the event log with the report's text, and
    // reported on the check's channel, since nobody may be watching the window.
    void ReportBackupCheckFailure(EventKind kind, const std::string& report);
    // The status line, and the icon's tip that follows it.
    void SetStatus(BackupStatus status, TimeOfDay time);
    void ShowStatus(std::string text, MainWindowLook::StatusColour colour);
    std::string TipText() const {
        return NotificationTipText(application_.Title(), powerOffRefusedToday_
                                                             ? PowerOffRefusedTipStatus(status_)
                                                             : status_);
    }
    // At the date change: the destination's stamp renewed, the backup check on again, and the
    // status line cleared unless the power-off waits for a run.
    void RenewDay();
    // The day's backup still to come after a wake, an archiver of the program's own still
    // running, or the backup check's failure report waiting for the user: the power-off and the
    // exit wait for it.
    bool BackupPending() const;
    // The session guard and "Backup now" follow whether an archiver runs.
    void FollowRuns();
    static std::vector<std::string_view> EmptyFieldLabels(const std::string& source,
                                                          const std::string& destination);

    // The clock and the DPI, as the handlers read them.
    TimeOfDay TimeOfDayNow() const;
    // The time of day of the clock as the current check's tick read it.
    TimeOfDay TickTime() const { return CurrentTimeOfDay(tickClock_); }
    int Scale(int value) const { return ScaleForDpi(value, dpi_); }

    Application& application_;
    // What the window reads from the world and asks of it, in one place.
    const MainServices services_;
    CheckTimers timers_;
    BackupRuns runs_;
    BackupDay day_;
    // The clock read once at each check's tick: the date renewal and the check decide on the
    // same reading, also when the tick straddles midnight.
    LocalDateTime tickClock_;
    // The status line's text; empty until a backup, a missed window or a power-off that waits for
    // the run.
    std::string status_;
    bool powerOffRefusedToday_ = false;  // the shutdown check's power-off refused and said today
    // The not-shutdown-after time of the last tick today that held the power-off for the backup,
    // until a power-off is asked for or the day is said to go without one.
    std::optional<TimeOfDay> powerOffHeldUntil_;
    bool noPowerOffSaidToday_ = false;
    bool powerOffWaitsForBackup_ = false;  // "Yes" to the double-click came while 7-Zip ran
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

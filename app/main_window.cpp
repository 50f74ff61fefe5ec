// The main window: its creation, the settings' load, and the wiring: the tables of messages,
// commands and checks, each handler turning its message into an event of the day, and the day's
// effects carried out with the window's services.
#include "main_window.h"

#include <cstddef>
#include <exception>
#include <iterator>
#include <string>
#include <utility>
#include <variant>

#include "control_factory.h"
#include "kelvray/failure_text.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/message_filter.h"
#include "kelvray/platform/system_message.h"
#include "kelvray/settings_reader.h"
#include "program_icon.h"
#include "toolkit/control_subclasses.h"
#include "window_messages.h"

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
      day_(services.clock.Now(), kBackupCheckInterval, application.Formats(), services.drives,
           {LayoutText(kIdSourceLabel), LayoutText(kIdDestinationLabel)}),
      notificationIcon_(services.shell, kNotificationIconId, kWmNotificationIcon),
      look_(application.Instance()),
      dpi_(SystemDpi()) {
    // Nobody could answer a report here: the failures go to the event log, and none holds the
    // power-off or the exit.
    if (!services.station.Visible()) {
        day_.ReportsUnseen();
        application_.RecordFailuresInstead(&services_.events);
    }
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
    application_.RecordFailuresInstead(nullptr);
}

// What escapes the load is recorded as well as reported: the report may wait unseen on a PC that
// nobody watches.
void MainWindow::LoadSettings() try {
    services_.events.Record(EventKind::Started, services_.settings.Path());
    const LocalDateTime today = services_.clock.Now();
    const LoadedSettings loaded = services_.settings.Load();
    const SettingsValues& values = loaded.values;
    const std::string& destination = day_.Begin(today, values.destinationBase);
    for (const ValueField& each : kFieldOfEachValue) {
        // The destination's base gets today's date stamp.
        const std::string& text =
            each.value == &SettingsValues::destinationBase ? destination : values.*each.value;
        SetWindowTextA(controls_.*each.field, text.c_str());
    }
    if (loaded.closeError != 0) throw InOutError(loaded.closeError);
} catch (const std::exception& failure) {
    services_.events.Record(EventKind::SettingsUnreadable, FailureReportText(failure.what()));
    // Where no report can be shown, that record is the whole word of it.
    if (!services_.station.Visible()) return;
    throw;
}

SettingsValues MainWindow::FieldTexts() const {
    SettingsValues values;
    for (const ValueField& each : kFieldOfEachValue)
        values.*each.value = WindowText(controls_.*each.field);
    return values;
}

// The dispatch: the table of messages, that of commands, and the checks' table for the timers.

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    for (const MessageRow& row : kMessages) {
        if (row.message != message) continue;
        if (const std::optional<LRESULT> result = (this->*row.handler)(wParam, lParam))
            return *result;
        break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

std::optional<LRESULT> MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto* const control = reinterpret_cast<HWND>(lParam);
    for (const CommandRow& command : kCommands) {
        if (control && control == controls_.*command.control && HIWORD(wParam) == command.code)
            Dispatch(ReportChannel::General, command.handler);
    }
    return 0;
}

// The timers: a tick of a check's timer is the day's tick of that check.
std::optional<LRESULT> MainWindow::OnTimer(WPARAM id, LPARAM /*unused*/) {
    // A tick of a timer that its check switched off (one posted before) is ignored.
    for (const CheckRow& check : kChecks) {
        if (check.timer == id && timers_.IsRunning(id)) Dispatch(check.channel, check.handler);
    }
    // A run whose end went unannounced still lets the guard go at the next tick, and the
    // power-off that waits for it; an end still on its way is taken first, so that the outcome is
    // shown and recorded before the power-off.
    FollowRuns();
    if (day_.PowerOffWaitsForRun()) {
        for (const std::uint32_t run : runs_.Started())
            Dispatch(ReportChannel::General, &MainWindow::TakeEndedRun, run);
        application_.Invoke(ReportChannel::General, [this] { Apply(day_.AfterTick(ReadNow())); });
    }
    return 0;
}

// The checks: the clock read once, the fields' texts read once, and the day decides; a failure
// that escapes the effects is reported on the check's channel and holds as the day's own do.
void MainWindow::TickCheck(Check check) {
    const Reading at{services_.clock.Now(), runs_.AnyRunning()};
    try {
        Apply(day_.Tick(check, at, FieldTexts()));
    } catch (const std::exception& failure) {
        Apply(day_.ReportEscaped(check, failure.what()));
    }
}

void MainWindow::OnHide() {
    // The window hides only when the icon is there to bring it back.
    if (notificationIcon_.Show(hwnd_, application_.SmallIcon(), TipText())) {
        application_.HideMainWindow();
    }
}

void MainWindow::OnBackupNow() {
    if (application_.Confirm("To process backup") != ConfirmAnswer::Yes) return;
    Apply(day_.BackupNow(ReadNow(), WindowText(controls_.destinationField),
                         WindowText(controls_.sourceField)));
    FollowRuns();
}

void MainWindow::OnShutdownTimeDoubleClick() {
    // While the power-off that the user asked for waits, the double-click asks whether to call it
    // off; the answer goes to the question that was asked.
    const bool callOff = day_.PowerOffWaitsForRun();
    if (application_.Confirm(day_.DoubleClickQuestion()) != ConfirmAnswer::Yes) return;
    Apply(callOff ? day_.CallOffYes() : day_.DoubleClickYes(ReadNow()));
}

std::optional<LRESULT> MainWindow::OnArchiverEnded(WPARAM runId, LPARAM /*unused*/) {
    Dispatch(ReportChannel::General, &MainWindow::TakeEndedRun, static_cast<std::uint32_t>(runId));
    return 0;
}

void MainWindow::TakeEndedRun(std::uint32_t runId) {
    const std::optional<BackupRuns::End> end = runs_.TakeEndedRun(runId);
    FollowRuns();
    if (!end) return;
    const RunOrigin origin = end->origin == BackupRuns::Origin::BackupNow ? RunOrigin::BackupNow
                                                                          : RunOrigin::BackupCheck;
    Apply(day_.RunEnded(origin, runId, end->exitCode, ReadNow(),
                        WindowText(controls_.destinationField), end->readBack));
}

void MainWindow::FollowRuns() {
    runs_.FollowRuns();
    // One archiver at a time: two writing one archive make one of them fail.
    EnableWindow(controls_.backupNowButton, !runs_.AnyRunning());
}

// The day's effects.

void MainWindow::Apply(const Effects& effects) {
    // Depth first: what an effect gives comes before the effects after it. The effects still to
    // carry out stand in reverse order, the next one last.
    Effects pending(effects.rbegin(), effects.rend());
    while (!pending.empty()) {
        const Effect effect = std::move(pending.back());
        pending.pop_back();
        const Effects next = std::visit([this](const auto& each) { return Do(each); }, effect);
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
}

Effects MainWindow::Do(const LaunchEffect& effect) {
    const bool now = effect.origin == RunOrigin::BackupNow;
    const BackupRuns::Origin origin =
        now ? BackupRuns::Origin::BackupNow : BackupRuns::Origin::BackupCheck;
    bool launched = false;
    try {
        launched = runs_.Launch(origin, effect.command);
    } catch (const std::exception& failure) {
        // "Backup now" shows what escaped the launch as a failed launch; the backup check
        // reports it on its channel.
        if (!now) throw;
        return day_.LaunchFailed(effect.origin, ReadNow(), failure.what());
    }
    if (launched) return day_.RunStarted(effect.origin, runs_.Started().back(), effect.command);
    return day_.LaunchFailed(effect.origin, ReadNow(), runs_.LaunchFailureText());
}

Effects MainWindow::Do(const RecordEffect& effect) {
    services_.events.Record(effect.kind, effect.detail);
    return {};
}

Effects MainWindow::Do(const StatusEffect& effect) {
    look_.SetStatus(controls_.statusLine,
                    effect.colour == StatusColour::Green ? MainWindowLook::StatusColour::Green
                                                         : MainWindowLook::StatusColour::Red,
                    effect.text);
    return {};
}

Effects MainWindow::Do(const TipEffect& effect) {
    notificationIcon_.SetTip(NotificationTipText(application_.Title(), effect.status));
    return {};
}

Effects MainWindow::Do(const ReportEffect& effect) {
    if (effect.channel) return ShowCheckReport(*effect.channel, effect.text);
    application_.ShowFailure(ReportChannel::General, effect.text);
    return {};
}

Effects MainWindow::ShowCheckReport(Check check, const std::string& text) {
    application_.ShowFailure(ChannelOf(check), text);
    // A quit message ended the report's loop: it was not answered, and the program ends.
    if (application_.Terminated()) return day_.Closing(CloseCause::Close);
    return day_.ReportAnswered(check, ReadNow());
}

void MainWindow::Close(CloseCause cause) {
    Apply(day_.Closing(cause));
    application_.Terminate();
}

Effects MainWindow::Do(const PowerOffEffect& effect) {
    // The program ends: whatever led here, no power-off comes under a user who only closed it.
    if (application_.Terminated()) return {};
    const std::uint32_t refusal = services_.powerOff.PowerOffComputer();
    return day_.PowerOffAnswered(effect.road, refusal,
                                 refusal != 0 ? SystemErrorMessage(refusal) : std::string());
}

Effects MainWindow::Do(const ExitEffect& /*effect*/) {
    application_.Terminate();
    return {};
}

Effects MainWindow::Do(const SwitchOffEffect& effect) {
    timers_.SwitchOff(hwnd_, TimerOf(effect.check));
    return {};
}

Effects MainWindow::Do(const DestinationEffect& effect) const {
    SetWindowTextA(controls_.destinationField, effect.text.c_str());
    return {};
}

// The window's own messages.

std::optional<LRESULT> MainWindow::OnNotificationIcon(WPARAM /*wParam*/, LPARAM lParam) {
    if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) application_.ShowMainWindow();
    return 0;
}

std::optional<LRESULT> MainWindow::OnTaskbarRestarted(WPARAM /*unused*/, LPARAM /*unused*/) {
    // A restarted taskbar has lost the icon: it comes back with the same record and its tip.
    notificationIcon_.AddAgain();
    return 0;
}

void MainWindow::RemoveNotificationIcon() {
    notificationIcon_.Delete();
}

std::optional<LRESULT> MainWindow::OnCreate(WPARAM /*unused*/, LPARAM /*unused*/) {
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

std::optional<LRESULT> MainWindow::OnDestroy(WPARAM /*unused*/, LPARAM /*unused*/) {
    Dispatch(ReportChannel::General, &MainWindow::RemoveNotificationIcon);
    timers_.Stop(hwnd_);
    runs_.Release();
    return 0;
}

std::optional<LRESULT> MainWindow::OnClose(WPARAM /*unused*/, LPARAM /*unused*/) {
    Close(CloseCause::Close);
    return 0;
}

std::optional<LRESULT> MainWindow::OnQueryEndSession(WPARAM /*unused*/, LPARAM /*unused*/) {
    return MayEndSession() ? TRUE : FALSE;
}

std::optional<LRESULT> MainWindow::OnEndSession(WPARAM wParam, LPARAM lParam) {
    if (wParam)
        Close((static_cast<DWORD>(lParam) & ENDSESSION_LOGOFF) != 0 ? CloseCause::Logoff
                                                                    : CloseCause::SessionEnd);
    return 0;
}

std::optional<LRESULT> MainWindow::OnDrawItem(WPARAM /*unused*/, LPARAM lParam) {
    const DRAWITEMSTRUCT& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item.hwndItem == controls_.statusLine) {
        look_.DrawStatusLine(item, WindowText(controls_.statusLine));
    } else if (item.hwndItem == controls_.picture) {
        look_.DrawPicture(item);
    }
    return TRUE;
}

std::optional<LRESULT> MainWindow::OnActivate(WPARAM wParam, LPARAM /*unused*/) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    } else if (!HIWORD(wParam)) {
        // The field that had the focus gets it back; backupTimeField at the first activation.
        SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : controls_.backupTimeField);
    }
    return 0;
}

std::optional<LRESULT> MainWindow::OnSysCommand(WPARAM wParam, LPARAM /*unused*/) {
    // Minimising sends the whole program to its taskbar button; the window is not maximised.
    const UINT command = SystemCommand(wParam);
    if (command == SC_MINIMIZE) application_.Minimize();
    if (command == SC_MINIMIZE || command == SC_MAXIMIZE) return 0;
    return std::nullopt;
}

std::optional<LRESULT> MainWindow::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    dpi_ = HIWORD(wParam);
    MoveToNewDpi(hwnd_, dpi_, *reinterpret_cast<const RECT*>(lParam), look_, scrollArea_);
    return 0;
}

std::optional<LRESULT> MainWindow::OnPowerBroadcast(WPARAM event, LPARAM /*unused*/) {
    // Not every laptop tells a desktop program; the backup check finds the wake from its own
    // clock then, a tick later. The suspend adds nothing: the sleep begins after the last tick.
    // Told directly and through the application window, the wake counts once.
    if (event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND)
        day_.Wake(services_.clock.Now());
    return TRUE;
}

}  // namespace kelvray

// The main window TMain: its handlers and their wiring to the window's messages.
#include "fmMain.h"

#include <algorithm>
#include <stdexcept>

#include "control_factory.h"
#include "control_subclasses.h"
#include "kelvray/archiver_outcome.h"
#include "kelvray/backup_command.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/system_message.h"
#include "kelvray/schedule.h"
#include "kelvray/settings_file.h"
#include "kelvray/time_text.h"
#include "message_filter.h"
#include "resources/resource_ids.h"
#include "window_messages.h"

namespace kelvray {
namespace {

constexpr UINT kTrayIconId = 1;

}  // namespace

TMain::TMain(Application& application, const MainServices& services)
    : application_(application),
      powerOff_(services.powerOff),
      archiver_(services.archiver),
      session_(services.session),
      clock_(services.clock),
      settings_(services.settings),
      timers_(services.timers),
      trayIcon_(services.shell, kTrayIconId, kWmTrayIcon),
      dpi_(SystemDpi()),
      taskbarCreatedMessage_(RegisterWindowMessageA(kTaskbarCreatedMessage)) {
    timerOn_.fill(true);
    const HINSTANCE instance = application_.Instance();
    picture_.reset(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDB_PICTURE), IMAGE_BITMAP, 0, 0, 0)));
    statusBrush_.reset(CreateSolidBrush(kStatusBackground));

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TMain::WindowProc;
    windowClass.hInstance = instance;
    // Shared images: the class outlives any one window.
    windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterWindowClass(windowClass);

    // A sizable frame with minimise and close buttons; without WS_MAXIMIZEBOX the maximise
    // button shows disabled.
    CreateWindowExA(0, kMainWindowClass, kMainWindowCaption,
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                        WS_CLIPCHILDREN,
                    Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth), Scale(kMainHeight),
                    application_.Handle(), nullptr, instance, this);
    if (!hwnd_) ThrowWindowCreationFailure();
    // Made at the session's DPI, the window may stand on a monitor of another (a second
    // monitor, or scaling changed without signing out): its frame follows its own DPI, which
    // WM_CREATE laid the controls out for, before it is first shown.
    SetWindowPos(hwnd_, nullptr, Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth),
                 Scale(kMainHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    application_.SetMainWindow(hwnd_);
    application_.Invoke(ReportChannel::General, [this] { FormCreate(); });
}

TMain::~TMain() { Destroy(); }

void TMain::Destroy() {
    if (hwnd_) {
        ShowWindow(hwnd_, SW_HIDE);
        DestroyWindow(hwnd_);
        application_.SetMainWindow(nullptr);
    }
}

// ---- Handlers -------------------------------------------------------------------------------

void TMain::FormCreate() {
    const LoadedSettings loaded = settings_.Load(clock_.Now());
    const SettingsValues& values = loaded.values;
    SetWindowTextA(Edit1, values.CfgBackupTime.c_str());
    SetWindowTextA(Edit2, values.CfgShutdownTime.c_str());
    SetWindowTextA(Edit3, values.CfgSource.c_str());
    SetWindowTextA(Edit4, (values.CfgDestBase + loaded.dateStamp).c_str());
    SetWindowTextA(Edit5, values.CfgNoShutdownAfter.c_str());
    SetWindowTextA(Edit6, values.CfgExitTime.c_str());
    if (loaded.closeError != 0) throw EInOutError(loaded.closeError);
}

void TMain::FormDestroy() { trayIcon_.Delete(); }

void TMain::SpeedButton1Click() {
    // The window hides only when the icon is there to bring it back.
    if (trayIcon_.Show(hwnd_, application_.SmallIcon(), application_.Title())) {
        application_.HideMainWindow();
    }
}

void TMain::SpeedButton2Click() {
    if (application_.Confirm("To process backup") != ConfirmAnswer::Yes) return;
    const std::string destination = Text(Edit4);
    const std::string source = Text(Edit3);
    if (source.empty() || destination.empty()) return;
    try {
        const std::uint32_t run = archiver_.Launch(BackupCommandLine(destination, source));
        if (run == 0) {
            SetStatus(false);
            return;
        }
        // The status line waits for the archiver's end: only its exit code tells whether the
        // archive was written.
        manualRuns_.insert(run);
    } catch (const std::exception&) {
        SetStatus(false);
    }
    GuardRunningBackups();
}

void TMain::Edit2DblClick() {
    if (application_.Confirm("To shutdown computer now") != ConfirmAnswer::Yes) return;
    PowerOffComputer(kPowerOffFlags, powerOff_);
}

void TMain::Timer3Timer() {
    const BackupDecision decision =
        DecideBackupCheck(Text(Edit1), Text(Edit3), Text(Edit4), Now(), application_.Formats());
    if (decision == BackupDecision::Wait) return;
    SwitchOff(kTimer3);
    if (decision != BackupDecision::SwitchOffAndLaunch) return;
    const std::uint32_t run = archiver_.Launch(BackupCommandLine(Text(Edit4), Text(Edit3)));
    if (run == 0) {
        // Shown as "Backup now" shows it, and reported: nobody may be watching the window.
        SetStatus(false);
        throw std::runtime_error(
            ArchiverLaunchFailureText(SystemErrorMessage(archiver_.LastLaunchError())));
    }
    scheduledRuns_.insert(run);
    GuardRunningBackups();
}

void TMain::Timer2Timer() {
    const ShutdownDecision decision = DecideShutdownCheck(
        Text(Edit2), Text(Edit5), Now(), archiver_.AnyRunning(), application_.Formats());
    if (decision == ShutdownDecision::SwitchOff) {
        SwitchOff(kTimer2);
    } else if (decision == ShutdownDecision::PowerOff) {
        PowerOffComputer(kPowerOffFlags, powerOff_);
    }
}

void TMain::Timer4Timer() {
    if (DecideExitCheck(Text(Edit6), Now(), application_.Formats()) == ExitDecision::Close) {
        application_.Terminate();
    }
}

void TMain::TrayIconMessage(WPARAM /*wParam*/, LPARAM lParam) {
    if (lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) application_.ShowMainWindow();
}

void TMain::ArchiverEnded(std::uint32_t runId) {
    const std::optional<std::uint32_t> exitCode = archiver_.TakeFinishedRun(runId);
    if (!exitCode) return;
    GuardRunningBackups();
    if (manualRuns_.erase(runId) != 0) SetStatus(*exitCode == 0);
    if (scheduledRuns_.erase(runId) != 0) {
        SetStatus(*exitCode == 0);
        if (*exitCode != 0) {
            application_.ShowFailure(ReportChannel::BackupCheck,
                                     ArchiverExitFailureText(*exitCode));
        }
    }
}

// ---- Helpers --------------------------------------------------------------------------------

void TMain::SetStatus(bool finished) {
    const std::string text = std::string(finished ? "Backup Finished " : "Backup Fail ") +
                             LongTimeText(Now(), application_.Formats());
    statusColor_ = finished ? kStatusGreen : kStatusRed;
    SetWindowTextA(Label7, text.c_str());
    InvalidateRect(Label7, nullptr, TRUE);
}

// From the first launch until the last run has ended, Windows keeps the system awake and
// holds a logoff, restart or shutdown with a reason it shows beside "Shut down anyway".
void TMain::GuardRunningBackups() {
    const bool running = archiver_.AnyRunning();
    if (running == sessionGuarded_ || !hwnd_) return;
    if (!running) {
        ReleaseSessionGuard();
        return;
    }
    sessionGuarded_ = true;
    session_.SetExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    session_.CreateBlockReason(hwnd_, kBackupBlockReason);
}

void TMain::ReleaseSessionGuard() {
    if (!sessionGuarded_) return;
    sessionGuarded_ = false;
    session_.DestroyBlockReason(hwnd_);
    session_.SetExecutionState(ES_CONTINUOUS);
}

// A session may end unless an archiver that the program started still runs: cut off, it would
// leave a broken archive behind.
bool TMain::MayEndSession() {
    GuardRunningBackups();
    return !archiver_.AnyRunning();
}

void TMain::SwitchOff(unsigned timerId) {
    for (std::size_t i = 0; i < timerOn_.size(); ++i) {
        if (kMainTimers[i].id == timerId) timerOn_[i] = false;
    }
    timers_.Kill(hwnd_, timerId);
}

bool TMain::TimerOn(UINT_PTR id) const {
    for (std::size_t i = 0; i < timerOn_.size(); ++i) {
        if (kMainTimers[i].id == id) return timerOn_[i];
    }
    return false;
}

TimeOfDay TMain::Now() const { return CurrentTimeOfDay(clock_.Now()); }

std::string TMain::Text(HWND control) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)), '\0');
    const int copied = GetWindowTextA(control, text.data(), static_cast<int>(text.size()) + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// ---- Window ---------------------------------------------------------------------------------

void TMain::ApplyLayout() {
    // The new fonts go to the controls before the old ones are deleted: a control measures with
    // its font while it is moved.
    FontHolder windowFont(CreateFontA(-Scale(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                      "MS Sans Serif"));
    // DEFAULT_CHARSET: the status line's time holds the user's designators, which ANSI_CHARSET
    // would draw through code page 1252 on a Korean, Chinese, Greek or Cyrillic system.
    FontHolder statusFont(CreateFontA(-Scale(24), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                      DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                                      "Times New Roman"));
    PlaceLayoutControls(hwnd_, dpi_, windowFont.get(), scrollArea_.X(), scrollArea_.Y());
    windowFont_ = std::move(windowFont);
    statusFont_ = std::move(statusFont);
    scrollArea_.SetExtent(Scale(kMainExtentRight), Scale(kMainExtentBottom), Scale(8));

    // The caption's icons drawn for this DPI, not scaled by the shell; the old ones go once the
    // window holds the new.
    IconHolder smallIcon(static_cast<HICON>(LoadImageA(
        application_.Instance(), "MAINICON", IMAGE_ICON, SystemMetricForDpi(SM_CXSMICON, dpi_),
        SystemMetricForDpi(SM_CYSMICON, dpi_), 0)));
    IconHolder bigIcon(static_cast<HICON>(
        LoadImageA(application_.Instance(), "MAINICON", IMAGE_ICON,
                   SystemMetricForDpi(SM_CXICON, dpi_), SystemMetricForDpi(SM_CYICON, dpi_), 0)));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    windowSmallIcon_ = std::move(smallIcon);
    windowBigIcon_ = std::move(bigIcon);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TMain::DrawStatusLine(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, statusBrush_.get());
    const std::string text = Text(Label7);
    const SelectedObject font(item.hDC, statusFont_.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, statusColor_);
    RECT area = item.rcItem;
    // One line, centred both ways; a text wider than the band loses both its ends.
    DrawTextA(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TMain::DrawPicture(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (!picture_) return;
    BITMAP info{};
    GetObjectA(picture_.get(), sizeof info, &info);
    const MemoryDcHolder memory(CreateCompatibleDC(item.hDC));
    const SelectedObject selected(memory.get(), picture_.get());
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, info.bmWidth, info.bmHeight,
           memory.get(), 0, 0, SRCCOPY);
}

LRESULT TMain::OnCreate() {
    dpi_ = WindowDpi(hwnd_);
    scrollArea_.Attach(hwnd_);
    archiver_.Attach(hwnd_, kWmArchiverEnded);
    AllowFromLowerPrivilege(hwnd_, taskbarCreatedMessage_);
    CreateLayoutControls(hwnd_, application_.Instance());
    Edit1 = GetDlgItem(hwnd_, kIdEdit1);
    Edit2 = GetDlgItem(hwnd_, kIdEdit2);
    Edit3 = GetDlgItem(hwnd_, kIdEdit3);
    Edit4 = GetDlgItem(hwnd_, kIdEdit4);
    Edit5 = GetDlgItem(hwnd_, kIdEdit5);
    Edit6 = GetDlgItem(hwnd_, kIdEdit6);
    Label7 = GetDlgItem(hwnd_, kIdLabel7);
    Image1 = GetDlgItem(hwnd_, kIdImage1);
    SpeedButton1 = GetDlgItem(hwnd_, kIdSpeedButton1);
    SpeedButton2 = GetDlgItem(hwnd_, kIdSpeedButton2);
    ReportDoubleClicks(Edit2);
    ApplyLayout();
    // The timers count from the window's creation.
    for (const TimerLayout& timer : kMainTimers) {
        timers_.Set(hwnd_, timer.id, timer.intervalMilliseconds);
    }
    return 0;
}

void TMain::OnDestroy() {
    application_.Invoke(ReportChannel::General, [this] { FormDestroy(); });
    for (std::size_t i = 0; i < timerOn_.size(); ++i) {
        if (timerOn_[i]) timers_.Kill(hwnd_, kMainTimers[i].id);
    }
    ReleaseSessionGuard();
}

void TMain::OnTimer(UINT_PTR id) {
    // A tick of a timer that its check switched off (one posted before) is ignored.
    if (!TimerOn(id)) return;
    switch (id) {
        case kTimer3:
            application_.Invoke(ReportChannel::BackupCheck, [this] { Timer3Timer(); });
            break;
        case kTimer2:
            application_.Invoke(ReportChannel::ShutdownCheck, [this] { Timer2Timer(); });
            break;
        case kTimer4:
            application_.Invoke(ReportChannel::ExitCheck, [this] { Timer4Timer(); });
            break;
        default:
            break;
    }
    // A run whose end went unannounced still lets the guard go at the next tick.
    GuardRunningBackups();
}

void TMain::OnCommand(WPARAM wParam, LPARAM lParam) {
    const auto control = reinterpret_cast<HWND>(lParam);
    if (!control) return;
    if (HIWORD(wParam) == BN_CLICKED && control == SpeedButton1) {
        application_.Invoke(ReportChannel::General, [this] { SpeedButton1Click(); });
    } else if (HIWORD(wParam) == BN_CLICKED && control == SpeedButton2) {
        application_.Invoke(ReportChannel::General, [this] { SpeedButton2Click(); });
    } else if (HIWORD(wParam) == kNotifyDoubleClicked && control == Edit2) {
        application_.Invoke(ReportChannel::General, [this] { Edit2DblClick(); });
    }
}

void TMain::OnDrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem == Label7) {
        DrawStatusLine(item);
    } else if (item.hwndItem == Image1) {
        DrawPicture(item);
    }
}

void TMain::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    } else if (!HIWORD(wParam)) {
        // The field that had the focus gets it back; Edit1 at the first activation.
        SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : Edit1);
    }
}

bool TMain::OnSysCommand(WPARAM wParam) {
    switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            // The whole program goes to its taskbar button.
            application_.Minimize();
            return true;
        case SC_MAXIMIZE:
            return true;
        default:
            return false;
    }
}

void TMain::OnDpiChanged(int dpi, const RECT& suggested) {
    // Fonts, places and sizes follow the new resolution in proportion.
    dpi_ = dpi;
    scrollArea_.ScrollTo(0, 0);
    ApplyLayout();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    scrollArea_.Update();  // the extent changed even where the size did not
}

LRESULT TMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
        case kWmTrayIcon:
            application_.Invoke(ReportChannel::General,
                                [this, wParam, lParam] { TrayIconMessage(wParam, lParam); });
            return 0;
        case kWmArchiverEnded:
            application_.Invoke(ReportChannel::General, [this, wParam] {
                ArchiverEnded(static_cast<std::uint32_t>(wParam));
            });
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
            if (wParam != SIZE_MINIMIZED) scrollArea_.Update();
            return 0;
        case WM_HSCROLL:
            scrollArea_.OnScroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            scrollArea_.OnScroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
                // A restarted taskbar has lost the icon: it comes back with the same record.
                trayIcon_.Restore();
                return 0;
            }
            break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace kelvray

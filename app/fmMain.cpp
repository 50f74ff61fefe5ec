// The main window TMain and its handlers.
#include "fmMain.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "kelvray/archiver_outcome.h"
#include "kelvray/backup_command.h"
#include "kelvray/platform/settings_loader.h"
#include "kelvray/platform/system_message.h"
#include "kelvray/schedule.h"
#include "kelvray/settings_file.h"
#include "kelvray/time_text.h"
#include "dpi.h"
#include "message_filter.h"
#include "resources/resource_ids.h"

namespace kelvray {
namespace {

constexpr UINT_PTR kButtonSubclass = 1;
constexpr UINT_PTR kEdit2Subclass = 2;
constexpr UINT kTrayIconId = 1;

const char* ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
            return "EDIT";
        case ControlKind::Button:
            return "BUTTON";
        default:
            return "STATIC";
    }
}

DWORD StyleFor(const ControlLayout& control) {
    DWORD style = WS_CHILD | (control.visible ? WS_VISIBLE : 0);
    switch (control.kind) {
        case ControlKind::Label:
            return style | SS_LEFT | SS_NOPREFIX;
        case ControlKind::Edit:
            return style | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        case ControlKind::Button:
            return style | BS_PUSHBUTTON;  // no tab stop: the buttons never take the focus
        case ControlKind::Picture:
        case ControlKind::StatusLine:
            return style | SS_OWNERDRAW | SS_NOPREFIX;
    }
    return style;
}

}  // namespace

TMain::TMain(Application& application, const MainServices& services)
    : application_(application),
      powerOff_(services.powerOff),
      shell_(services.shell),
      archiver_(services.archiver),
      session_(services.session),
      clock_(services.clock),
      dpi_(SystemDpi()),
      taskbarCreatedMessage_(RegisterWindowMessageA("TaskbarCreated")) {
    const HINSTANCE instance = application_.Instance();
    bigIcon_.reset(static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), 0)));
    smallIcon_.reset(static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0)));
    picture_.reset(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDB_PICTURE), IMAGE_BITMAP, 0, 0, 0)));
    statusBrush_.reset(CreateSolidBrush(kStatusBackground));

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TMain::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = bigIcon_.get();
    windowClass.hIconSm = smallIcon_.get();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassExA(&windowClass);

    // A sizable frame with minimise and close buttons; without WS_MAXIMIZEBOX the maximise
    // button shows disabled.
    CreateWindowExA(0, kMainWindowClass, kMainWindowCaption,
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                        WS_CLIPCHILDREN,
                    Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth), Scale(kMainHeight),
                    application_.Handle(), nullptr, instance, this);
    // Made at the session's DPI, the window may stand on a monitor of another (a second
    // monitor, or scaling changed without signing out): its frame follows its own DPI, which
    // WM_CREATE laid the controls out for, before it is first shown.
    if (hwnd_) {
        SetWindowPos(hwnd_, nullptr, Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth),
                     Scale(kMainHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    }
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
    const LoadedSettings loaded = LoadSettingsFile(kSettingsFileName, clock_.Now());
    const SettingsValues& values = loaded.values;
    SetWindowTextA(Edit1, values.CfgBackupTime.c_str());
    SetWindowTextA(Edit2, values.CfgShutdownTime.c_str());
    SetWindowTextA(Edit3, values.CfgSource.c_str());
    SetWindowTextA(Edit4, (values.CfgDestBase + loaded.dateStamp).c_str());
    SetWindowTextA(Edit5, values.CfgNoShutdownAfter.c_str());
    SetWindowTextA(Edit6, values.CfgExitTime.c_str());
    if (loaded.closeError != 0) throw EInOutError(loaded.closeError);
}

void TMain::FormDestroy() { shell_.Request(NIM_DELETE, &TrayIconData); }

void TMain::SpeedButton1Click() {
    TrayIconData = NOTIFYICONDATAA{};
    TrayIconData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    TrayIconData.hWnd = hwnd_;
    TrayIconData.uID = kTrayIconId;
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uCallbackMessage = kWmTrayIcon;
    TrayIconData.hIcon = application_.SmallIcon();
    // The shell takes the first version of the record, whose tip holds 64 bytes: 63 characters
    // and the zero, whatever room the newer structure has.
    constexpr std::size_t kFirstVersionTipRoom = 64;
    const std::string& title = application_.Title();
    const std::size_t tipLength = std::min(title.size(), kFirstVersionTipRoom - 1);
    std::memcpy(TrayIconData.szTip, title.data(), tipLength);
    TrayIconData.szTip[tipLength] = '\0';

    // The window hides only when the icon is there to bring it back: added now, or still
    // there from an earlier "Hide" (which a modify with the same record confirms).
    const bool added = shell_.Request(NIM_ADD, &TrayIconData);
    if (added || shell_.Request(NIM_MODIFY, &TrayIconData)) {
        trayIconAdded_ = true;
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
    SwitchOff(Timer3);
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
        SwitchOff(Timer2);
    } else if (decision == ShutdownDecision::PowerOff) {
        PowerOffComputer(kPowerOffFlags, powerOff_);
    }
}

void TMain::Timer4Timer() {
    if (DecideExitCheck(Text(Edit6), Now(), application_.Formats()) == ExitDecision::Close) {
        Close();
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
    sessionGuarded_ = running;
    if (running) {
        session_.SetExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
        session_.CreateBlockReason(hwnd_, kBackupBlockReason);
    } else {
        session_.DestroyBlockReason(hwnd_);
        session_.SetExecutionState(ES_CONTINUOUS);
    }
}

// A session may end unless an archiver that the program started still runs: cut off, it would
// leave a broken archive behind.
bool TMain::MayEndSession() {
    GuardRunningBackups();
    return !archiver_.AnyRunning();
}

void TMain::SwitchOff(Timer& timer) {
    timer.enabled = false;
    KillTimer(hwnd_, timer.id);
}

void TMain::Close() { application_.Terminate(); }

TimeOfDay TMain::Now() const { return CurrentTimeOfDay(clock_.Now()); }

std::string TMain::Text(HWND control) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)), '\0');
    const int copied = GetWindowTextA(control, text.data(), static_cast<int>(text.size()) + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// ---- Window ---------------------------------------------------------------------------------

void TMain::CreateControls() {
    // Children are made in tab order first, so that the Tab key follows it; the rest after.
    std::vector<const ControlLayout*> order;
    for (const ControlLayout& control : kMainLayout) order.push_back(&control);
    std::stable_sort(order.begin(), order.end(), [](const ControlLayout* a, const ControlLayout* b) {
        const int left = a->tabOrder < 0 ? 1000 : a->tabOrder;
        const int right = b->tabOrder < 0 ? 1000 : b->tabOrder;
        return left < right;
    });
    const HINSTANCE instance = application_.Instance();
    bool firstTabStop = true;
    for (const ControlLayout* control : order) {
        DWORD style = StyleFor(*control);
        if (control->tabOrder >= 0 && firstTabStop) {
            style |= WS_GROUP;
            firstTabStop = false;
        }
        const DWORD exStyle = control->kind == ControlKind::Edit ? WS_EX_CLIENTEDGE : 0;
        HWND child = CreateWindowExA(exStyle, ClassFor(control->kind), control->text, style, 0, 0,
                                     0, 0, hwnd_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(control->id)),
                                     instance, nullptr);
        switch (control->id) {
            case kIdEdit1: Edit1 = child; break;
            case kIdEdit2: Edit2 = child; break;
            case kIdEdit3: Edit3 = child; break;
            case kIdEdit4: Edit4 = child; break;
            case kIdEdit5: Edit5 = child; break;
            case kIdEdit6: Edit6 = child; break;
            case kIdLabel7: Label7 = child; break;
            case kIdImage1: Image1 = child; break;
            case kIdSpeedButton1: SpeedButton1 = child; break;
            case kIdSpeedButton2: SpeedButton2 = child; break;
            default: break;
        }
        if (control->kind == ControlKind::Edit) {
            SendMessageA(child, EM_SETLIMITTEXT, 0, 0);  // no limit of the program's own
        } else if (control->kind == ControlKind::Button) {
            SetWindowSubclass(child, &TMain::ControlProc, kButtonSubclass,
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }
    SetWindowSubclass(Edit2, &TMain::ControlProc, kEdit2Subclass, reinterpret_cast<DWORD_PTR>(this));
    ApplyLayout();
}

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
    ScreenDc screen;
    HGDIOBJ oldFont = SelectObject(screen.get(), windowFont.get());
    for (const ControlLayout& control : kMainLayout) {
        HWND child = GetDlgItem(hwnd_, control.id);
        int width = Scale(control.width);
        int height = Scale(control.height);
        if (control.kind == ControlKind::Label) {
            // Labels are sized to their text in the window font.
            SIZE size{};
            GetTextExtentPoint32A(screen.get(), control.text,
                                  static_cast<int>(std::strlen(control.text)), &size);
            width = size.cx;
            height = std::max(static_cast<int>(size.cy), Scale(control.height));
        }
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont.get()), FALSE);
        MoveWindow(child, Scale(control.left) - scrollX_, Scale(control.top) - scrollY_, width,
                   height, TRUE);
    }
    SelectObject(screen.get(), oldFont);
    windowFont_ = std::move(windowFont);
    statusFont_ = std::move(statusFont);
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
    HGDIOBJ oldFont = SelectObject(item.hDC, statusFont_.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, statusColor_);
    RECT area = item.rcItem;
    // One line, centred both ways; a text wider than the band loses both its ends.
    DrawTextA(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, oldFont);
}

void TMain::DrawPicture(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (!picture_) return;
    BITMAP info{};
    GetObjectA(picture_.get(), sizeof info, &info);
    HDC memory = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(memory, picture_.get());
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, info.bmWidth, info.bmHeight, memory, 0, 0,
           SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void TMain::UpdateScrollBars() {
    if (updatingScrollBars_) return;
    updatingScrollBars_ = true;
    // Scroll bars appear while the client area is smaller than the controls' extent; showing
    // one narrows the client area, so the two are settled together.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        SCROLLINFO horizontal{sizeof horizontal, SIF_RANGE | SIF_PAGE, 0,
                              Scale(kMainExtentRight) - 1, static_cast<UINT>(client.right), 0, 0};
        SetScrollInfo(hwnd_, SB_HORZ, &horizontal, TRUE);
        SCROLLINFO vertical{sizeof vertical, SIF_RANGE | SIF_PAGE, 0,
                            Scale(kMainExtentBottom) - 1, static_cast<UINT>(client.bottom), 0, 0};
        SetScrollInfo(hwnd_, SB_VERT, &vertical, TRUE);
    }
    updatingScrollBars_ = false;
    ScrollTo(scrollX_, scrollY_);
}

void TMain::ScrollTo(int x, int y) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    x = std::clamp(x, 0, std::max(0, Scale(kMainExtentRight) - static_cast<int>(client.right)));
    y = std::clamp(y, 0, std::max(0, Scale(kMainExtentBottom) - static_cast<int>(client.bottom)));
    if (x == scrollX_ && y == scrollY_) return;
    ScrollWindowEx(hwnd_, scrollX_ - x, scrollY_ - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scrollX_ = x;
    scrollY_ = y;
    SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
    SetScrollPos(hwnd_, SB_VERT, y, TRUE);
}

void TMain::OnScroll(int bar, WORD request) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd_, bar, &info);
    int position = info.nPos;
    const int line = Scale(8);
    switch (request) {
        case SB_LINEUP: position -= line; break;
        case SB_LINEDOWN: position += line; break;
        case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: return;
    }
    if (bar == SB_HORZ) {
        ScrollTo(position, scrollY_);
    } else {
        ScrollTo(scrollX_, position);
    }
}

LRESULT CALLBACK TMain::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR subclassId, DWORD_PTR context) noexcept {
    auto* self = reinterpret_cast<TMain*>(context);
    if (subclassId == kEdit2Subclass && message == WM_LBUTTONDBLCLK) {
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        if (GetCapture() == control) ReleaseCapture();
        self->application_.Invoke(ReportChannel::General, [self] { self->Edit2DblClick(); });
        return result;
    }
    if (subclassId == kButtonSubclass) {
        // The buttons are worked with the mouse alone and never take the focus: the press is
        // tracked here instead of by the button, which would focus itself.
        RECT bounds{};
        GetClientRect(control, &bounds);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (message) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                SetCapture(control);
                SendMessageA(control, BM_SETSTATE, TRUE, 0);
                return 0;
            case WM_MOUSEMOVE:
                if (GetCapture() == control) {
                    SendMessageA(control, BM_SETSTATE, PtInRect(&bounds, point), 0);
                    return 0;
                }
                break;
            case WM_LBUTTONUP:
                if (GetCapture() == control) {
                    ReleaseCapture();
                    SendMessageA(control, BM_SETSTATE, FALSE, 0);
                    if (PtInRect(&bounds, point)) {
                        SendMessageA(GetParent(control), WM_COMMAND,
                                     MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                                     reinterpret_cast<LPARAM>(control));
                    }
                }
                return 0;
            case WM_CAPTURECHANGED:
                SendMessageA(control, BM_SETSTATE, FALSE, 0);
                break;
            case WM_NCDESTROY:
                RemoveWindowSubclass(control, &TMain::ControlProc, subclassId);
                break;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &TMain::ControlProc, subclassId);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

LRESULT TMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            dpi_ = WindowDpi(hwnd_);
            archiver_.Attach(hwnd_, kWmArchiverEnded);
            AllowFromLowerPrivilege(hwnd_, taskbarCreatedMessage_);
            CreateControls();
            // The timers count from the window's creation.
            for (const TimerLayout& timer : kMainTimers) SetTimer(hwnd_, timer.id, timer.intervalMilliseconds, nullptr);
            return 0;
        case WM_DESTROY:
            application_.Invoke(ReportChannel::General, [this] { FormDestroy(); });
            for (const TimerLayout& timer : kMainTimers) KillTimer(hwnd_, timer.id);
            if (sessionGuarded_) {
                session_.DestroyBlockReason(hwnd_);
                session_.SetExecutionState(ES_CONTINUOUS);
                sessionGuarded_ = false;
            }
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_QUERYENDSESSION:
            return MayEndSession() ? TRUE : FALSE;
        case WM_ENDSESSION:
            if (wParam) Close();
            return 0;
        case WM_TIMER:
            if (wParam == Timer3.id && Timer3.enabled) {
                application_.Invoke(ReportChannel::BackupCheck, [this] { Timer3Timer(); });
            } else if (wParam == Timer2.id && Timer2.enabled) {
                application_.Invoke(ReportChannel::ShutdownCheck, [this] { Timer2Timer(); });
            } else if (wParam == Timer4.id && Timer4.enabled) {
                application_.Invoke(ReportChannel::ExitCheck, [this] { Timer4Timer(); });
            }
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                const auto control = reinterpret_cast<HWND>(lParam);
                if (control == SpeedButton1) {
                    application_.Invoke(ReportChannel::General, [this] { SpeedButton1Click(); });
                } else if (control == SpeedButton2) {
                    application_.Invoke(ReportChannel::General, [this] { SpeedButton2Click(); });
                }
            }
            return 0;
        case kWmTrayIcon:
            application_.Invoke(ReportChannel::General,
                                [this, wParam, lParam] { TrayIconMessage(wParam, lParam); });
            return 0;
        case kWmArchiverEnded:
            application_.Invoke(ReportChannel::General,
                                [this, wParam] { ArchiverEnded(static_cast<std::uint32_t>(wParam)); });
            return 0;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.hwndItem == Label7) {
                DrawStatusLine(item);
            } else if (item.hwndItem == Image1) {
                DrawPicture(item);
            }
            return TRUE;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
            } else if (!HIWORD(wParam)) {
                // The field that had the focus gets it back; Edit1 at the first activation.
                SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : Edit1);
            }
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    // The whole program goes to its taskbar button.
                    application_.Minimize();
                    return 0;
                case SC_MAXIMIZE:
                    return 0;
            }
            break;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) UpdateScrollBars();
            return 0;
        case WM_HSCROLL:
            OnScroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            OnScroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_DPICHANGED: {
            // Fonts, places and sizes follow the new resolution in proportion.
            dpi_ = HIWORD(wParam);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ScrollTo(0, 0);
            ApplyLayout();
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateScrollBars();  // the extent changed even where the size did not
            return 0;
        }
        default:
            if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
                // A restarted taskbar has lost the icon: it comes back with the same record.
                if (trayIconAdded_) shell_.Request(NIM_ADD, &TrayIconData);
                return 0;
            }
            break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace kelvray

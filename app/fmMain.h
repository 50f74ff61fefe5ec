// The main window TMain: the six fields, the two buttons, the status line, the picture, the
// three check timers and the notification-area icon, with the handlers that join the rules
// of core/ to what platform/ does.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <set>
#include <string>

#include "application.h"
#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/clock.h"
#include "kelvray/platform/notify_icon.h"
#include "kelvray/platform/power_off.h"
#include "kelvray/platform/session_guard.h"
#include "kelvray/time_of_day.h"
#include "main_layout.h"
#include "win32_handles.h"
#include "window_base.h"

namespace kelvray {

// Posted by the archiver launcher when a run has ended; wParam is the run's identifier.
inline constexpr UINT kWmArchiverEnded = WM_APP + 1;

// What the main window reads from the world and asks of it; each can be a recording fake.
struct MainServices {
    PowerOffSystem& powerOff;
    NotifyIconShell& shell;
    ArchiverRuns& archiver;
    SessionGuardSystem& session;
    const Clock& clock;
};

class TMain : public WindowBase<TMain> {
public:
    // Creates the window with its controls and timers, then runs FormCreate; a failure there
    // is reported and the window is created all the same.
    TMain(Application& application, const MainServices& services);
    ~TMain();

    // Destroys the window: FormDestroy runs, the controls and timers go with it.
    void Destroy();

private:
    friend class WindowBase<TMain>;

    struct Timer {
        UINT id;
        UINT interval;
        bool enabled;
    };

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Edit2DblClick();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void TrayIconMessage(WPARAM wParam, LPARAM lParam);
    void ArchiverEnded(std::uint32_t runId);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void ApplyLayout();
    void DrawStatusLine(const DRAWITEMSTRUCT& item) const;
    void DrawPicture(const DRAWITEMSTRUCT& item) const;
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void OnScroll(int bar, WORD request);
    void SetStatus(bool finished);
    void GuardRunningBackups();
    bool MayEndSession();
    void SwitchOff(Timer& timer);
    void Close();
    TimeOfDay Now() const;
    int Scale(int value) const { return MulDiv(value, dpi_, 96); }
    static std::string Text(HWND control);
    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR subclassId, DWORD_PTR context) noexcept;

    Application& application_;
    PowerOffSystem& powerOff_;
    NotifyIconShell& shell_;
    ArchiverRuns& archiver_;
    SessionGuardSystem& session_;
    const Clock& clock_;

    HWND Edit1 = nullptr, Edit2 = nullptr, Edit3 = nullptr, Edit4 = nullptr, Edit5 = nullptr,
         Edit6 = nullptr;
    HWND Label7 = nullptr, Image1 = nullptr, SpeedButton1 = nullptr, SpeedButton2 = nullptr;
    Timer Timer2{kTimer2, 300000, true};
    Timer Timer3{kTimer3, 60000, true};
    Timer Timer4{kTimer4, 300000, true};
    NOTIFYICONDATAA TrayIconData{};
    bool trayIconAdded_ = false;

    std::set<std::uint32_t> manualRuns_;     // "Backup now" runs: the status line only
    std::set<std::uint32_t> scheduledRuns_;  // backup-check runs: a failure is also reported
    bool sessionGuarded_ = false;            // the execution state and block reason are held
    COLORREF statusColor_ = kStatusGreen;
    FontHolder windowFont_;
    FontHolder statusFont_;
    BrushHolder statusBrush_;
    BitmapHolder picture_;
    IconHolder bigIcon_;
    IconHolder smallIcon_;
    IconHolder windowBigIcon_;    // the window's own, for its DPI
    IconHolder windowSmallIcon_;
    int dpi_ = 96;
    int scrollX_ = 0;
    int scrollY_ = 0;
    HWND lastFocus_ = nullptr;
    UINT taskbarCreatedMessage_ = 0;
    bool updatingScrollBars_ = false;
};

}  // namespace kelvray

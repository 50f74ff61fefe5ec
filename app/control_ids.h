// Window classes, control identifiers and messages of the program, as other programs see them.
#pragma once

namespace kelvray {

// The application window owns the taskbar button; the main window is owned by it.
inline constexpr const char* kApplicationWindowClass = "TApplication";
inline constexpr const char* kMainWindowClass = "TMain";
inline constexpr const char* kApplicationTitle = "kelvray";
inline constexpr const char* kMainWindowCaption = "Kelvray";
inline constexpr const char* kConfirmCaption = "Confirm";

// Control identifiers (GetDlgCtrlID) of the main window's children.
enum ControlId : int {
    kIdEdit1 = 101,  // backup time
    kIdEdit2 = 102,  // shutdown time
    kIdEdit3 = 103,  // what to back up
    kIdEdit4 = 104,  // where to keep the backup
    kIdEdit5 = 105,  // not-shutdown-after time
    kIdEdit6 = 106,  // exit time, hidden
    kIdLabel1 = 301,
    kIdLabel2 = 302,
    kIdLabel3 = 303,
    kIdLabel4 = 304,
    kIdLabel5 = 305,
    kIdLabel7 = 307,        // status line
    kIdImage1 = 401,        // picture
    kIdSpeedButton1 = 201,  // "Hide"
    kIdSpeedButton2 = 202,  // "Backup now"
};

// Timer identifiers on the main window; a WM_TIMER with one of them runs that check at once.
enum TimerId : unsigned {
    kTimer2 = 2,  // shutdown check, every 300 s
    kTimer3 = 3,  // backup check, every 60 s
    kTimer4 = 4,  // exit check, every 300 s
};

// The notification-area icon's callback message.
inline constexpr unsigned kWmTrayIcon = 0x0401;

// The confirmation dialog's buttons.
inline constexpr int kIdConfirmYes = 6;  // IDYES
inline constexpr int kIdConfirmNo = 7;   // IDNO

}  // namespace kelvray

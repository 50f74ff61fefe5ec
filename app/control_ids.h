// Window classes, control identifiers and messages of the program, as other programs see them.
#pragma once

#include "window_messages.h"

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
// Their intervals stand in the layout's timer table.
enum TimerId : unsigned {
    kTimer2 = 2,  // shutdown check
    kTimer3 = 3,  // backup check
    kTimer4 = 4,  // exit check
};

// The confirmation dialog's buttons.
inline constexpr int kIdConfirmYes = 6;  // IDYES
inline constexpr int kIdConfirmNo = 7;   // IDNO

}  // namespace kelvray

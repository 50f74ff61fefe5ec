// Window classes, control identifiers and messages of the program, as other programs see them.
#pragma once

#include <windows.h>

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
    kIdBackupTimeField = 101,
    kIdShutdownTimeField = 102,
    kIdSourceField = 103,       // what to back up
    kIdDestinationField = 104,  // where to keep the backup
    kIdNotShutdownAfterField = 105,
    kIdExitTimeField = 106,  // hidden
    kIdBackupTimeLabel = 301,
    kIdShutdownTimeLabel = 302,
    kIdSourceLabel = 303,
    kIdDestinationLabel = 304,
    kIdNotShutdownAfterLabel = 305,
    kIdStatusLine = 307,
    kIdPicture = 401,
    kIdHideButton = 201,       // "Hide"
    kIdBackupNowButton = 202,  // "Backup now"
};

// Timer identifiers on the main window; a WM_TIMER with one of them runs that check at once.
// Each is the timer of one row of the main window's table of checks (MainWindow::kChecks).
enum TimerId : unsigned {
    kShutdownCheckTimer = 2,
    kBackupCheckTimer = 3,
    kExitCheckTimer = 4,
};

// The confirmation dialog's buttons.
inline constexpr int kIdConfirmYes = IDYES;
inline constexpr int kIdConfirmNo = IDNO;

}  // namespace kelvray

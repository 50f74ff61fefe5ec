// The main window's layout as data: every control with its kind, place, size, text, tab order
// and, for those the handlers work with, its name; in pixels at 96 dots per inch. The controls
// are listed here alone: what is made, named, placed and scrolled over follows this table.
#pragma once

#include <windows.h>

#include <algorithm>

#include "control_ids.h"

namespace kelvray {

enum class ControlKind { Label, Edit, Button, Picture, StatusLine };

// The children that the main window's handlers work with, by their names in the layout.
struct MainControls {
    HWND backupTimeField = nullptr, shutdownTimeField = nullptr, sourceField = nullptr,
         destinationField = nullptr, notShutdownAfterField = nullptr, exitTimeField = nullptr;
    HWND statusLine = nullptr, picture = nullptr, hideButton = nullptr, backupNowButton = nullptr;
};

struct ControlLayout {
    int id;
    ControlKind kind;
    int left, top, width, height;
    const char* text;
    int tabOrder;  // -1: not reached by the Tab key
    bool visible;
    HWND MainControls::*name;  // nullptr: a control that no handler works with
};

inline constexpr ControlLayout kMainLayout[] = {
    {kIdBackupTimeLabel, ControlKind::Label, 24, 16, 63, 13, "Backup Time", -1, true, nullptr},
    {kIdBackupTimeField, ControlKind::Edit, 24, 32, 121, 21, "", 0, true,
     &MainControls::backupTimeField},
    {kIdBackupNowButton, ControlKind::Button, 216, 32, 73, 22, "Backup now", -1, true,
     &MainControls::backupNowButton},
    {kIdSourceLabel, ControlKind::Label, 24, 64, 77, 13, "What to backup", -1, true, nullptr},
    {kIdSourceField, ControlKind::Edit, 24, 80, 265, 21, "", 2, true, &MainControls::sourceField},
    {kIdDestinationLabel, ControlKind::Label, 24, 112, 110, 13, "Where to keep backup", -1, true,
     nullptr},
    {kIdDestinationField, ControlKind::Edit, 24, 128, 265, 21, "", 3, true,
     &MainControls::destinationField},
    {kIdShutdownTimeLabel, ControlKind::Label, 24, 160, 74, 13, "Shutdown Time", -1, true, nullptr},
    {kIdShutdownTimeField, ControlKind::Edit, 24, 176, 121, 21, "", 1, true,
     &MainControls::shutdownTimeField},
    {kIdNotShutdownAfterLabel, ControlKind::Label, 24, 208, 118, 13, "Not Shutdown after Time", -1,
     true, nullptr},
    {kIdNotShutdownAfterField, ControlKind::Edit, 24, 224, 121, 21, "", 4, true,
     &MainControls::notShutdownAfterField},
    {kIdExitTimeField, ControlKind::Edit, 168, 224, 121, 21, "", 5, false,
     &MainControls::exitTimeField},
    {kIdPicture, ControlKind::Picture, 331, 32, 206, 209, "", -1, true, &MainControls::picture},
    {kIdStatusLine, ControlKind::StatusLine, 24, 296, 265, 33, "       ", -1, true,
     &MainControls::statusLine},
    {kIdHideButton, ControlKind::Button, 464, 304, 73, 25, "Hide", -1, true,
     &MainControls::hideButton},
};

// The text that the table gives a control; empty for one it does not hold.
constexpr const char* LayoutText(int id) {
    for (const ControlLayout& control : kMainLayout) {
        if (control.id == id) return control.text;
    }
    return "";
}

// The window's frame: sizable, with minimise and close buttons; without WS_MAXIMIZEBOX the
// maximise button shows disabled.
inline constexpr DWORD kMainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The window's outer rectangle.
inline constexpr int kMainLeft = 189;
inline constexpr int kMainTop = 157;
inline constexpr int kMainWidth = 570;
inline constexpr int kMainHeight = 385;

// The extent that the controls cover in the client area: what the scroll bars reach.
constexpr int MainExtentRight() {
    int right = 0;
    for (const ControlLayout& control : kMainLayout) {
        right = std::max(right, control.left + control.width);
    }
    return right;
}
constexpr int MainExtentBottom() {
    int bottom = 0;
    for (const ControlLayout& control : kMainLayout) {
        bottom = std::max(bottom, control.top + control.height);
    }
    return bottom;
}

// A line of scrolling, as an arrow of a scroll bar moves it.
inline constexpr int kMainScrollLine = 8;

}  // namespace kelvray

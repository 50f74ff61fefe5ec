// The main window's layout as data: every control with its kind, place, size, text and tab
// order, in pixels at 96 dots per inch.
#pragma once

#include "control_ids.h"

namespace kelvray {

enum class ControlKind { Label, Edit, Button, Picture, StatusLine };

struct ControlLayout {
    int id;
    ControlKind kind;
    int left, top, width, height;
    const char* text;
    int tabOrder;  // -1: not reached by the Tab key
    bool visible;
};

inline constexpr ControlLayout kMainLayout[] = {
    {kIdBackupTimeLabel, ControlKind::Label, 24, 16, 63, 13, "Backup Time", -1, true},
    {kIdBackupTimeField, ControlKind::Edit, 24, 32, 121, 21, "", 0, true},
    {kIdBackupNowButton, ControlKind::Button, 216, 32, 73, 22, "Backup now", -1, true},
    {kIdSourceLabel, ControlKind::Label, 24, 64, 77, 13, "What to backup", -1, true},
    {kIdSourceField, ControlKind::Edit, 24, 80, 265, 21, "", 2, true},
    {kIdDestinationLabel, ControlKind::Label, 24, 112, 110, 13, "Where to keep backup", -1, true},
    {kIdDestinationField, ControlKind::Edit, 24, 128, 265, 21, "", 3, true},
    {kIdShutdownTimeLabel, ControlKind::Label, 24, 160, 74, 13, "Shutdown Time", -1, true},
    {kIdShutdownTimeField, ControlKind::Edit, 24, 176, 121, 21, "", 1, true},
    {kIdNotShutdownAfterLabel, ControlKind::Label, 24, 208, 118, 13, "Not Shutdown after Time", -1,
     true},
    {kIdNotShutdownAfterField, ControlKind::Edit, 24, 224, 121, 21, "", 4, true},
    {kIdExitTimeField, ControlKind::Edit, 168, 224, 121, 21, "", 5, false},
    {kIdPicture, ControlKind::Picture, 331, 32, 206, 209, "", -1, true},
    {kIdStatusLine, ControlKind::StatusLine, 24, 296, 265, 33, "       ", -1, true},
    {kIdHideButton, ControlKind::Button, 464, 304, 73, 25, "Hide", -1, true},
};

// The text that the table gives a control; empty for one it does not hold.
constexpr const char* LayoutText(int id) {
    for (const ControlLayout& control : kMainLayout) {
        if (control.id == id) return control.text;
    }
    return "";
}

// The window's outer rectangle, and the extent that the controls cover in its client area.
inline constexpr int kMainLeft = 189;
inline constexpr int kMainTop = 157;
inline constexpr int kMainWidth = 570;
inline constexpr int kMainHeight = 385;
inline constexpr int kMainExtentRight = 537;
inline constexpr int kMainExtentBottom = 329;

}  // namespace kelvray

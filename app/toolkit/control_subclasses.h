// Two kinds of controls that do more than their class: buttons worked with the mouse alone,
// which never take the focus, and fields that tell their parent of a double-click.
#pragma once

#include <windows.h>

namespace kelvray {

// The WM_COMMAND notification with which a field tells its parent of a double-click.
inline constexpr unsigned short kNotifyDoubleClicked = 0x0FF1;

// The press is tracked by the button itself; a release inside it sends its parent WM_COMMAND
// with BN_CLICKED, as a button does, but the focus stays where it was.
void MakeMouseOnlyButton(HWND button);

// A double-click sends the parent WM_COMMAND with kNotifyDoubleClicked and the control's id.
void ReportDoubleClicks(HWND control);

}  // namespace kelvray

// What the tests of the schedule checks and the notification icon need beyond the end-to-end
// harness: the icon as the shell holds it and as Wine's notification area shows it, the
// application window, a field's focus, and the failure reports.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "harness.h"

namespace kelvray::e2e {

// Whether the shell holds the icon of `main` with identifier 1: a modify that changes nothing
// succeeds only for an icon that is there.
bool IconPresent(HWND main);
// Removes that icon from outside, as a restarted shell has lost it; true when it was there.
bool DeleteIcon(HWND main);

// Wine's own notification area, used when the X desktop has none: one window for every icon of
// the session, shown while it holds one. Null while it is not shown.
HWND ShownNotificationArea();
// The window that shows the one icon in Wine's own notification area; null when there is none.
// Mouse messages to it reach the icon's owner as its callback message.
HWND ShownIconWindow();

// The tip of the one icon in Wine's own notification area, as its tooltip shows it to a user who
// rests the mouse on the icon; empty when no tip has shown before the timeout.
std::string ShownIconTip(Milliseconds timeout);

// kelvray's application window, which carries the taskbar button.
HWND ApplicationWindow(DWORD processId);

// Gives a field the focus with a click on it, and waits until it has it.
void FocusField(HWND main, int id);

// The open failure reports of kelvray: message boxes captioned with its title. A box is shown
// only once its loop runs idle, so it is counted from its creation on.
std::vector<HWND> FailureReports(DWORD processId);
// Their texts, sorted.
std::vector<std::string> FailureReportTexts(DWORD processId);
// Waits until `count` failure reports are open, and returns them; throws after the deadline.
std::vector<HWND> WaitForReports(DWORD processId, std::size_t count);
// Presses OK of a failure report and waits until it has been destroyed (a report goes only
// after those opened on top of it).
void DismissReport(HWND box);
// Whether the report's one button is "OK".
bool HasOkButtonOnly(HWND box);

}  // namespace kelvray::e2e

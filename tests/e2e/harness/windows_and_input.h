// Another program's windows seen and worked from outside: finding them, their texts and focus,
// input posted to them, and the barrier behind the messages posted to the program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "processes.h"

namespace kelvray::e2e {

// Window queries. A process id of 0 matches any process.
std::string ClassName(HWND window);
std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className);
HWND FindTopLevel(DWORD processId, const std::string& className, const char* title,
                  bool visibleOnly);
DWORD ThreadOf(HWND window);
DWORD ProcessOf(HWND window);

// Text through WM_GETTEXT / WM_SETTEXT with a timeout, so that a hung program fails a test
// instead of hanging it; a window that does not answer in time throws.
std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);

// Whether the window's thread handles a sent message within `timeout`.
bool Answers(HWND window, Milliseconds timeout);

// The focused window of `window`'s GUI thread, or null.
HWND FocusOf(HWND window);

// Input, all posted so that a modal loop that it opens does not block this process.
void PostClick(HWND button);
void PostDoubleClick(HWND control);
// A key pressed and released at the focused control of `dialog`'s thread (or the dialog).
void PostKey(HWND dialog, UINT virtualKey);
// Alt+F4 at the focused control of `dialog`'s thread.
void PostAltF4(HWND dialog);
// What the close button of the caption bar does.
void PostCloseButton(HWND window);

// Returns once kelvray's GUI thread has handled every message posted to it before the call: a
// marker posted behind them (a typing limit on the hidden exitTimeField, which nobody can type
// into) is read back. Posted messages are taken in order, also by the loop of an open failure
// report or question, so a tick posted before has run to its end or has opened its report.
void Settle(HWND main);

}  // namespace kelvray::e2e

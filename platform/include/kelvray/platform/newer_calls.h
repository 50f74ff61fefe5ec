// The calls that some supported Windows (7 SP1 and later) lacks, looked up at run time in one
// table, each null there, so that the program runs on all of them and uses the newer calls where
// they are. The one other call looked up at run time is not in it, since every Windows has it:
// Shell_NotifyIconA, taken from shell32 at the notification area's first request
// (notification_icon_shell.cpp), so that a program never hidden does not load shell32.
#pragma once

#include <windows.h>

namespace kelvray {

struct NewerCalls {
    // Windows 8: suspend and resume told to a window on a PC with Modern Standby.
    HPOWERNOTIFY(WINAPI* registerSuspendResumeNotification)(HANDLE, DWORD) = nullptr;
    BOOL(WINAPI* unregisterSuspendResumeNotification)(HPOWERNOTIFY) = nullptr;
    // Windows 10 1607: the per-monitor DPI forms of the window's metrics.
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

// The table for this Windows, looked up in user32 once, at the first use.
const NewerCalls& NewerCallsOfThisWindows();

}  // namespace kelvray

// Messages that an elevated copy must still take from ordinary processes: User Interface
// Privilege Isolation drops them otherwise (Explorer's "TaskbarCreated" after a restart of the
// taskbar, among them). The call is looked up at run time.
#pragma once

#include <windows.h>

#include "kelvray/platform/system_function.h"

namespace kelvray {

inline void AllowFromLowerPrivilege(HWND window, UINT message) {
    using ChangeFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    static const auto changeFilter =
        LoadedSystemFunction<ChangeFilterFunction>("user32.dll", "ChangeWindowMessageFilterEx");
    constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
    if (changeFilter && window && message) changeFilter(window, message, kAllow, nullptr);
}

}  // namespace kelvray

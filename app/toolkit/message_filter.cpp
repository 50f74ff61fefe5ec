// The message filter of an elevated window, through a call looked up at run time.
#include "toolkit/message_filter.h"

#include "kelvray/platform/system_function.h"

namespace kelvray {

void WindowsMessageFilter::Change(HWND window, UINT message, DWORD action) {
    using ChangeFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
    static const auto changeFilter =
        LoadedSystemFunction<ChangeFilterFunction>("user32.dll", "ChangeWindowMessageFilterEx");
    if (changeFilter) changeFilter(window, message, action, nullptr);
}

void AllowFromLowerPrivilege(MessageFilter& filter, HWND window, UINT message) {
    if (window && message) filter.Change(window, message, MSGFLT_ALLOW);
}

}  // namespace kelvray

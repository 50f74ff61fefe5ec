// The message filter of an elevated window, through a call looked up at run time.
#include "toolkit/message_filter.h"

#include "kelvray/platform/system_function.h"

namespace kelvray {

void AllowFromLowerPrivilege(HWND window, UINT message) {
    using ChangeFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    static const auto changeFilter =
        LoadedSystemFunction<ChangeFilterFunction>("user32.dll", "ChangeWindowMessageFilterEx");
    constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
    if (changeFilter && window && message) changeFilter(window, message, kAllow, nullptr);
}

}  // namespace kelvray

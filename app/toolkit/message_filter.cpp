// The message filter of an elevated window.
#include "toolkit/message_filter.h"

namespace kelvray {

void WindowsMessageFilter::Change(HWND window, UINT message, DWORD action) {
    ChangeWindowMessageFilterEx(window, message, action, nullptr);
}

void AllowFromLowerPrivilege(MessageFilter& filter, HWND window, UINT message) {
    if (window && message) filter.Change(window, message, MSGFLT_ALLOW);
}

}  // namespace kelvray

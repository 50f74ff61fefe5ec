// The message filter of an elevated window: the Windows call.
#include "kelvray/platform/message_filter.h"

namespace kelvray {

void WindowsMessageFilter::Change(HWND window, UINT message, DWORD action) {
    ChangeWindowMessageFilterEx(window, message, action, nullptr);
}

}  // namespace kelvray

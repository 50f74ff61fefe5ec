// The real notification-area requests.
#include "kelvray/platform/notify_icon.h"

namespace kelvray {

bool WindowsNotifyIconShell::Request(DWORD message, NOTIFYICONDATAA* data) {
    return Shell_NotifyIconA(message, data) != FALSE;
}

}  // namespace kelvray

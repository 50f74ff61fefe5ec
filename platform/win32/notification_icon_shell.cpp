// The real notification-area requests. shell32 is loaded at the first request, not at start:
// it and what it pulls in are most of a megabyte that a program never hidden does not need.
#include "kelvray/platform/notification_icon_shell.h"

namespace kelvray {
namespace {

using ShellNotifyIconFunction = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*);

ShellNotifyIconFunction ShellNotifyIcon() {
    static const auto function = [] {
        HMODULE shell = LoadLibraryA("shell32.dll");
        return shell ? reinterpret_cast<ShellNotifyIconFunction>(
                           reinterpret_cast<void*>(GetProcAddress(shell, "Shell_NotifyIconA")))
                     : nullptr;
    }();
    return function;
}

}  // namespace

bool WindowsNotificationIconShell::Request(DWORD message, NOTIFYICONDATAA* data) {
    const ShellNotifyIconFunction function = ShellNotifyIcon();
    return function && function(message, data) != FALSE;
}

}  // namespace kelvray

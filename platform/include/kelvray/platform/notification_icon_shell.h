// Requests to the Windows shell's notification area, behind an interface that a test can record.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace kelvray {

class NotificationIconShell {
  public:
    virtual ~NotificationIconShell() = default;
    // Shell_NotifyIconA(message, data): NIM_ADD, NIM_MODIFY or NIM_DELETE; true on success.
    virtual bool Request(DWORD message, NOTIFYICONDATAA* data) = 0;
};

// The real shell.
class WindowsNotificationIconShell final : public NotificationIconShell {
  public:
    bool Request(DWORD message, NOTIFYICONDATAA* data) override;
};

}  // namespace kelvray

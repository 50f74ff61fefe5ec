// Messages that an elevated window must still take from ordinary processes: User Interface
// Privilege Isolation drops them otherwise (Explorer's "TaskbarCreated" after a restart of the
// taskbar, among them). The filter's call stands behind an interface, so that tests see its
// arguments as Windows would get them.
#pragma once

#include <windows.h>

namespace kelvray {

class MessageFilter {
  public:
    virtual ~MessageFilter() = default;
    // ChangeWindowMessageFilterEx(window, message, action, no extended result).
    virtual void Change(HWND window, UINT message, DWORD action) = 0;
};

// ChangeWindowMessageFilterEx itself.
class WindowsMessageFilter final : public MessageFilter {
  public:
    void Change(HWND window, UINT message, DWORD action) override;
};

// Lets `message` through to `window` from processes of a lower integrity level (MSGFLT_ALLOW);
// nothing for no window or no message (a registration that failed).
void AllowFromLowerPrivilege(MessageFilter& filter, HWND window, UINT message);

}  // namespace kelvray

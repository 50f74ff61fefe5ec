// Messages that an elevated copy must still take from ordinary processes: User Interface
// Privilege Isolation drops them otherwise (Explorer's "TaskbarCreated" after a restart of the
// taskbar, among them).
#pragma once

#include <windows.h>

namespace kelvray {

// ChangeWindowMessageFilterEx with MSGFLT_ALLOW, looked up at run time; nothing where Windows
// has no such call.
void AllowFromLowerPrivilege(HWND window, UINT message);

}  // namespace kelvray

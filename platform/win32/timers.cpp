// The real timer calls.
#include "kelvray/platform/timers.h"

namespace kelvray {

void WindowsTimers::Set(HWND window, UINT_PTR id, UINT intervalMilliseconds) {
    SetTimer(window, id, intervalMilliseconds, nullptr);
}

void WindowsTimers::Kill(HWND window, UINT_PTR id) {
    KillTimer(window, id);
}

}  // namespace kelvray

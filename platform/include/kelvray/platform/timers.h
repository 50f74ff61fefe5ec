// A window's timers behind an interface, so that tests see which timers a window sets and with
// which intervals.
#pragma once

#include <windows.h>

namespace kelvray {

class Timers {
  public:
    virtual ~Timers() = default;
    virtual void Set(HWND window, UINT_PTR id, UINT intervalMilliseconds) = 0;
    virtual void Kill(HWND window, UINT_PTR id) = 0;
};

// SetTimer and KillTimer.
class WindowsTimers final : public Timers {
  public:
    void Set(HWND window, UINT_PTR id, UINT intervalMilliseconds) override;
    void Kill(HWND window, UINT_PTR id) override;
};

}  // namespace kelvray

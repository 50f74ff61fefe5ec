// The three check timers of the main window, from the layout's timer table: each set when the
// window is made, and each switched off by its own check for the rest of the run.
#pragma once

#include <windows.h>

#include <array>
#include <iterator>

#include "kelvray/platform/window_timers.h"
#include "main_layout.h"

namespace kelvray {

class CheckTimers {
  public:
    explicit CheckTimers(WindowTimers& timers) : timers_(timers) { on_.fill(true); }

    void Start(HWND window);
    // Whether the timer still runs its check; a tick that a switched-off timer had posted before
    // is ignored.
    bool On(UINT_PTR id) const;
    void SwitchOff(HWND window, UINT_PTR id);
    // Kills the timers that still run, as the window goes.
    void Stop(HWND window);

  private:
    WindowTimers& timers_;
    std::array<bool, std::size(kMainTimers)> on_{};
};

}  // namespace kelvray

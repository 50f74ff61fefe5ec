// The three check timers of the main window, from its rows of checks: each set when the window
// is made, and each switched off by its own check for the rest of the run.
#pragma once

#include <windows.h>

#include <array>

#include "kelvray/platform/timers.h"
#include "main_checks.h"

namespace kelvray {

class CheckTimers {
  public:
    using Rows = std::array<CheckRow, 3>;
    CheckTimers(Timers& timers, const Rows& rows) : timers_(timers), rows_(rows) { on_.fill(true); }

    void Start(HWND window);
    // Whether the timer still runs its check; a tick that a switched-off timer had posted before
    // is ignored.
    bool On(UINT_PTR id) const;
    void SwitchOff(HWND window, UINT_PTR id);
    // Kills the timers that still run, as the window goes.
    void Stop(HWND window);

  private:
    Timers& timers_;
    const Rows& rows_;
    std::array<bool, std::tuple_size_v<Rows>> on_{};
};

}  // namespace kelvray

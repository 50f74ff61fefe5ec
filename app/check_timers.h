// The main window's check timers, one for each row of its table of checks: each set when the
// window is made and killed when it goes. A check may switch its own timer off for the rest of
// the run (the shutdown check does, for "NO SHUTDOWN"); the others run as long as the window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "check_rules.h"
#include "kelvray/platform/timers.h"

namespace kelvray {

class CheckTimers {
  public:
    template <std::size_t Count>
    CheckTimers(Timers& timers, const CheckRow (&rows)[Count])
        : timers_(timers), rows_(rows), count_(Count), on_(Count, true) {}

    void Start(HWND window);
    // Whether the timer still runs its check; a tick that a switched-off timer had posted before
    // is ignored.
    bool IsRunning(UINT_PTR id) const;
    void SwitchOff(HWND window, UINT_PTR id);
    // Kills the timers that still run, as the window goes.
    void Stop(HWND window);

  private:
    Timers& timers_;
    const CheckRow* rows_;
    std::size_t count_;
    std::vector<bool> on_;
};

}  // namespace kelvray

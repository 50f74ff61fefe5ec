// The main window's three periodic checks, a row each: the timer that runs it, how often it
// ticks, who reports its failures, and its handler.
#pragma once

#include <chrono>

#include "application.h"
#include "control_ids.h"
#include "kelvray/schedule.h"

namespace kelvray {

class MainWindow;

inline constexpr std::chrono::minutes kBackupCheckInterval{1};
inline constexpr std::chrono::minutes kShutdownCheckInterval{5};
inline constexpr std::chrono::minutes kExitCheckInterval{5};

// With ticks this far apart, a program that runs at the backup time never misses its window.
static_assert(kBackupWindow >= 2 * kBackupCheckInterval,
              "the backup window must hold at least two ticks of the backup check");

struct CheckRow {
    unsigned timer;  // the timer's identifier, as WM_TIMER carries it
    std::chrono::milliseconds interval;
    ReportChannel channel;
    void (MainWindow::*handler)();
};

}  // namespace kelvray

// A periodic check of the main window is one row of the window's table of checks
// (MainWindow::kChecks): the timer that runs it, how often it ticks, the channel that reports
// its failures, and its handler. Here are the row and the rules that the table keeps.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>

#include "application.h"

namespace kelvray {

class MainWindow;

// Runs a check at its timer's tick.
using CheckHandler = void (MainWindow::*)();

struct CheckRow {
    unsigned timer;  // the timer's identifier, as WM_TIMER carries it
    std::chrono::milliseconds interval;
    ReportChannel channel;
    CheckHandler handler;
};

// Each check has a timer of its own and a report channel of its own (so that it keeps its one
// open report), and none reports on the general channel.
template <std::size_t Count>
constexpr bool EachCheckHasItsOwnTimerAndChannel(const CheckRow (&rows)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (rows[i].timer == 0 || rows[i].channel == ReportChannel::General) return false;
        for (std::size_t j = i + 1; j < Count; ++j) {
            if (rows[i].timer == rows[j].timer || rows[i].channel == rows[j].channel) return false;
        }
    }
    return true;
}

// The row whose check runs at `timer`'s tick; in a constant expression, a timer without a row
// does not compile.
template <std::size_t Count>
constexpr const CheckRow& CheckOfTimer(const CheckRow (&rows)[Count], unsigned timer) {
    for (const CheckRow& row : rows) {
        if (row.timer == timer) return row;
    }
    throw std::logic_error("no check runs at this timer");
}

}  // namespace kelvray

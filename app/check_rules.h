// A periodic check of the main window is one row of the window's table of checks
// (MainWindow::kChecks): the timer that runs it, how often it ticks, the channel that reports
// its failures, and its handler. Here are the row and the rules that the table keeps.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>

#include "report_channel.h"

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

// The rules that the table keeps, each a function of the rows alone so that it can be tried on
// any table.

// Each check has a timer of its own: SetTimer with an identifier that the window already has
// replaces that timer, so of two rows on one timer only one would run. And none has the
// identifier 0, as SetTimer asks for a nonzero one.
template <std::size_t Count>
constexpr bool EachCheckHasATimerOfItsOwn(const CheckRow (&rows)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (rows[i].timer == 0) return false;
        for (std::size_t j = i + 1; j < Count; ++j) {
            if (rows[i].timer == rows[j].timer) return false;
        }
    }
    return true;
}

// Each check reports on a channel of its own, so that it keeps its one open report and the
// report of one check never stands for another's.
template <std::size_t Count>
constexpr bool EachCheckHasAChannelOfItsOwn(const CheckRow (&rows)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        for (std::size_t j = i + 1; j < Count; ++j) {
            if (rows[i].channel == rows[j].channel) return false;
        }
    }
    return true;
}

// No check reports on the general channel, which the rest of the program shares.
template <std::size_t Count>
constexpr bool NoCheckReportsOnTheGeneralChannel(const CheckRow (&rows)[Count]) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (rows[i].channel == ReportChannel::General) return false;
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

// The backup window holds at least two ticks of the backup check (the row at `backupTimer`),
// so that a program that runs through the backup time never misses its window.
template <std::size_t Count>
constexpr bool BackupWindowHoldsTwoTicks(const CheckRow (&rows)[Count], unsigned backupTimer,
                                         std::chrono::milliseconds backupWindow) {
    return backupWindow >= 2 * CheckOfTimer(rows, backupTimer).interval;
}

}  // namespace kelvray

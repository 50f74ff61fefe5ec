// The check timers' state against the main window's rows of checks.
#include "check_timers.h"

namespace kelvray {

void CheckTimers::Start(HWND window) {
    for (const CheckRow& row : rows_) {
        timers_.Set(window, row.timer, static_cast<UINT>(row.interval.count()));
    }
}

bool CheckTimers::On(UINT_PTR id) const {
    for (std::size_t i = 0; i < on_.size(); ++i) {
        if (rows_[i].timer == id) return on_[i];
    }
    return false;
}

void CheckTimers::SwitchOff(HWND window, UINT_PTR id) {
    for (std::size_t i = 0; i < on_.size(); ++i) {
        if (rows_[i].timer == id && on_[i]) {
            on_[i] = false;
            timers_.Kill(window, id);
        }
    }
}

void CheckTimers::Stop(HWND window) {
    for (const CheckRow& row : rows_) SwitchOff(window, row.timer);
}

}  // namespace kelvray

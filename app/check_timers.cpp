// The check timers' state against the main window's rows of checks.
#include "check_timers.h"

namespace kelvray {

void CheckTimers::Start(HWND window) {
    for (std::size_t i = 0; i < count_; ++i) {
        timers_.Set(window, rows_[i].timer, static_cast<UINT>(rows_[i].interval.count()));
    }
}

bool CheckTimers::IsRunning(UINT_PTR id) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (rows_[i].timer == id) return on_[i];
    }
    return false;
}

void CheckTimers::SwitchOff(HWND window, UINT_PTR id) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (rows_[i].timer == id && on_[i]) {
            on_[i] = false;
            timers_.Kill(window, id);
        }
    }
}

void CheckTimers::Stop(HWND window) {
    for (std::size_t i = 0; i < count_; ++i) SwitchOff(window, rows_[i].timer);
}

}  // namespace kelvray

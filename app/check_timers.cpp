// The check timers' state against the layout's timer table.
#include "check_timers.h"

namespace kelvray {

void CheckTimers::Start(HWND window) {
    for (const TimerLayout& timer : kMainTimers) {
        timers_.Set(window, timer.id, timer.intervalMilliseconds);
    }
}

bool CheckTimers::On(UINT_PTR id) const {
    for (std::size_t i = 0; i < on_.size(); ++i) {
        if (kMainTimers[i].id == id) return on_[i];
    }
    return false;
}

void CheckTimers::SwitchOff(HWND window, UINT_PTR id) {
    for (std::size_t i = 0; i < on_.size(); ++i) {
        if (kMainTimers[i].id == id && on_[i]) {
            on_[i] = false;
            timers_.Kill(window, id);
        }
    }
}

void CheckTimers::Stop(HWND window) {
    for (const TimerLayout& timer : kMainTimers) SwitchOff(window, timer.id);
}

}  // namespace kelvray

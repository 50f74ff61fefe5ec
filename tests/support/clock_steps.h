// The clock that the tests of the backup's day step through: times in December 2026 (and January
// 2027), their order, the minute after, and a step of ticks a minute apart with its builders. A
// test's step derives from ClockStep and adds what else happens at it. Free of Windows' headers:
// the core tests, which also build natively, use it too.
#pragma once

#include <tuple>

#include "kelvray/time_of_day.h"

namespace kelvray::test {

// A time on a day of December 2026, or, for month 1, of January 2027.
inline LocalDateTime On(int month, int day, int hour, int minute, int second = 0) {
    return LocalDateTime{month == 1 ? 2027 : 2026, month, day, hour, minute, second, 0};
}

inline bool Before(const LocalDateTime& a, const LocalDateTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

// A minute later, within a month.
inline LocalDateTime NextMinute(LocalDateTime at) {
    if (++at.minute == 60) {
        at.minute = 0;
        if (++at.hour == 24) {
            at.hour = 0;
            ++at.day;
        }
    }
    return at;
}

// Ticks a minute apart from `first` to `last`, both included; `Step` is the test's own step,
// derived from this one.
template <typename Step>
struct ClockStep {
    LocalDateTime first;
    LocalDateTime last;

    // The same step with one of its fields set.
    template <typename Field, typename Value>
    Step With(Field Step::*field, Value value) const {
        Step changed = static_cast<const Step&>(*this);
        changed.*field = value;
        return changed;
    }
    // Calls `tick` with each minute of the step.
    template <typename Tick>
    void EachMinute(Tick tick) const {
        for (LocalDateTime at = first; !Before(last, at); at = NextMinute(at)) tick(at);
    }
};

// The builders of a test's steps in December 2026: one tick, at(day, hour, minute[, second]),
// and a tick a minute, every(day, hour, minute, lastDay, lastHour, lastMinute).
template <typename Step>
struct OneTick {
    Step operator()(int day, int hour, int minute, int second = 0) const {
        return (*this)(On(12, day, hour, minute, second));
    }
    // One tick at any time: at(On(month, day, hour, minute)).
    Step operator()(const LocalDateTime& at) const {
        Step step{};
        step.first = step.last = at;
        return step;
    }
};
template <typename Step>
struct TickEveryMinute {
    Step operator()(int day, int hour, int minute, int lastDay, int lastHour,
                    int lastMinute) const {
        Step step{};
        step.first = On(12, day, hour, minute);
        step.last = On(12, lastDay, lastHour, lastMinute);
        return step;
    }
};

}  // namespace kelvray::test

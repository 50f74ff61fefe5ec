// A time of day: whole milliseconds since local midnight, free of any date and of the OS clock.
#pragma once

#include <cstdint>

namespace kelvray {

// Every comparison is on the millisecond count, so two times compare exactly.
class TimeOfDay {
  public:
    static constexpr std::int32_t kMillisecondsPerDay = 86'400'000;

    constexpr TimeOfDay() = default;
    // Milliseconds must be in 0 .. kMillisecondsPerDay - 1; anything else is a programming error
    // and is wrapped into the day so that no value ever reaches a whole day.
    static constexpr TimeOfDay FromMilliseconds(std::int64_t milliseconds) {
        std::int64_t wrapped = milliseconds % kMillisecondsPerDay;
        if (wrapped < 0) wrapped += kMillisecondsPerDay;
        return TimeOfDay(static_cast<std::int32_t>(wrapped));
    }
    static constexpr TimeOfDay FromParts(int hour, int minute, int second, int millisecond) {
        return FromMilliseconds(
            ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond);
    }

    constexpr std::int32_t Milliseconds() const { return milliseconds_; }

    constexpr int Hour() const { return milliseconds_ / 3'600'000; }
    constexpr int Minute() const { return milliseconds_ / 60'000 % 60; }
    constexpr int Second() const { return milliseconds_ / 1000 % 60; }

    friend constexpr bool operator==(TimeOfDay a, TimeOfDay b) {
        return a.milliseconds_ == b.milliseconds_;
    }
    friend constexpr bool operator!=(TimeOfDay a, TimeOfDay b) {
        return a.milliseconds_ != b.milliseconds_;
    }
    friend constexpr bool operator<(TimeOfDay a, TimeOfDay b) {
        return a.milliseconds_ < b.milliseconds_;
    }
    friend constexpr bool operator<=(TimeOfDay a, TimeOfDay b) {
        return a.milliseconds_ <= b.milliseconds_;
    }
    friend constexpr bool operator>(TimeOfDay a, TimeOfDay b) {
        return a.milliseconds_ > b.milliseconds_;
    }
    friend constexpr bool operator>=(TimeOfDay a, TimeOfDay b) {
        return a.milliseconds_ >= b.milliseconds_;
    }

  private:
    constexpr explicit TimeOfDay(std::int32_t milliseconds) : milliseconds_(milliseconds) {}
    std::int32_t milliseconds_ = 0;
};

// The parts of the local wall clock as the OS reports them (GetLocalTime on Windows).
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The time of day of a clock reading; the date is ignored.
TimeOfDay CurrentTimeOfDay(const LocalDateTime& now);

}  // namespace kelvray

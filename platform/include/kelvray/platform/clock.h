// The local wall clock, with the OS's time zone and daylight-saving rules applied.
#pragma once

#include "kelvray/time_of_day.h"

namespace kelvray {

// Read afresh at every call (GetLocalTime).
LocalDateTime ReadLocalClock();

// The clock as the main window reads it: the real one, or a fixed one in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

class WindowsClock : public Clock {
  public:
    LocalDateTime Now() const override { return ReadLocalClock(); }
};

}  // namespace kelvray

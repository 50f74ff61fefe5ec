// A time of day as a failing assertion prints it: hh:mm:ss.mmm, not its bytes.
#pragma once

#include <cstdio>
#include <ostream>

#include "kelvray/time_of_day.h"

namespace kelvray {

inline void PrintTo(const TimeOfDay& time, std::ostream* out) {
    const long ms = time.Milliseconds();
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%03ld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    *out << text;
}

}  // namespace kelvray

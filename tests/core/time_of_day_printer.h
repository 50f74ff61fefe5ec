// A time of day as a failing assertion prints it: hh:mm:ss.mmm, not its bytes.
#pragma once

#include <iomanip>
#include <ostream>

#include "kelvray/time_of_day.h"

namespace kelvray {

inline void PrintTo(const TimeOfDay& time, std::ostream* out) {
    const long ms = time.Milliseconds();
    const char fill = out->fill('0');
    *out << std::setw(2) << ms / 3600000 << ':' << std::setw(2) << ms / 60000 % 60 << ':'
         << std::setw(2) << ms / 1000 % 60 << '.' << std::setw(3) << ms % 1000;
    out->fill(fill);
}

}  // namespace kelvray

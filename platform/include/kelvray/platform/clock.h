// The local wall clock, with the OS's time zone and daylight-saving rules applied.
#pragma once

#include "kelvray/time_of_day.h"

namespace kelvray {

// Read afresh at every call (GetLocalTime).
LocalDateTime ReadLocalClock();

}  // namespace kelvray

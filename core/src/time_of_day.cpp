// The time of day of a local clock reading.
#include "kelvray/time_of_day.h"

namespace kelvray {

TimeOfDay CurrentTimeOfDay(const LocalDateTime& now) {
    return TimeOfDay::FromParts(now.hour, now.minute, now.second, now.millisecond);
}

}  // namespace kelvray

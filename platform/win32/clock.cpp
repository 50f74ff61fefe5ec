// The local wall clock, read from Windows with its time zone and daylight-saving rules applied.
#include <windows.h>

#include "kelvray/platform/clock.h"

namespace kelvray {

LocalDateTime ReadLocalClock() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    LocalDateTime reading;
    reading.year = now.wYear;
    reading.month = now.wMonth;
    reading.day = now.wDay;
    reading.hour = now.wHour;
    reading.minute = now.wMinute;
    reading.second = now.wSecond;
    reading.millisecond = now.wMilliseconds;
    return reading;
}

}  // namespace kelvray

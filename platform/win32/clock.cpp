// The local wall clock, read from Windows with its time zone and daylight-saving rules applied.
#include <windows.h>

#include "kelvray/platform/clock.h"

namespace kelvray {

LocalDateTime ReadLocalClock() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace kelvray

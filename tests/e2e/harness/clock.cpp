// The local clock and regional time texts, read as the program reads them.
#include "clock.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>

#include "processes.h"

namespace kelvray::e2e {
namespace {

// An item that cannot be read comes back empty instead of throwing, so callers testing for "0"
// must also settle what empty means.
std::string LocaleItem(LCTYPE item) {
    char buffer[256] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer) == 0) return {};
    return buffer;
}

// Seconds are cut, not rounded: 3725 gives hour 1 and minute 62 % 60 = 2, so "01:02".
std::string MinuteText(int secondOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60);
    return text;
}

}  // namespace

void WaitForClockRoom(std::chrono::seconds before, std::chrono::seconds after) {
    // With 60 s before and 120 s after, seconds 60 to 86279 fit; from 86280 on, the last reading
    // would fall on the next day.
    const auto fits = [&] {
        const int second = SecondOfDay();
        return second >= before.count() && second + after.count() < 86400;
    };
    if (fits()) return;
    // Past the day's end the room comes with the next day, `before` after its start.
    WaitOrThrow(fits, before + after + std::chrono::minutes{1}, "room on the clock for the test");
}

std::string TodayStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return stamp;
}

int SecondOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

std::string LongTimeText(int secondOfDay) {
    // The program writes the hour, the locale's separator, minutes and seconds, and the
    // designator before or after as the locale's number items say.
    const bool twelveHour = LocaleItem(LOCALE_ITIME) == "0";
    // An unreadable item counts as "0", here and for the mark's position below.
    const bool leadingZero =
        LocaleItem(LOCALE_ITLZERO) != "0" && !LocaleItem(LOCALE_ITLZERO).empty();
    const bool markFirst =
        LocaleItem(LOCALE_ITIMEMARKPOSN) != "0" && !LocaleItem(LOCALE_ITIMEMARKPOSN).empty();
    // The quotes make the time picture take the separator literally, whatever characters the
    // locale uses.
    const std::string separator = "'" + LocaleItem(LOCALE_STIME) + "'";
    // With a 12-hour clock, no leading zero, ":" and the mark last, the picture becomes
    // h':'mm':'ss tt, and second 47105 (13:05:05) reads 1:05:05 and the mark.
    std::string picture = twelveHour ? (leadingZero ? "hh" : "h") : (leadingZero ? "HH" : "H");
    picture += separator + "mm" + separator + "ss";
    if (twelveHour) picture = markFirst ? "tt " + picture : picture + " tt";
    SYSTEMTIME time;
    GetLocalTime(&time);
    time.wHour = static_cast<WORD>(secondOfDay / 3600);
    time.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    time.wSecond = static_cast<WORD>(secondOfDay % 60);
    time.wMilliseconds = 0;
    char text[128] = {};
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, picture.c_str(), text, sizeof text);
    return text;
}

bool IsPrefixAndTimeBetween(const std::string& text, const std::string& prefix, int from, int to) {
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string time = text.substr(prefix.size());
    // Formats each candidate second instead of parsing the text, so no regional format has to be
    // understood here. Both ends count; from > to matches nothing.
    for (int second = from; second <= to; ++second)
        if (time == LongTimeText(second)) return true;
    return false;
}

std::string ClockText(int minutes) {
    // At 10:30:45, -1 gives 37845 - 60 = 37785, which is written "10:29".
    const int second = SecondOfDay() + minutes * 60;
    if (second < 0 || second >= 86400)
        throw std::logic_error("the clock text " + std::to_string(minutes) +
                               " minutes from now lies on another day");
    return MinuteText(second);
}

std::string DistantClockText() {
    // The remainder wraps past midnight: 18:00 is 64800, plus 43200 is 108000, which leaves 21600,
    // "06:00".
    return MinuteText((SecondOfDay() + 43200) % 86400);
}

std::string WithClockTexts(const std::string& pattern) {
    std::string text;
    std::size_t at = 0;
    for (std::size_t open; (open = pattern.find('{', at)) != std::string::npos;) {
        const std::size_t close = pattern.find('}', open);
        // A brace that is never closed ends the replacing; the rest, brace included, is appended
        // as it stands.
        if (close == std::string::npos) break;
        text += pattern.substr(at, open - at);
        // std::stoi reads the sign too, so "{+2}" at 10:30 becomes "10:32"; it throws where no
        // number follows the brace.
        text += ClockText(std::stoi(pattern.substr(open + 1, close - open - 1)));
        at = close + 1;
    }
    return text + pattern.substr(at);
}

}  // namespace kelvray::e2e

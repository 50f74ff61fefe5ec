// The clock as the program sees it: room on it for a test, today's stamp, times of the day as
// the program writes them, and field times set relative to now.
#pragma once

#include <chrono>
#include <string>

namespace kelvray::e2e {

// The program compares times of the day without wrapping past midnight, and names its archive
// with the day of its start, so a test whose field times lie up to `before` behind now and whose
// ticks and readings lie up to `after` ahead must not straddle midnight. Returns at once when
// they fit into today; otherwise waits, at most before + after, until they do.
void WaitForClockRoom(std::chrono::seconds before, std::chrono::seconds after);
// Today's local date as yyyymmdd.
std::string TodayStamp();
// The local time as a second of the day.
int SecondOfDay();
// The long-time text of a second of the day under the user's regional settings.
std::string LongTimeText(int secondOfDay);
// Whether `text` is `prefix` followed by the long-time text of a second in [from, to].
bool IsPrefixAndTimeBetween(const std::string& text, const std::string& prefix, int from, int to);

// The local time `minutes` from now as a 24-hour "HH:MM" text; the seconds are dropped, so the
// text names a moment up to a minute before now plus `minutes`. Throws std::logic_error where
// that moment lies on another day: the test did not wait for room on the clock.
std::string ClockText(int minutes);
// The local time twelve hours from now, "HH:MM": on either side of midnight, a backup check
// with it waits for hours.
std::string DistantClockText();
// `pattern` with each "{+N}" or "{-N}" replaced by ClockText(+N) or ClockText(-N).
std::string WithClockTexts(const std::string& pattern);

}  // namespace kelvray::e2e

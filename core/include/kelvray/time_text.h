// Converting time-of-day texts to times and writing times as long-time texts.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "kelvray/regional_formats.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

// A text that is not a valid time. Its message is "'<text>' is not a valid time", the text kept
// exactly as it was given, blanks included.
class TimeTextError : public std::runtime_error {
  public:
    explicit TimeTextError(const std::string& message) : std::runtime_error(message) {}
};

// The time that text denotes under the given formats. Throws TimeTextError; nothing else changes.
TimeOfDay ConvertTimeText(std::string_view text, const RegionalFormats& formats);

// The time written with formats.longTimePicture; milliseconds are never shown or carried.
std::string LongTimeText(TimeOfDay time, const RegionalFormats& formats);

}  // namespace kelvray

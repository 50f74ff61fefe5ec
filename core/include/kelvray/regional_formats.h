// The user's regional items that time texts follow, and how they are built from raw locale items.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kelvray/function_ref.h"

namespace kelvray {

// Compares two texts of equal length without regard to letter case. The Windows build supplies
// CompareStringA under the user's locale; the default compares ASCII letters only.
using CaseInsensitiveEquals = bool (*)(std::string_view, std::string_view);
bool AsciiCaseInsensitiveEquals(std::string_view a, std::string_view b);

struct RegionalFormats {
    std::optional<char> timeSeparator = ':';     // none: neither written nor recognised
    std::optional<char> decimalSeparator = '.';  // none: neither written nor recognised
    std::string amDesignator = "am";             // may be empty
    std::string pmDesignator = "pm";             // may be empty
    std::string longTimePicture = "h:mm:ss";
    // Compares the morning and afternoon designators with what a time text holds.
    CaseInsensitiveEquals caseInsensitiveEquals = AsciiCaseInsensitiveEquals;
};

// The locale items that the program reads.
enum class LocaleItem {
    TimeSeparator,        // LOCALE_STIME, a character item
    DecimalSeparator,     // LOCALE_SDECIMAL, a character item
    AmDesignator,         // LOCALE_S1159, a text item
    PmDesignator,         // LOCALE_S2359, a text item
    HourLeadingZero,      // LOCALE_ITLZERO, a number item
    TwentyFourHourClock,  // LOCALE_ITIME, a number item
    DesignatorPosition,   // LOCALE_ITIMEMARKPOSN, a number item
};

// What reading one item gave: its text, or nothing when the OS call failed. A platform reads a
// character item into room for one character and a text item into room for 255, so an item that
// does not fit comes back as a failure; the builder applies the same limits to whatever it gets.
using LocaleItemReader = FunctionRef<std::optional<std::string>(LocaleItem)>;

// Builds the record from raw items by the reading rules: defaults for failed reads, the first
// character of a character item, empty text items kept empty, number items parsed as whole
// numbers, and the long-time picture built from the three number items.
RegionalFormats BuildRegionalFormats(
    const LocaleItemReader& read, CaseInsensitiveEquals markerEquals = AsciiCaseInsensitiveEquals);

}  // namespace kelvray

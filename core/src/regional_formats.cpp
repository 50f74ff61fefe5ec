// Builds the regional formats from raw locale items, with a default for every item that fails.
#include "kelvray/regional_formats.h"

#include <cstddef>

#include "kelvray/ascii_case.h"

namespace kelvray {
namespace {

// The room a platform gives each kind of item, without the terminating NUL.
constexpr std::size_t kCharacterItemRoom = 1;
constexpr std::size_t kTextItemRoom = 255;

std::optional<char> ReadCharacterItem(const LocaleItemReader& read, LocaleItem item,
                                      char fallback) {
    const std::optional<std::string> text = read(item);
    if (!text || text->size() > kCharacterItemRoom) return fallback;
    if (text->empty()) return std::nullopt;
    return text->front();
}

std::string ReadTextItem(const LocaleItemReader& read, LocaleItem item,
                         const std::string& fallback) {
    const std::optional<std::string> text = read(item);
    if (!text || text->size() > kTextItemRoom) return fallback;
    return *text;
}

// An optional sign and decimal digits, nothing else; anything else, or a value beyond a long,
// is not a whole number and gives the fallback.
long ReadNumberItem(const LocaleItemReader& read, LocaleItem item, long fallback) {
    const std::string text = ReadTextItem(read, item, std::to_string(fallback));
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    if (position == text.size()) return fallback;
    long value = 0;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c < '0' || c > '9') return fallback;
        if (value > (2'147'483'647L - (c - '0')) / 10) return fallback;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

bool AsciiCaseInsensitiveEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

RegionalFormats BuildRegionalFormats(const LocaleItemReader& read,
                                     CaseInsensitiveEquals markerEquals) {
    RegionalFormats formats;
    formats.timeSeparator = ReadCharacterItem(read, LocaleItem::TimeSeparator, ':');
    formats.decimalSeparator = ReadCharacterItem(read, LocaleItem::DecimalSeparator, '.');
    formats.amDesignator = ReadTextItem(read, LocaleItem::AmDesignator, "am");
    formats.pmDesignator = ReadTextItem(read, LocaleItem::PmDesignator, "pm");

    // The locale's own time format is not used: the picture is always one of six shapes.
    const bool hourLeadingZero = ReadNumberItem(read, LocaleItem::HourLeadingZero, 0) != 0;
    const bool twelveHourClock = ReadNumberItem(read, LocaleItem::TwentyFourHourClock, 0) == 0;
    const bool designatorFirst = ReadNumberItem(read, LocaleItem::DesignatorPosition, 0) != 0;
    std::string picture = hourLeadingZero ? "hh:mm:ss" : "h:mm:ss";
    if (twelveHourClock) picture = designatorFirst ? "AMPM " + picture : picture + " AMPM";
    formats.longTimePicture = picture;

    formats.caseInsensitiveEquals =
        markerEquals != nullptr ? markerEquals : AsciiCaseInsensitiveEquals;
    return formats;
}

}  // namespace kelvray

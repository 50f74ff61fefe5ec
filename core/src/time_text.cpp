// Converting time-of-day texts to times under the regional formats, and writing long-time texts.
#include "kelvray/time_text.h"

#include "kelvray/number_text.h"

#include <array>
#include <cstddef>
#include <optional>

namespace kelvray {
namespace {

// Any number that reaches this is out of range for every part of a time, so reading stops there
// and the value can never wrap around into a valid one.
constexpr int kNumberLimit = 1000;

enum class DayHalf { Morning, Afternoon };

// Walks a time text from left to right; every step leaves the position after what it took.
class TimeTextReader {
  public:
    TimeTextReader(std::string_view text, const RegionalFormats& formats)
        : text_(text), formats_(formats) {}

    // Blanks are the space character only; a tab is not a blank.
    void SkipBlanks() {
        while (position_ < text_.size() && text_[position_] == ' ') ++position_;
    }

    bool AtEnd() const { return position_ == text_.size(); }

    bool TakeSeparator(const std::optional<char>& separator) {
        SkipBlanks();
        if (!separator || AtEnd() || text_[position_] != *separator) return false;
        ++position_;
        return true;
    }

    std::optional<int> TakeNumber() {
        SkipBlanks();
        const std::size_t start = position_;
        int value = 0;
        while (position_ < text_.size() && value < kNumberLimit && text_[position_] >= '0' &&
               text_[position_] <= '9') {
            value = value * 10 + (text_[position_] - '0');
            ++position_;
        }
        if (position_ == start) return std::nullopt;
        return value;
    }

    // The designators come first so that a locale's own markers win over the English letters.
    std::optional<DayHalf> TakeMarker() {
        const std::array<std::pair<std::string_view, DayHalf>, 4> candidates{{
            {formats_.amDesignator, DayHalf::Morning},
            {"AM", DayHalf::Morning},
            {formats_.pmDesignator, DayHalf::Afternoon},
            {"PM", DayHalf::Afternoon},
        }};
        const CaseInsensitiveEquals equals = formats_.caseInsensitiveEquals != nullptr
                                                 ? formats_.caseInsensitiveEquals
                                                 : AsciiCaseInsensitiveEquals;
        for (const auto& [marker, half] : candidates) {
            if (marker.empty()) continue;
            SkipBlanks();
            if (text_.size() - position_ < marker.size()) continue;
            if (equals(text_.substr(position_, marker.size()), marker)) {
                position_ += marker.size();
                return half;
            }
        }
        return std::nullopt;
    }

  private:
    std::string_view text_;
    const RegionalFormats& formats_;
    std::size_t position_ = 0;
};

// The parts of a time text, or nothing when the text is not a valid time.
std::optional<TimeOfDay> ReadTimeText(std::string_view text, const RegionalFormats& formats) {
    TimeTextReader reader(text, formats);
    std::optional<DayHalf> half = reader.TakeMarker();
    const bool leadingMarker = half.has_value();

    std::optional<int> hour = reader.TakeNumber();
    if (!hour) return std::nullopt;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    if (reader.TakeSeparator(formats.timeSeparator)) {
        const std::optional<int> number = reader.TakeNumber();
        if (!number) return std::nullopt;
        minute = *number;
    }
    if (reader.TakeSeparator(formats.timeSeparator)) {
        const std::optional<int> number = reader.TakeNumber();
        if (!number) return std::nullopt;
        second = *number;
    }
    if (reader.TakeSeparator(formats.decimalSeparator)) {
        const std::optional<int> number = reader.TakeNumber();
        if (!number) return std::nullopt;
        millisecond = *number;
    }

    if (!leadingMarker) half = reader.TakeMarker();
    if (half) {
        if (*hour < 1 || *hour > 12) return std::nullopt;
        if (*hour == 12) *hour = 0;
        if (*half == DayHalf::Afternoon) *hour += 12;
    }

    reader.SkipBlanks();
    if (!reader.AtEnd()) return std::nullopt;
    if (*hour >= 24 || minute >= 60 || second >= 60 || millisecond >= kNumberLimit) {
        return std::nullopt;
    }
    return TimeOfDay::FromParts(*hour, minute, second, millisecond);
}

bool StartsWithAmpm(std::string_view picture, std::size_t position) {
    return AsciiCaseInsensitiveEquals(picture.substr(position, 4), "AMPM");
}

std::size_t RunLength(std::string_view picture, std::size_t position) {
    std::size_t end = position;
    const char lower = static_cast<char>(picture[position] | 0x20);
    while (end < picture.size() && static_cast<char>(picture[end] | 0x20) == lower) ++end;
    return end - position;
}

}  // namespace

TimeOfDay ConvertTimeText(std::string_view text, const RegionalFormats& formats) {
    const std::optional<TimeOfDay> time = ReadTimeText(text, formats);
    if (!time) throw TimeTextError("'" + std::string(text) + "' is not a valid time");
    return *time;
}

// The picture is read element by element: h or hh for the hour, mm and ss for minute and second
// (always two digits), ':' for the time separator, AMPM for the designator; any other character
// is copied, which is how the blank beside the designator gets written.
std::string LongTimeText(TimeOfDay time, const RegionalFormats& formats) {
    const std::string_view picture = formats.longTimePicture;
    bool twelveHour = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (StartsWithAmpm(picture, i)) twelveHour = true;
    }
    int hour = time.Hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0) hour = 12;
    }

    std::string out;
    std::size_t position = 0;
    while (position < picture.size()) {
        if (StartsWithAmpm(picture, position)) {
            out += time.Hour() < 12 ? formats.amDesignator : formats.pmDesignator;
            position += 4;
            continue;
        }
        const char c = picture[position];
        const char lower = static_cast<char>(c | 0x20);
        if (lower == 'h' || lower == 'm' || lower == 's') {
            const std::size_t length = RunLength(picture, position);
            const int value = lower == 'h' ? hour : lower == 'm' ? time.Minute() : time.Second();
            AppendZeroPadded(out, value, lower == 'h' && length < 2 ? 1 : 2);
            position += length;
        } else if (c == ':') {
            if (formats.timeSeparator) out += *formats.timeSeparator;
            ++position;
        } else {
            out += c;
            ++position;
        }
    }
    return out;
}

}  // namespace kelvray

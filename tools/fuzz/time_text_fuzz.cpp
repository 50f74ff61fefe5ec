// Fuzz target: time-text conversion on arbitrary texts and long-time writing of arbitrary times,
// both under arbitrary regional formats: separators of any byte or none, designators of any bytes
// or empty, each of the six long-time pictures.
//
// Input layout (9 bytes of formats, then texts):
//   [0]    bit 0: a time separator is set; bit 1: a decimal separator is set;
//          bits 2-4: the long-time picture, 0 to 7 taken modulo 6
//   [1]    the time separator, [2] the decimal separator
//   [3]    the morning designator's length (low three bits), [4] the afternoon designator's
//   [5..8] the time to write, milliseconds little-endian, modulo a day
//   then the morning designator, the afternoon designator and, to the end, the text to convert.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "kelvray/regional_formats.h"
#include "kelvray/time_of_day.h"
#include "kelvray/time_text.h"

namespace {

using kelvray::AsciiCaseInsensitiveEquals;
using kelvray::ConvertTimeText;
using kelvray::LongTimeText;
using kelvray::RegionalFormats;
using kelvray::TimeOfDay;
using kelvray::TimeTextError;

constexpr std::size_t kHeaderSize = 9;

// The six shapes that the regional settings can give the long-time picture.
constexpr std::array<const char*, 6> kPictures = {
    "h:mm:ss", "hh:mm:ss", "h:mm:ss AMPM", "hh:mm:ss AMPM", "AMPM h:mm:ss", "AMPM hh:mm:ss",
};

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "time text fault: %s, text '%.*s'\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

void Require(bool condition, const char* what, std::string_view text) {
    if (!condition) Fail(what, text);
}

// The milliseconds that text converts to, or nothing; a refusal must carry the exact message.
std::optional<std::int32_t> Convert(std::string_view text, const RegionalFormats& formats) {
    try {
        const TimeOfDay time = ConvertTimeText(text, formats);
        Require(time.Milliseconds() >= 0 && time.Milliseconds() < TimeOfDay::kMillisecondsPerDay,
                "an accepted text gives a time outside the day", text);
        return time.Milliseconds();
    } catch (const TimeTextError& error) {
        // A message holds no NUL of its own, so a text with one is compared up to it.
        const std::string expected = "'" + std::string(text) + "' is not a valid time";
        Require(std::strcmp(error.what(), expected.c_str()) == 0, "wrong failure message", text);
        return std::nullopt;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Contains(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

// Which marker a time text holding `rest` at this point starts with: 0 the morning designator,
// 1 the letters AM, 2 the afternoon designator, 3 the letters PM, none if no marker matches.
// This is the order in which a conversion tries them; the first that matches is taken.
std::optional<int> FirstMarker(std::string_view rest, const RegionalFormats& formats) {
    const std::array<std::string_view, 4> candidates = {formats.amDesignator, "AM",
                                                        formats.pmDesignator, "PM"};
    for (int i = 0; i < 4; ++i) {
        const std::string_view candidate = candidates[static_cast<std::size_t>(i)];
        if (candidate.empty() || rest.size() < candidate.size()) continue;
        if (AsciiCaseInsensitiveEquals(rest.substr(0, candidate.size()), candidate)) return i;
    }
    return std::nullopt;
}

// Whether the written long-time text must convert back to the written second. The hour, minute
// and second are plain digits, so they read back when the time separator is something other
// than a digit or a blank (a blank is passed over as padding, never taken as a separator). The
// designator reads back when it is not empty and does not begin with a blank; when the marker
// search at its place finds it before any other candidate (not "AM" inside "AMX", not a morning
// designator that is a prefix of the afternoon one); and, written after the time, when it does
// not begin with the decimal separator, which is looked for first. Where no designator is written
// in front, no candidate may match the hour's digits either.
bool RoundTripHolds(const std::string& written, TimeOfDay time, const RegionalFormats& formats) {
    const std::optional<char> separator = formats.timeSeparator;
    if (!separator || *separator == ' ' || (*separator >= '0' && *separator <= '9')) return false;
    const std::string_view picture = formats.longTimePicture;
    const bool hasDesignator = picture.find("AMPM") != std::string_view::npos;
    const bool designatorFirst = picture.rfind("AMPM", 0) == 0;
    if (!designatorFirst && FirstMarker(written, formats).has_value()) return false;
    if (!hasDesignator) return true;

    const bool afternoon = time.Hour() >= 12;
    const std::string& designator = afternoon ? formats.pmDesignator : formats.amDesignator;
    if (designator.empty() || designator[0] == ' ') return false;
    if (!designatorFirst && formats.decimalSeparator == designator[0]) return false;
    if (written.size() < designator.size()) return false;
    const std::string_view whole = written;
    const std::string_view rest =
        designatorFirst ? whole : whole.substr(whole.size() - designator.size());
    return FirstMarker(rest, formats) == (afternoon ? 2 : 0);
}

void CheckConversion(std::string_view text, const RegionalFormats& formats) {
    const std::optional<std::int32_t> result = Convert(text, formats);

    // Blanks may stand at both ends of any text without changing what it says, as long as no
    // designator holds a blank that the extra blank could complete.
    if (!Contains(formats.amDesignator, ' ') && !Contains(formats.pmDesignator, ' ')) {
        const std::string padded = "  " + std::string(text) + " ";
        Require(Convert(padded, formats) == result, "blanks at the ends changed the result", text);
    }

    // Letters matter only in markers, and markers are matched without regard to letter case,
    // unless a separator is itself a letter.
    const bool letterSeparator =
        (formats.timeSeparator && IsAsciiLetter(*formats.timeSeparator)) ||
        (formats.decimalSeparator && IsAsciiLetter(*formats.decimalSeparator));
    if (!letterSeparator) {
        std::string swapped(text);
        for (char& c : swapped) {
            if (IsAsciiLetter(c)) c = static_cast<char>(c ^ 0x20);
        }
        Require(Convert(swapped, formats) == result, "letter case changed the result", text);
    }
}

void CheckWriting(TimeOfDay time, const RegionalFormats& formats) {
    const std::string written = LongTimeText(time, formats);
    if (!RoundTripHolds(written, time, formats)) return;
    const std::optional<std::int32_t> back = Convert(written, formats);
    Require(back.has_value(), "a written long time does not convert back", written);
    Require(*back == time.Milliseconds() / 1000 * 1000,
            "a written long time converts back to another second", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) return 0;
    RegionalFormats formats;
    formats.timeSeparator =
        (data[0] & 1) != 0 ? std::optional<char>(static_cast<char>(data[1])) : std::nullopt;
    formats.decimalSeparator =
        (data[0] & 2) != 0 ? std::optional<char>(static_cast<char>(data[2])) : std::nullopt;
    formats.longTimePicture = kPictures[((data[0] >> 2) & 7) % kPictures.size()];
    std::uint32_t milliseconds = 0;
    for (int i = 3; i >= 0; --i) milliseconds = milliseconds << 8 | data[5 + i];
    const TimeOfDay time =
        TimeOfDay::FromMilliseconds(milliseconds % TimeOfDay::kMillisecondsPerDay);

    std::string_view rest(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize);
    const auto take = [&rest](std::size_t length) {
        const std::string_view taken = rest.substr(0, length);
        rest.remove_prefix(taken.size());
        return std::string(taken);
    };
    formats.amDesignator = take(data[3] & 7);
    formats.pmDesignator = take(data[4] & 7);

    CheckConversion(rest, formats);
    CheckWriting(time, formats);
    return 0;
}

// Building the regional formats from raw locale items: defaults, limits and the long-time picture.
#include "kelvray/regional_formats.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "kelvray/time_text.h"
#include "time_of_day_printer.h"

namespace kelvray {
namespace {

// Items absent from the map fail to read, as a failed GetLocaleInfoA does.
using Items = std::map<LocaleItem, std::string>;

RegionalFormats Build(const Items& items) {
    return BuildRegionalFormats([&items](LocaleItem item) -> std::optional<std::string> {
        const auto found = items.find(item);
        if (found == items.end()) return std::nullopt;
        return found->second;
    });
}

const Items kUsItems = {
    {LocaleItem::TimeSeparator, ":"},      {LocaleItem::DecimalSeparator, "."},
    {LocaleItem::AmDesignator, "AM"},      {LocaleItem::PmDesignator, "PM"},
    {LocaleItem::HourLeadingZero, "0"},    {LocaleItem::TwentyFourHourClock, "0"},
    {LocaleItem::DesignatorPosition, "0"},
};

Items UsWith(LocaleItem item, std::string text) {
    Items items = kUsItems;
    items[item] = std::move(text);
    return items;
}

Items UsWithout(LocaleItem item) {
    Items items = kUsItems;
    items.erase(item);
    return items;
}

TEST(BuildRegionalFormats, TakesTheItemsAsRead) {
    const RegionalFormats formats = Build(kUsItems);
    EXPECT_EQ(formats.timeSeparator, ':');
    EXPECT_EQ(formats.decimalSeparator, '.');
    EXPECT_EQ(formats.amDesignator, "AM");
    EXPECT_EQ(formats.pmDesignator, "PM");
    EXPECT_EQ(formats.longTimePicture, "h:mm:ss AMPM");
    EXPECT_EQ(formats.caseInsensitiveEquals, &AsciiCaseInsensitiveEquals);
}

TEST(BuildRegionalFormats, AppliesTheDefaultsWhenNothingReads) {
    const RegionalFormats formats = Build({});
    EXPECT_EQ(formats.timeSeparator, ':');
    EXPECT_EQ(formats.decimalSeparator, '.');
    EXPECT_EQ(formats.amDesignator, "am");
    EXPECT_EQ(formats.pmDesignator, "pm");
    EXPECT_EQ(formats.longTimePicture, "h:mm:ss AMPM");
}

TEST(BuildRegionalFormats, ReadsCharacterItems) {
    const struct {
        const char* name;
        Items items;
        std::optional<char> timeSep;
        std::optional<char> decimalSep;
    } cases[] = {
        {"time separator .", UsWith(LocaleItem::TimeSeparator, "."), '.', '.'},
        {"time separator empty", UsWith(LocaleItem::TimeSeparator, ""), std::nullopt, '.'},
        {"time separator ::", UsWith(LocaleItem::TimeSeparator, "::"), ':', '.'},
        {"time separator -.", UsWith(LocaleItem::TimeSeparator, "-."), ':', '.'},
        {"time separator unread", UsWithout(LocaleItem::TimeSeparator), ':', '.'},
        {"decimal separator ,", UsWith(LocaleItem::DecimalSeparator, ","), ':', ','},
        {"decimal separator empty", UsWith(LocaleItem::DecimalSeparator, ""), ':', std::nullopt},
        {"decimal separator ,,", UsWith(LocaleItem::DecimalSeparator, ",,"), ':', '.'},
        {"decimal separator unread", UsWithout(LocaleItem::DecimalSeparator), ':', '.'},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const RegionalFormats formats = Build(row.items);
        EXPECT_EQ(formats.timeSeparator, row.timeSep);
        EXPECT_EQ(formats.decimalSeparator, row.decimalSep);
    }
}

TEST(BuildRegionalFormats, ReadsTextItems) {
    const std::string longest(255, 'x');
    const struct {
        const char* name;
        Items items;
        std::string am;
        std::string pm;
    } cases[] = {
        {"AM empty", UsWith(LocaleItem::AmDesignator, ""), "", "PM"},
        {"PM empty", UsWith(LocaleItem::PmDesignator, ""), "AM", ""},
        {"AM a.m.", UsWith(LocaleItem::AmDesignator, "a.m."), "a.m.", "PM"},
        {"AM unread", UsWithout(LocaleItem::AmDesignator), "am", "PM"},
        {"PM unread", UsWithout(LocaleItem::PmDesignator), "AM", "pm"},
        {"AM of 255 bytes", UsWith(LocaleItem::AmDesignator, longest), longest, "PM"},
        {"AM of 256 bytes", UsWith(LocaleItem::AmDesignator, longest + "x"), "am", "PM"},
        {"PM of 256 bytes", UsWith(LocaleItem::PmDesignator, longest + "x"), "AM", "pm"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const RegionalFormats formats = Build(row.items);
        EXPECT_EQ(formats.amDesignator, row.am);
        EXPECT_EQ(formats.pmDesignator, row.pm);
    }
}

// The three number items decide between the six shapes of the picture.
TEST(BuildRegionalFormats, BuildsTheLongTimePicture) {
    const struct {
        const char* leadingZero;  // nullptr: the read fails
        const char* clock;
        const char* position;
        const char* picture;
    } cases[] = {
        {"0", "0", "0", "h:mm:ss AMPM"},    {"1", "0", "0", "hh:mm:ss AMPM"},
        {"0", "0", "1", "AMPM h:mm:ss"},    {"1", "0", "1", "AMPM hh:mm:ss"},
        {"0", "1", "0", "h:mm:ss"},         {"1", "1", "0", "hh:mm:ss"},
        {"1", "1", "1", "hh:mm:ss"},        {"2", "7", "-1", "hh:mm:ss"},
        {"01", "00", "0", "hh:mm:ss AMPM"}, {nullptr, nullptr, nullptr, "h:mm:ss AMPM"},
        {"x", "one", "", "h:mm:ss AMPM"},   {"1x", "1 ", "1.0", "h:mm:ss AMPM"},
        {"-", "+", "1", "AMPM h:mm:ss"},    {"99999999999999999999", "1", "0", "h:mm:ss"},
    };
    for (const auto& row : cases) {
        Items items = kUsItems;
        const std::pair<LocaleItem, const char*> numbers[] = {
            {LocaleItem::HourLeadingZero, row.leadingZero},
            {LocaleItem::TwentyFourHourClock, row.clock},
            {LocaleItem::DesignatorPosition, row.position},
        };
        for (const auto& [item, text] : numbers) {
            if (text != nullptr) {
                items[item] = text;
            } else {
                items.erase(item);
            }
        }
        EXPECT_EQ(Build(items).longTimePicture, row.picture)
            << (row.leadingZero ? row.leadingZero : "(failed)") << " "
            << (row.clock ? row.clock : "(failed)") << " "
            << (row.position ? row.position : "(failed)");
    }
}

bool ExactEquals(std::string_view a, std::string_view b) {
    return a == b;
}

TEST(BuildRegionalFormats, KeepsThePlatformsMarkerComparison) {
    const RegionalFormats formats =
        BuildRegionalFormats([](LocaleItem) { return std::optional<std::string>(); }, ExactEquals);
    EXPECT_EQ(formats.caseInsensitiveEquals, &ExactEquals);
}

// A time separator that does not fit one character falls back to ':', so texts keep converting.
TEST(BuildRegionalFormats, TwoCharacterTimeSeparatorKeepsTheColon) {
    RegionalFormats formats = Build(UsWith(LocaleItem::TimeSeparator, "::"));
    EXPECT_EQ(ConvertTimeText("17:30", formats).Milliseconds(), 63'000'000);
}

// With no time separator only hours, optionally with milliseconds, convert, and the long-time
// text runs the digits together.
TEST(BuildRegionalFormats, EmptyTimeSeparatorIsNeitherWrittenNorRead) {
    Items items = UsWith(LocaleItem::TimeSeparator, "");
    items[LocaleItem::TwentyFourHourClock] = "1";
    items[LocaleItem::HourLeadingZero] = "1";
    const RegionalFormats formats = Build(items);
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(14, 5, 9, 0), formats), "140509");
    EXPECT_EQ(ConvertTimeText("17", formats), TimeOfDay::FromParts(17, 0, 0, 0));
    EXPECT_EQ(ConvertTimeText("17.250", formats), TimeOfDay::FromParts(17, 0, 0, 250));
    EXPECT_THROW(ConvertTimeText("17:30", formats), TimeTextError);
    EXPECT_THROW(ConvertTimeText("1730", formats), TimeTextError);
    EXPECT_THROW(ConvertTimeText("140509", formats), TimeTextError);
}

TEST(AsciiCaseInsensitiveEquals, FoldsAsciiLettersOnly) {
    const struct {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {"AM", "am", true},      {"a.m.", "A.M.", true}, {"pM", "Pm", true}, {"", "", true},
        {"AM", "AN", false},     {"AM", "AMX", false},   {"@", "`", false},  {"[", "{", false},
        {"\xC9", "\xE9", false},  // E acute in Latin-1: not an ASCII letter
    };
    for (const auto& row : cases) {
        EXPECT_EQ(AsciiCaseInsensitiveEquals(row.a, row.b), row.equal) << row.a << " " << row.b;
    }
}

}  // namespace
}  // namespace kelvray

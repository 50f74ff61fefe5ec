// Time-text conversion and long-time writing under regional formats, and the clock's time of day.
#include "kelvray/time_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "time_of_day_printer.h"

namespace kelvray {
namespace {

RegionalFormats UsFormats() {
    RegionalFormats formats;
    formats.timeSeparator = ':';
    formats.decimalSeparator = '.';
    formats.amDesignator = "AM";
    formats.pmDesignator = "PM";
    formats.longTimePicture = "h:mm:ss AMPM";
    return formats;
}

constexpr std::int32_t Ms(int hour, int minute, int second, int millisecond = 0) {
    return TimeOfDay::FromParts(hour, minute, second, millisecond).Milliseconds();
}

// A conversion row: the text and its milliseconds since midnight, or nothing when invalid.
struct ConversionCase {
    std::string text;
    std::optional<std::int32_t> milliseconds;
};

void ExpectConversions(const RegionalFormats& formats, const std::vector<ConversionCase>& cases) {
    for (const ConversionCase& row : cases) {
        SCOPED_TRACE("text '" + row.text + "'");
        if (row.milliseconds) {
            EXPECT_EQ(ConvertTimeText(row.text, formats).Milliseconds(), *row.milliseconds);
        } else {
            EXPECT_THROW(ConvertTimeText(row.text, formats), TimeTextError);
        }
    }
}

TEST(ConvertTimeText, ConvertsUnderUsFormats) {
    const std::nullopt_t invalid = std::nullopt;
    ExpectConversions(UsFormats(), {
                                       {"17:30", Ms(17, 30, 0)},
                                       {" 17:30 ", Ms(17, 30, 0)},
                                       {"17 : 30", Ms(17, 30, 0)},
                                       {"0000017:30", Ms(17, 30, 0)},
                                       {"17", Ms(17, 0, 0)},
                                       {"7:05:09", Ms(7, 5, 9)},
                                       {"23:59:59.999", Ms(23, 59, 59, 999)},
                                       {"17:30:00.5", Ms(17, 30, 0, 5)},
                                       {"17:30.250", Ms(17, 30, 0, 250)},
                                       {"17.30", Ms(17, 0, 0, 30)},
                                       {"5:30 PM", Ms(17, 30, 0)},
                                       {"5:30pm", Ms(17, 30, 0)},
                                       {"PM 5:30", Ms(17, 30, 0)},
                                       {"pm5:30", Ms(17, 30, 0)},
                                       {" pm 5:30 ", Ms(17, 30, 0)},
                                       {"  5 PM", Ms(17, 0, 0)},
                                       {"12:15 AM", Ms(0, 15, 0)},
                                       {"12 PM", Ms(12, 0, 0)},
                                       {"00:03:00", Ms(0, 3, 0)},
                                       {"0:00", 0},
                                       {"", invalid},
                                       {"   ", invalid},
                                       {"17:", invalid},
                                       {"17:30:", invalid},
                                       {"17::00", invalid},
                                       {":30", invalid},
                                       {"24:00", invalid},
                                       {"23:60", invalid},
                                       {"23:59:60", invalid},
                                       {"17:30:00.1000", invalid},
                                       {"0:30 AM", invalid},
                                       {"13:00 PM", invalid},
                                       {"AM 5:30 PM", invalid},
                                       {"17h30", invalid},
                                       {"17:30 x", invalid},
                                       {"17:30\t", invalid},
                                       {"\t17:30", invalid},
                                       {"-1:00", invalid},
                                       {"+5", invalid},
                                       {"17:30:00.", invalid},
                                       {"5:30 P", invalid},
                                   });
}

// Reading stops at the digit that reaches 1000, so no long run of digits can wrap into range.
TEST(ConvertTimeText, NumbersThatReachOneThousandAreInvalidAnywhere) {
    const std::nullopt_t invalid = std::nullopt;
    ExpectConversions(UsFormats(), {
                                       {"17:30:00.999", Ms(17, 30, 0, 999)},
                                       {"17:30:00.0000999", Ms(17, 30, 0, 999)},
                                       {"1000", invalid},
                                       {"0001000", invalid},
                                       {"17:1000", invalid},
                                       {"17:30:1000", invalid},
                                       {"4294967313", invalid},  // 2^32 + 17
                                       {"17:4294967326", invalid},
                                       {"18446744073709551633:00", invalid},  // 2^64 + 17
                                       {"99999999999999999999999999", invalid},
                                   });
}

TEST(ConvertTimeText, FollowsOtherSeparators) {
    RegionalFormats dot = UsFormats();
    dot.timeSeparator = '.';
    const std::nullopt_t invalid = std::nullopt;
    ExpectConversions(dot, {
                               {"17.30", Ms(17, 30, 0)},
                               {"17.30.15", Ms(17, 30, 15)},
                               {"17:30", invalid},
                               {"00:03:00", invalid},
                           });

    RegionalFormats dotAndComma = dot;
    dotAndComma.decimalSeparator = ',';
    ExpectConversions(dotAndComma, {
                                       {"17.30.00,5", Ms(17, 30, 0, 5)},
                                       {"17,250", Ms(17, 0, 0, 250)},
                                       {"17.30.00.5", invalid},
                                   });
}

TEST(ConvertTimeText, FollowsTheDesignators) {
    RegionalFormats emptyAm = UsFormats();
    emptyAm.amDesignator = "";
    ExpectConversions(emptyAm, {
                                   {"5:30 AM", Ms(5, 30, 0)},
                                   {"5:30 am", Ms(5, 30, 0)},
                                   {"5:30 PM", Ms(17, 30, 0)},
                               });

    RegionalFormats dotted = UsFormats();
    dotted.amDesignator = "a.m.";
    dotted.pmDesignator = "p.m.";
    ExpectConversions(dotted, {
                                  {"5:30 a.m.", Ms(5, 30, 0)},
                                  {"5:30 A.M.", Ms(5, 30, 0)},
                                  {"5:30 AM", Ms(5, 30, 0)},
                                  {"p.m. 5:30", Ms(17, 30, 0)},
                                  {"5:30 PM", Ms(17, 30, 0)},
                                  {"5:30 a.m", std::nullopt},
                              });
}

// The platform's comparison decides which markers match, not a built-in one.
TEST(ConvertTimeText, ComparesMarkersWithTheGivenComparison) {
    RegionalFormats formats = UsFormats();
    formats.caseInsensitiveEquals = [](std::string_view a, std::string_view b) { return a == b; };
    EXPECT_EQ(ConvertTimeText("5:30 PM", formats).Milliseconds(), Ms(17, 30, 0));
    EXPECT_THROW(ConvertTimeText("5:30 pm", formats), TimeTextError);
}

TEST(ConvertTimeText, MessageKeepsTheTextExactly) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {" 17:3x ", "' 17:3x ' is not a valid time"},
        {"", "'' is not a valid time"},
        {"17:30\t", "'17:30\t' is not a valid time"},
    };
    for (const auto& row : cases) {
        try {
            ConvertTimeText(row.text, UsFormats());
            ADD_FAILURE() << "no failure for '" << row.text << "'";
        } catch (const TimeTextError& error) {
            EXPECT_EQ(error.what(), row.message);
        }
    }

    RegionalFormats dot = UsFormats();
    dot.timeSeparator = '.';
    try {
        ConvertTimeText("00:03:00", dot);
        ADD_FAILURE() << "00:03:00 converted with the time separator '.'";
    } catch (const TimeTextError& error) {
        EXPECT_STREQ(error.what(), "'00:03:00' is not a valid time");
    }
}

const char* const kPictures[] = {"h:mm:ss",       "hh:mm:ss",     "h:mm:ss AMPM",
                                 "hh:mm:ss AMPM", "AMPM h:mm:ss", "AMPM hh:mm:ss"};

TEST(LongTimeText, WritesEachPicture) {
    const struct {
        const char* picture;
        const char* texts[4];  // 09:05:00.000, 00:30:00.000, 12:00:00.000, 23:59:59.999
    } cases[] = {
        {"hh:mm:ss", {"09:05:00", "00:30:00", "12:00:00", "23:59:59"}},
        {"h:mm:ss", {"9:05:00", "0:30:00", "12:00:00", "23:59:59"}},
        {"h:mm:ss AMPM", {"9:05:00 AM", "12:30:00 AM", "12:00:00 PM", "11:59:59 PM"}},
        {"hh:mm:ss AMPM", {"09:05:00 AM", "12:30:00 AM", "12:00:00 PM", "11:59:59 PM"}},
        {"AMPM h:mm:ss", {"AM 9:05:00", "AM 12:30:00", "PM 12:00:00", "PM 11:59:59"}},
        {"AMPM hh:mm:ss", {"AM 09:05:00", "AM 12:30:00", "PM 12:00:00", "PM 11:59:59"}},
    };
    const TimeOfDay times[] = {TimeOfDay::FromParts(9, 5, 0, 0), TimeOfDay::FromParts(0, 30, 0, 0),
                               TimeOfDay::FromParts(12, 0, 0, 0),
                               TimeOfDay::FromParts(23, 59, 59, 999)};
    for (const auto& row : cases) {
        RegionalFormats formats = UsFormats();
        formats.longTimePicture = row.picture;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(LongTimeText(times[i], formats), row.texts[i])
                << row.picture << " at " << ::testing::PrintToString(times[i]);
        }
    }
}

TEST(LongTimeText, WritesTheRegionalItemsAsTheyAre) {
    RegionalFormats formats = UsFormats();
    formats.longTimePicture = "h:mm:ss AMPM";
    formats.pmDesignator = "";
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(23, 59, 59, 0), formats), "11:59:59 ");
    formats.longTimePicture = "AMPM h:mm:ss";
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(23, 59, 59, 0), formats), " 11:59:59");

    formats = UsFormats();
    formats.longTimePicture = "hh:mm:ss";
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(14, 5, 9, 999), formats), "14:05:09");
    formats.timeSeparator = '.';
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(14, 5, 9, 0), formats), "14.05.09");
    formats.timeSeparator = std::nullopt;
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(14, 5, 9, 0), formats), "140509");

    formats = UsFormats();
    formats.amDesignator = "a.m.";
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(0, 0, 0, 0), formats), "12:00:00 a.m.");
}

// Every second of the day written under a picture reads back as the same second.
TEST(LongTimeText, RoundTripsEverySecondOfTheDay) {
    struct Designators {
        const char* am;
        const char* pm;
    };
    const Designators withDesignators[] = {{"AM", "PM"}, {"a.m.", "p.m."}};
    for (const char* picture : kPictures) {
        const bool twelveHour = std::string(picture).find("AMPM") != std::string::npos;
        std::vector<Designators> sets(std::begin(withDesignators), std::end(withDesignators));
        // Without designators a 12-hour text cannot tell morning from afternoon, so only the
        // 24-hour pictures are read back with none.
        if (!twelveHour) sets.push_back({"", ""});
        for (const Designators& designators : sets) {
            RegionalFormats formats = UsFormats();
            formats.longTimePicture = picture;
            formats.amDesignator = designators.am;
            formats.pmDesignator = designators.pm;
            int failures = 0;
            for (int second = 0; second < 86'400 && failures < 5; ++second) {
                const TimeOfDay time = TimeOfDay::FromMilliseconds(second * 1000LL);
                const std::string text = LongTimeText(time, formats);
                try {
                    if (ConvertTimeText(text, formats) != time) {
                        ADD_FAILURE() << picture << ": '" << text << "' read back differently";
                        ++failures;
                    }
                } catch (const TimeTextError& error) {
                    ADD_FAILURE() << picture << ": " << error.what();
                    ++failures;
                }
            }
        }
    }
}

TEST(CurrentTimeOfDay, StaysWithinTheDay) {
    LocalDateTime lastMillisecond{2024, 3, 5, 23, 59, 59, 999};
    EXPECT_EQ(CurrentTimeOfDay(lastMillisecond).Milliseconds(), 86'399'999);

    LocalDateTime midnight{2024, 3, 6, 0, 0, 0, 0};
    EXPECT_EQ(CurrentTimeOfDay(midnight).Milliseconds(), 0);
}

TEST(CurrentTimeOfDay, MatchesTheConvertedText) {
    const TimeOfDay converted = ConvertTimeText("17:30", UsFormats());
    const TimeOfDay atTheMinute = CurrentTimeOfDay({2024, 3, 5, 17, 30, 0, 0});
    const TimeOfDay oneMillisecondLater = CurrentTimeOfDay({2024, 3, 5, 17, 30, 0, 1});
    EXPECT_EQ(converted, atTheMinute);
    EXPECT_LT(converted, oneMillisecondLater);
    EXPECT_EQ(converted.Milliseconds(), 63'000'000);
}

}  // namespace
}  // namespace kelvray

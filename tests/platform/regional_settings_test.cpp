// The regional settings and the clock as Windows gives them, under Wine's default en-US locale.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>

#include "kelvray/platform/clock.h"
#include "kelvray/platform/regional_settings.h"
#include "kelvray/time_text.h"

namespace kelvray {
namespace {

TEST(LoadRegionalFormats, ReadsTheUsDefaults) {
    const RegionalFormats formats = LoadRegionalFormats();
    EXPECT_EQ(formats.timeSeparator, ':');
    EXPECT_EQ(formats.decimalSeparator, '.');
    EXPECT_EQ(formats.amDesignator, "AM");
    EXPECT_EQ(formats.pmDesignator, "PM");
    EXPECT_EQ(formats.longTimePicture, "h:mm:ss AMPM");
    EXPECT_EQ(ConvertTimeText("5:30 pm", formats), TimeOfDay::FromParts(17, 30, 0, 0));
    EXPECT_EQ(LongTimeText(TimeOfDay::FromParts(17, 30, 0, 0), formats), "5:30:00 PM");
}

// The marker comparison is Windows' own: it must ignore case and tell different texts apart.
TEST(LoadRegionalFormats, ComparesMarkersUnderTheUserLocale) {
    const CaseInsensitiveEquals equals = LoadRegionalFormats().caseInsensitiveEquals;
    EXPECT_TRUE(equals("pm", "PM"));
    EXPECT_TRUE(equals("a.m.", "A.M."));
    EXPECT_FALSE(equals("AM", "PM"));
}

TEST(ResetThreadLocaleToUserDefault, UndoesAThreadLocaleChange) {
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    ASSERT_TRUE(SetThreadLocale(german));
    ASSERT_EQ(GetThreadLocale(), german);
    ResetThreadLocaleToUserDefault();
    EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
}

// Fields put in the wrong place (the weekday for the day, say) would not match the C runtime's
// own local time, read between two clock readings.
TEST(ReadLocalClock, AgreesWithTheRuntimesLocalTime) {
    LocalDateTime before;
    LocalDateTime after;
    std::time_t runtimeNow = 0;
    // Midnight passes at most once: of two tries, one has both readings on the same day.
    for (int attempt = 0; attempt < 2; ++attempt) {
        before = ReadLocalClock();
        runtimeNow = std::time(nullptr);
        after = ReadLocalClock();
        if (before.day == after.day) break;
    }
    ASSERT_EQ(before.day, after.day);
    std::tm local{};
    ASSERT_EQ(localtime_s(&local, &runtimeNow), 0);
    EXPECT_EQ(after.year, local.tm_year + 1900);
    EXPECT_EQ(after.month, local.tm_mon + 1);
    EXPECT_EQ(after.day, local.tm_mday);
    const int runtimeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    EXPECT_GE(runtimeSeconds, CurrentTimeOfDay(before).Milliseconds() / 1000 - 1);
    EXPECT_LE(runtimeSeconds, CurrentTimeOfDay(after).Milliseconds() / 1000 + 1);
}

}  // namespace
}  // namespace kelvray

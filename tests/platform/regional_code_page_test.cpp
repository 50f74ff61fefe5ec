// The regional items in the system's ANSI code page, where the field texts are: designators of
// a language whose code page is not the system's, and 12-hour times in whatever locale the tests
// run in (ctest runs them once more under Traditional Chinese, code page 950).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kelvray/platform/regional_settings.h"
#include "kelvray/time_text.h"

namespace kelvray {
namespace {

// What an item is once converted into the system's ANSI code page.
std::string ItemInAnsiCodePage(LCID locale, LCTYPE item) {
    wchar_t wide[256] = {};
    const int length = GetLocaleInfoW(locale, item, wide, 256);
    if (length <= 1) return {};
    char narrow[512] = {};
    const int written =
        WideCharToMultiByte(CP_ACP, 0, wide, length - 1, narrow, sizeof narrow, nullptr, nullptr);
    return std::string(narrow, static_cast<std::size_t>(written));
}

bool HasNonAsciiByte(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// Regional formats of a language other than the system's: Greek and Traditional Chinese have
// designators of their own letters, in code pages 1253 and 950. Read in their own code pages
// they would match no field text.
TEST(RegionalItemsInTheAnsiCodePage, DesignatorsOfAnotherLanguageAreConvertedToIt) {
    const LCID locales[] = {
        MAKELCID(MAKELANGID(LANG_GREEK, SUBLANG_GREEK_GREECE), SORT_DEFAULT),
        MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), SORT_DEFAULT),
    };
    for (const LCID locale : locales) {
        SCOPED_TRACE(testing::Message() << "locale " << std::hex << locale);
        ASSERT_TRUE(SetThreadLocale(locale));
        const RegionalFormats formats = LoadRegionalFormats();
        ResetThreadLocaleToUserDefault();
        EXPECT_EQ(formats.amDesignator, ItemInAnsiCodePage(locale, LOCALE_S1159));
        EXPECT_EQ(formats.pmDesignator, ItemInAnsiCodePage(locale, LOCALE_S2359));
    }
}

// Under the locale the tests run in: each written long time converts back to the same time, and
// the designator (before or after the time, as the locale places it) is recognised.
TEST(RegionalItemsInTheAnsiCodePage, LongTimeTextsRoundTripInTheUsersLocale) {
    const RegionalFormats formats = LoadRegionalFormats();
    // Set by the ctest run under a non-Latin locale: that run must see that locale, or it
    // proves nothing.
    if (const char* expected = std::getenv("KELVRAY_EXPECT_ACP")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
        ASSERT_NE(formats.longTimePicture.find("AMPM"), std::string::npos) << "not a 12-hour clock";
        EXPECT_TRUE(HasNonAsciiByte(formats.amDesignator)) << formats.amDesignator;
        EXPECT_TRUE(HasNonAsciiByte(formats.pmDesignator)) << formats.pmDesignator;
    }
    const TimeOfDay times[] = {
        TimeOfDay::FromParts(0, 0, 0, 0),    TimeOfDay::FromParts(0, 30, 5, 0),
        TimeOfDay::FromParts(9, 5, 7, 0),    TimeOfDay::FromParts(11, 59, 59, 0),
        TimeOfDay::FromParts(12, 0, 0, 0),   TimeOfDay::FromParts(13, 45, 59, 0),
        TimeOfDay::FromParts(23, 59, 59, 0),
    };
    for (const TimeOfDay time : times) {
        const std::string text = LongTimeText(time, formats);
        EXPECT_EQ(ConvertTimeText(text, formats), time) << text;
    }
    if (!formats.pmDesignator.empty()) {
        const std::string sep(1, formats.timeSeparator.value_or(':'));
        EXPECT_EQ(ConvertTimeText(formats.pmDesignator + " 5" + sep + "30", formats),
                  TimeOfDay::FromParts(17, 30, 0, 0));
        EXPECT_EQ(ConvertTimeText("5" + sep + "30 " + formats.pmDesignator, formats),
                  TimeOfDay::FromParts(17, 30, 0, 0));
    }
}

}  // namespace
}  // namespace kelvray

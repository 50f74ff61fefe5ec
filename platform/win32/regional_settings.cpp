// The user's regional items read from Windows for the GUI thread's locale, and marker comparison
// under the user's locale.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include "kelvray/platform/regional_settings.h"

namespace kelvray {
namespace {

// Room for one character or for 255, each with its NUL: an item that does not fit fails the
// call, and the builder then applies the item's default.
constexpr int kCharacterItemBuffer = 2;
constexpr int kTextItemBuffer = 256;

struct ItemQuery {
    LocaleItem item;
    LCTYPE type;
    int bufferSize;
};

constexpr ItemQuery kItemQueries[] = {
    {LocaleItem::TimeSeparator, LOCALE_STIME, kCharacterItemBuffer},
    {LocaleItem::DecimalSeparator, LOCALE_SDECIMAL, kCharacterItemBuffer},
    {LocaleItem::AmDesignator, LOCALE_S1159, kTextItemBuffer},
    {LocaleItem::PmDesignator, LOCALE_S2359, kTextItemBuffer},
    {LocaleItem::HourLeadingZero, LOCALE_ITLZERO, kTextItemBuffer},
    {LocaleItem::TwentyFourHourClock, LOCALE_ITIME, kTextItemBuffer},
    {LocaleItem::DesignatorPosition, LOCALE_ITIMEMARKPOSN, kTextItemBuffer},
};

std::optional<std::string> ReadLocaleItem(LCID locale, LocaleItem item) {
    const auto* const query = std::find_if(std::begin(kItemQueries), std::end(kItemQueries),
                                           [item](const ItemQuery& q) { return q.item == item; });
    if (query == std::end(kItemQueries)) return std::nullopt;
    char buffer[kTextItemBuffer] = {};
    // Every item in the system's ANSI code page, the code page of the field texts that the
    // designators and separators are compared with and of the status line they are written to.
    // Without the flag Windows converts with the code page of the regional format's language,
    // so Korean formats on an English system give designators in code page 949 among texts in
    // 1252, and no 12-hour time converts. (The number items are digits either way.)
    // The count includes the terminating NUL; 0 means the call failed.
    const int written =
        GetLocaleInfoA(locale, query->type | LOCALE_USE_CP_ACP, buffer, query->bufferSize);
    if (written <= 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(written - 1));
}

bool UserLocaleCaseInsensitiveEquals(std::string_view a, std::string_view b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace

RegionalFormats LoadRegionalFormats() {
    const LCID locale = GetThreadLocale();
    return BuildRegionalFormats([locale](LocaleItem item) { return ReadLocaleItem(locale, item); },
                                UserLocaleCaseInsensitiveEquals);
}

void ResetThreadLocaleToUserDefault() {
    SetThreadLocale(LOCALE_USER_DEFAULT);
}

}  // namespace kelvray

// The user's regional settings as the program reads them.
#pragma once

#include "kelvray/regional_formats.h"

namespace kelvray {

// Reads every item with GetLocaleInfoA for the GUI thread's locale (GetThreadLocale), in the
// system's ANSI code page (LOCALE_USE_CP_ACP), with room for one character and its NUL for a
// character item and 255 and its NUL for a text item, and builds the record. Markers are
// compared with CompareStringA under the user's locale.
RegionalFormats LoadRegionalFormats();

// Sets the calling thread's locale back to the user's default, before each refresh.
void ResetThreadLocaleToUserDefault();

}  // namespace kelvray

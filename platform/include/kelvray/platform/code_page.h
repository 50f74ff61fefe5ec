// UTF-8 text into the system's ANSI code page, for a settings file saved as UTF-8.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kelvray {

// `utf8` in code page `codePage`; nothing when it is not well-formed UTF-8 or a character of it
// has no place in the code page (no best-fit look-alike, no default character). With the UTF-8
// code page itself (Windows' "use Unicode UTF-8 for worldwide language support") the text is
// already in it and comes back unchanged.
std::optional<std::string> Utf8ToCodePage(const std::string& utf8, UINT codePage);

// The same into the system's ANSI code page (GetACP), the one every "A" call of the program uses.
std::optional<std::string> Utf8ToAnsiCodePage(const std::string& utf8);

}  // namespace kelvray

// Whether a run of bytes is well-formed UTF-8, as the settings reader tells UTF-8 text from text
// in the system's code page.
#pragma once

#include <string_view>

namespace kelvray {

// True for well-formed UTF-8 only: no stray continuation byte, no sequence cut short, no overlong
// form, no surrogate half, nothing above U+10FFFF. These are the sequences that Windows' strict
// conversion (MB_ERR_INVALID_CHARS) refuses, so what passes here converts there.
bool IsValidUtf8(std::string_view bytes);

}  // namespace kelvray

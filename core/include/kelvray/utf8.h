// Whether a run of bytes is well-formed UTF-8, as the settings reader tells UTF-8 text from text
// in the system's code page; and a character written in UTF-8, as it reads UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// True for well-formed UTF-8 only: no stray continuation byte, no sequence cut short, no overlong
// form, no surrogate half, nothing above U+10FFFF. These are the sequences that Windows' strict
// conversion (MB_ERR_INVALID_CHARS) refuses, so what passes here converts there.
bool IsValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of a Unicode scalar value: up to U+10FFFF, no surrogate half.
void AppendUtf8(std::string& text, char32_t character);

}  // namespace kelvray

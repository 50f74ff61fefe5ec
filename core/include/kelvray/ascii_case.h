// The letter case of ASCII letters alone, whatever the user's locale: for the keywords of the
// fields, the time pictures' designators and drive letters, where only A to Z are meant.
#pragma once

namespace kelvray {

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace kelvray

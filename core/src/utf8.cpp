// Well-formed UTF-8 by the table of valid byte sequences (Unicode, chapter 3, table 3-7), and
// a character's UTF-8 form by the same table.
#include "kelvray/utf8.h"

#include <cstddef>

namespace kelvray {

bool IsValidUtf8(std::string_view bytes) {
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The second byte's range narrows after E0, ED, F0 and F4: that excludes overlong
        // forms, surrogate halves and code points above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t character) {
    // Each continuation byte carries six bits under 10xxxxxx; the lead byte's high bits give
    // the sequence's length.
    const auto continuation = [](char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += continuation(character);
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += continuation(character >> 6);
        text += continuation(character);
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += continuation(character >> 12);
        text += continuation(character >> 6);
        text += continuation(character);
    }
}

}  // namespace kelvray

// Whole numbers written as decimal text with leading zeros, and as hexadecimal.
#include "kelvray/number_text.h"

namespace kelvray {

void AppendZeroPadded(std::string& out, int value, std::size_t minimumDigits) {
    const std::string digits = std::to_string(value);
    if (digits.size() < minimumDigits) out.append(minimumDigits - digits.size(), '0');
    out += digits;
}

std::string Hexadecimal(std::uint64_t value, std::size_t digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(digits, '0');
    for (std::size_t i = digits; i > 0; --i, value >>= 4) text[i - 1] = kDigits[value & 0xF];
    return text;
}

}  // namespace kelvray

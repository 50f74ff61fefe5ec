// Whole numbers written as decimal text with leading zeros.
#include "kelvray/number_text.h"

namespace kelvray {

void AppendZeroPadded(std::string& out, int value, std::size_t minimumDigits) {
    const std::string digits = std::to_string(value);
    if (digits.size() < minimumDigits) out.append(minimumDigits - digits.size(), '0');
    out += digits;
}

}  // namespace kelvray

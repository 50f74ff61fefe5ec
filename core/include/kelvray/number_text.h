// Whole numbers written as decimal text, by hand: std::snprintf would link the C library's
// whole formatter, floating point included, into the program for a few digits.
#pragma once

#include <cstddef>
#include <string>

namespace kelvray {

// Appends value (not negative) in decimal, with leading zeros up to minimumDigits.
void AppendZeroPadded(std::string& out, int value, std::size_t minimumDigits);

}  // namespace kelvray

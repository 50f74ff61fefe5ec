// Whole numbers written as text, by hand: std::snprintf would link the C library's whole
// formatter, floating point included, into the program for a few digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvray {

// Appends value (not negative) in decimal, with leading zeros up to minimumDigits.
void AppendZeroPadded(std::string& out, int value, std::size_t minimumDigits);

// The last `digits` hexadecimal digits of value, in capitals, with leading zeros.
std::string Hexadecimal(std::uint64_t value, std::size_t digits);

}  // namespace kelvray

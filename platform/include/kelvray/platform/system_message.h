// The system's own text for an error code, as Windows words it in the user's language.
#pragma once

#include <cstdint>
#include <string>

namespace kelvray {

// FormatMessageA's text for the code; "System error <code>" where Windows has none.
std::string SystemErrorMessage(std::uint32_t code);

}  // namespace kelvray

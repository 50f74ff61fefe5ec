// The text that the failure report shows for a failure's message.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// The message with a period appended when it is not empty and its last character's code is
// above that of the period (46): "File not found" becomes "File not found.", "Done!" stays.
std::string FailureReportText(std::string_view message);

}  // namespace kelvray

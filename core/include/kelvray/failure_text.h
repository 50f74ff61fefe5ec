// The text that the failure report shows for a failure's message, and a system message made fit
// to close a sentence.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// The message with a period appended when it is not empty and its last character's code is
// above that of the period (46): "File not found" becomes "File not found.", "Done!" stays.
std::string FailureReportText(std::string_view message);

// `message` without the line ends, spaces and tabs at its end, which Windows' messages end with
// ("Access is denied.\r\n"); those inside it stay.
std::string_view WithoutTrailingBlanks(std::string_view message);

}  // namespace kelvray

// What the program says of a power-off that Windows refused: the report's text and the word that
// the notification icon's tip adds.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// The report of a refused power-off, with the system's message for the error (its trailing line
// end and blanks dropped).
std::string PowerOffRefusedText(std::string_view systemMessage);

// What the icon's tip shows after the title once a scheduled power-off was refused today: the
// refusal first, then the status line's text if it holds one. Short, so that the tip's 63 bytes
// keep all of it.
std::string PowerOffRefusedTipStatus(std::string_view status);

}  // namespace kelvray

// 7-Zip's password switch in a command line that the program writes down: the source and the
// destination fields reach 7-Zip as the user wrote them, so they may carry -p and a password.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// The command line with every password switch shown as "-p***": each word that 7-Zip reads as
// that switch (a word is split as 7-Zip splits its command line: at blanks and tabs outside
// quotation marks, the marks not counted; its switch is "-p" or "-P" at the word's start),
// quotation marks and all. Everything else stays as written, blanks included.
std::string MaskPasswordSwitches(std::string_view commandLine);

}  // namespace kelvray

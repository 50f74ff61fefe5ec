// 7-Zip's password switch masked word by word, each word split as 7-Zip splits its command line.
#include "kelvray/password_switch.h"

#include "kelvray/command_words.h"

namespace kelvray {

std::string MaskPasswordSwitches(std::string_view commandLine) {
    std::string masked;
    masked.reserve(commandLine.size());
    std::size_t at = 0;
    for (const CommandWord& word : CommandWords(commandLine)) {
        // The blanks before the word stay as written.
        masked.append(commandLine.substr(at, word.begin - at));
        at = word.end;
        // 7-Zip's switches are read without regard to case, and no other one begins with p; the
        // quotation marks do not count, so that "-psecret" and -p"my secret" are both the switch.
        const std::string_view text = word.text;
        const std::string_view opening = text.substr(0, 2);
        if (opening == "-p" || opening == "-P") {
            masked.append("-p***");
        } else {
            masked.append(commandLine.substr(word.begin, word.end - word.begin));
        }
    }
    return masked.append(commandLine.substr(at));
}

}  // namespace kelvray

// 7-Zip's password switch masked word by word, each word split as 7-Zip splits its command line.
#include "kelvray/password_switch.h"

namespace kelvray {
namespace {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string MaskPasswordSwitches(std::string_view commandLine) {
    std::string masked;
    masked.reserve(commandLine.size());
    std::size_t at = 0;
    while (at < commandLine.size()) {
        if (IsBlank(commandLine[at])) {
            masked.push_back(commandLine[at++]);
            continue;
        }
        // One word: up to the next blank outside quotation marks, which toggle and are dropped
        // by 7-Zip, so that "-psecret" and -p"my secret" are both the switch.
        const std::size_t start = at;
        bool quoted = false;
        std::string opening;  // the word's first two characters as 7-Zip reads them
        for (; at < commandLine.size() && (quoted || !IsBlank(commandLine[at])); ++at) {
            if (commandLine[at] == '"') {
                quoted = !quoted;
            } else if (opening.size() < 2) {
                opening.push_back(commandLine[at]);
            }
        }
        // 7-Zip's switches are read without regard to case, and no other one begins with p.
        if (opening == "-p" || opening == "-P") {
            masked.append("-p***");
        } else {
            masked.append(commandLine.substr(start, at - start));
        }
    }
    return masked;
}

}  // namespace kelvray

// The failure report's text: a message that ends in a letter or digit is closed with a period; and
// the trim of a system message's end.
#include "kelvray/failure_text.h"

namespace kelvray {

std::string FailureReportText(std::string_view message) {
    std::string text(message);
    // Every code above the period's own (46) gets one, bytes of 0x80 and above included, so
    // the last character is compared as an unsigned byte whatever the signedness of char.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
    return text;
}

std::string_view WithoutTrailingBlanks(std::string_view message) {
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                                message.back() == ' ' || message.back() == '\t'))
        message.remove_suffix(1);
    return message;
}

}  // namespace kelvray

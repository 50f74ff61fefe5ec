// The texts of a refused power-off.
#include "kelvray/power_off_text.h"

#include "kelvray/failure_text.h"

namespace kelvray {

std::string PowerOffRefusedText(std::string_view systemMessage) {
    systemMessage = WithoutTrailingBlanks(systemMessage);
    std::string text = "The computer could not be powered off";
    if (!systemMessage.empty()) text.append(": ").append(systemMessage);
    return text;
}

std::string PowerOffRefusedTipStatus(std::string_view status) {
    std::string text = "Not powered off";
    if (!status.empty()) text.append("; ").append(status);
    return text;
}

}  // namespace kelvray

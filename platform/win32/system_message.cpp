// The system's text for an error code, from FormatMessageA.
#include <windows.h>

#include "kelvray/platform/system_message.h"

namespace kelvray {

std::string SystemErrorMessage(std::uint32_t code) {
    char buffer[512];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, buffer, sizeof buffer, nullptr);
    if (length == 0) return "System error " + std::to_string(code);
    return {buffer, length};
}

}  // namespace kelvray

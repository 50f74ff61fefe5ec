// The drive letter and the root of a destination's drive or share.
#include "kelvray/destination_root.h"

#include "kelvray/ascii_case.h"

namespace kelvray {

std::optional<char> DestinationDriveLetter(std::string_view destination) {
    if (destination.size() < 2 || destination[1] != ':') return std::nullopt;
    const char letter = AsciiUpper(destination[0]);
    if (letter >= 'A' && letter <= 'Z') return letter;
    return std::nullopt;
}

std::optional<std::string> DestinationRoot(std::string_view destination) {
    if (const std::optional<char> drive = DestinationDriveLetter(destination))
        return std::string{*drive, ':', '\\'};
    // A share's root is its server and its name: "\\\\server\\share\\". The "\\\\?\\" and "\\\\.\\"
    // forms name devices, not shares.
    if (destination.substr(0, 2) != "\\\\") return std::nullopt;
    const std::size_t serverEnd = destination.find('\\', 2);
    if (serverEnd == std::string_view::npos || serverEnd == 2) return std::nullopt;
    const std::string_view server = destination.substr(2, serverEnd - 2);
    if (server == "?" || server == ".") return std::nullopt;
    const std::size_t shareEnd = destination.find('\\', serverEnd + 1);
    const std::string_view share = destination.substr(
        serverEnd + 1, shareEnd == std::string_view::npos ? shareEnd : shareEnd - serverEnd - 1);
    if (share.empty()) return std::nullopt;
    return std::string("\\\\").append(server).append(1, '\\').append(share).append(1, '\\');
}

}  // namespace kelvray

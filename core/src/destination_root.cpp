// The drive letter and the root of a destination's drive or share, the folders down to it, the
// files that 7-Zip writes for it, and the series of daily archives it belongs to.
#include "kelvray/destination_root.h"

#include <algorithm>

#include "kelvray/ascii_case.h"

namespace kelvray {
namespace {

constexpr std::size_t kStampDigits = 8;

// Windows and 7-Zip take either slash between the names of a path.
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsStamp(std::string_view text) {
    return text.size() == kStampDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

// The last name of a path: what follows its last slash, or the colon of a drive letter.
std::string_view LastNameOf(std::string_view path) {
    std::size_t start = 0;
    if (DestinationDriveLetter(path)) start = 2;
    for (std::size_t i = start; i < path.size(); ++i) {
        if (IsSeparator(path[i])) start = i + 1;
    }
    return path.substr(start);
}

// A destination read against its root: the root, the names of the folders between the root and
// the destination's last name, and that name.
struct RootedDestination {
    std::string root;
    std::vector<std::string_view> folderNames;
    std::string_view lastName;
    bool ownFolderKnown = false;  // not a path relative to a drive's current folder ("D:work")
};

std::optional<RootedDestination> RootedDestinationOf(std::string_view destination) {
    std::optional<std::string> root = DestinationRoot(destination);
    if (!root) return std::nullopt;
    RootedDestination rooted;
    std::string_view rest;
    if (DestinationDriveLetter(destination)) {
        rest = destination.substr(2);
        rooted.ownFolderKnown = !rest.empty() && IsSeparator(rest.front());
    } else {
        // A share's root is the destination's own "\\server\share" and a backslash.
        rest = destination.substr(std::min(destination.size(), root->size() - 1));
        rooted.ownFolderKnown = true;
    }
    rooted.root = std::move(*root);
    if (!rooted.ownFolderKnown) return rooted;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!IsSeparator(rest[i])) continue;
        // Two slashes in a row name no folder between them.
        if (i > begin) rooted.folderNames.push_back(rest.substr(begin, i - begin));
        begin = i + 1;
    }
    rooted.lastName = rest.substr(begin);
    return rooted;
}

}  // namespace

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

std::vector<std::string> DestinationFolders(std::string_view destination) {
    const std::optional<RootedDestination> rooted = RootedDestinationOf(destination);
    if (!rooted) return {};
    std::vector<std::string> folders;
    std::string folder = rooted->root;
    folders.push_back(folder);
    for (const std::string_view name : rooted->folderNames) {
        folder.append(name).append(1, '\\');
        folders.push_back(folder);
    }
    std::reverse(folders.begin(), folders.end());
    return folders;
}

std::vector<std::string> ArchivePaths(std::string_view destination) {
    if (destination.empty()) return {};
    std::vector<std::string> paths;
    // 7-Zip's default name mode (-sas) adds the extension only to a name that has none.
    if (LastNameOf(destination).find('.') == std::string_view::npos)
        paths.push_back(std::string(destination) + ".zip");
    paths.emplace_back(destination);
    return paths;
}

std::optional<ArchiveSeries> ArchiveSeriesOf(std::string_view destination) {
    const std::optional<RootedDestination> rooted = RootedDestinationOf(destination);
    if (!rooted || !rooted->ownFolderKnown) return std::nullopt;
    const std::string_view lastName = rooted->lastName;
    if (lastName.size() < kStampDigits) return std::nullopt;
    const std::string_view stamp = lastName.substr(lastName.size() - kStampDigits);
    if (!IsStamp(stamp)) return std::nullopt;
    return ArchiveSeries{DestinationFolders(destination).front(),
                         std::string(lastName.substr(0, lastName.size() - kStampDigits)),
                         std::string(stamp)};
}

std::optional<std::string> EarlierArchiveStamp(std::string_view fileName,
                                               const ArchiveSeries& series) {
    const std::size_t prefixLength = series.namePrefix.size();
    if (fileName.size() < prefixLength + kStampDigits ||
        !SameLetters(fileName.substr(0, prefixLength), series.namePrefix))
        return std::nullopt;
    const std::string_view stamp = fileName.substr(prefixLength, kStampDigits);
    if (!IsStamp(stamp) || stamp == series.stamp) return std::nullopt;
    for (const std::string& name : ArchivePaths(fileName.substr(0, prefixLength + kStampDigits))) {
        if (SameLetters(name, fileName)) return std::string(stamp);
    }
    return std::nullopt;
}

}  // namespace kelvray

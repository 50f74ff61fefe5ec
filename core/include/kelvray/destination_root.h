// Where a backup's destination lies: the drive letter it begins with, and the root of its drive
// or share, as Windows is asked about them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvray {

// The drive letter that a destination begins with ("q:\\..." gives 'Q'); nothing for a path
// without one (a share, a relative path).
std::optional<char> DestinationDriveLetter(std::string_view destination);

// The root of the drive or share that a destination lies on, as Windows asks for its free space:
// "Q:\" for a destination "q:\Backup\...", "\\server\share\" for "\\server\share\Backup\...";
// nothing for a relative path or a share without its name.
std::optional<std::string> DestinationRoot(std::string_view destination);

}  // namespace kelvray

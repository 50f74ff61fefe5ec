// The archiver's command line for one backup.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// "7z.exe a -tzip " + destination + " " + source, with nothing quoted or added.
std::string BackupCommandLine(std::string_view destination, std::string_view source);

}  // namespace kelvray

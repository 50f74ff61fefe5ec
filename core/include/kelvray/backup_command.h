// The archiver's command line for one backup.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

// The archiver's program: what the command line starts with, what the search for an installed
// 7-Zip looks for, and the name a failure report gives.
inline constexpr const char* kArchiverProgram = "7z.exe";

// "7z.exe a -tzip " + destination + " " + source, with nothing quoted or added.
std::string BackupCommandLine(std::string_view destination, std::string_view source);

}  // namespace kelvray

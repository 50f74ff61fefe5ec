// What the failure report says of a scheduled backup that failed: the archiver named, and the
// reason as Windows or 7-Zip gives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvray {

// A run that could not be started, with the system's message for the error (its trailing line
// end and blanks dropped).
std::string ArchiverLaunchFailureText(std::string_view systemMessage);

// A run that ended with a non-zero exit code, with what 7-Zip documents the code to mean.
std::string ArchiverExitFailureText(std::uint32_t exitCode);

}  // namespace kelvray

// The settings file's name and its six values, in the order the file holds them.
#pragma once

#include <string>

namespace kelvray {

// The name of the settings file, looked up in the current directory only.
inline constexpr const char* kSettingsFileName = "dbackcfg.txt";

// The six values in file order; a line the file does not hold is empty.
struct SettingsValues {
    std::string destinationBase;   // line 1
    std::string source;            // line 2
    std::string backupTime;        // line 3
    std::string shutdownTime;      // line 4
    std::string notShutdownAfter;  // line 5
    std::string exitTime;          // line 6
};

// The values in file order, line 1 first: the one list that the reader, the decoder and the
// failure messages (which name a line by its place here, counted from 1) follow.
inline constexpr std::string SettingsValues::*kSettingsFileOrder[] = {
    &SettingsValues::destinationBase,  &SettingsValues::source,
    &SettingsValues::backupTime,       &SettingsValues::shutdownTime,
    &SettingsValues::notShutdownAfter, &SettingsValues::exitTime,
};

}  // namespace kelvray

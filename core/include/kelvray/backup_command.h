// The archiver's command for one backup: the program and its arguments.
#pragma once

#include <string>
#include <string_view>

#include "kelvray/archiver_program.h"

namespace kelvray {

struct ArchiverCommand {
    std::string program;    // a file name, found by the launcher's search
    std::string arguments;  // as the program receives them after its name and one blank
};

// The command line that the program receives: its name, one blank, the arguments.
inline std::string CommandLine(const ArchiverCommand& command) {
    return command.program + ' ' + command.arguments;
}

// kArchiverProgram with "a -tzip " + destination + " " + source, nothing quoted or added: the
// command line reads kArchiverProgram, then "a -tzip D S".
ArchiverCommand BackupCommand(std::string_view destination, std::string_view source);

}  // namespace kelvray

// The command line that the in-process tests expect a launch to have, built from the archiver's
// program name as the program has it; core's backup command test states it literally.
#pragma once

#include <string>

#include "kelvray/backup_command.h"

namespace kelvray::test {

inline std::string ArchiverCommandLine(const std::string& arguments) {
    return std::string(kArchiverProgram) + " " + arguments;
}

}  // namespace kelvray::test

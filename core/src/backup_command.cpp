// The archiver's command line: add to a ZIP archive at the destination whatever the source names.
#include "kelvray/backup_command.h"

namespace kelvray {

std::string BackupCommandLine(std::string_view destination, std::string_view source) {
    static constexpr std::string_view kAddZip = " a -tzip ";
    const std::string_view program = kArchiverProgram;
    // Nothing is quoted: a field that needs quotation marks holds them itself.
    std::string commandLine;
    commandLine.reserve(program.size() + kAddZip.size() + destination.size() + 1 + source.size());
    commandLine.append(program).append(kAddZip).append(destination).append(1, ' ').append(source);
    return commandLine;
}

}  // namespace kelvray

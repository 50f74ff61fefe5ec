// The archiver's command line: add to a ZIP archive at the destination whatever the source names.
#include "kelvray/backup_command.h"

namespace kelvray {

std::string BackupCommandLine(std::string_view destination, std::string_view source) {
    static constexpr std::string_view kArchiverAddZip = "7z.exe a -tzip ";
    // Nothing is quoted: a field that needs quotation marks holds them itself.
    std::string commandLine;
    commandLine.reserve(kArchiverAddZip.size() + destination.size() + 1 + source.size());
    commandLine.append(kArchiverAddZip).append(destination).append(1, ' ').append(source);
    return commandLine;
}

}  // namespace kelvray

// The archiver's command: add to a ZIP archive at the destination whatever the source names.
#include "kelvray/backup_command.h"

namespace kelvray {

ArchiverCommand BackupCommand(std::string_view destination, std::string_view source) {
    static constexpr std::string_view kAddZip = "a -tzip ";
    // Nothing is quoted: a field that needs quotation marks holds them itself.
    ArchiverCommand command{kArchiverProgram, {}};
    command.arguments.reserve(kAddZip.size() + destination.size() + 1 + source.size());
    command.arguments.append(kAddZip).append(destination).append(1, ' ').append(source);
    return command;
}

}  // namespace kelvray

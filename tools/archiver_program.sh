# The archiver's program name as the program launches it, read from the one place that names it
# (kArchiverProgram in core's backup command), for the scripts that put the archiver beside the
# program. Sourced, not run.
kelvray_archiver_program() {
    local header
    header="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/core/include/kelvray/backup_command.h"
    sed -n 's/^inline constexpr const char\* kArchiverProgram = "\(.*\)";$/\1/p' "$header"
}

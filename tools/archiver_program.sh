# The archiver's program name as the program launches it, read from the one file that names it
# (core/archiver_program.txt, from which the build makes kArchiverProgram), for the scripts that
# put the archiver beside the program. Sourced, not run.
kelvray_archiver_program() {
    head -n 1 "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/core/archiver_program.txt"
}

// A run's end judged from its exit code and its archive read back.
#include "kelvray/run_outcome.h"

#include "kelvray/archive_texts.h"
#include "kelvray/backup_texts.h"
#include "kelvray/command_words.h"

namespace kelvray {

ReadBack ReadBackOfRun(const ArchiverCommand& command, std::uint32_t exitCode,
                       const DestinationDrives& drives) {
    const std::string commandLine = CommandLine(command);
    ReadBack readBack;
    readBack.archive = ArchiveWrittenBy(commandLine).value_or(std::string());
    readBack.destination = ArchiveNamedBy(commandLine).value_or(std::string());
    readBack.source = SourceNamedBy(commandLine);
    if (!readBack.archive.empty()) readBack.verdict = drives.ReadBack(readBack.archive);
    if (!OutcomeOfRun(exitCode, readBack).finished)
        readBack.disk = RecordedDrives::Of(readBack.destination, drives);
    return readBack;
}

RunOutcome OutcomeOfRun(std::uint32_t exitCode, const std::optional<ReadBack>& readBack) {
    if (!readBack) {
        if (exitCode == 0) return {true, {}};
        return {false, ArchiverExitFailureText(exitCode)};
    }
    const ArchiveVerdict& verdict = readBack->verdict;
    if (exitCode == 0) {
        // 7-Zip's 0 says that it wrote what it was given; only the archive itself says that it
        // holds it, whole.
        if (verdict.state == ArchiveState::Whole && !verdict.flushFailed)
            return {true, WholeArchiveText(readBack->archive, verdict)};
        return {false,
                ArchiveNotWholeAfterSuccessText(readBack->archive, verdict, readBack->source)};
    }
    // A source that is not there, or that this user may not read, ends with 1 and leaves an
    // archive without a file: not a file held open.
    if (exitCode == 1 && verdict.state == ArchiveState::Empty)
        return {false, NothingReadText(readBack->archive, readBack->source)};
    // 7-Zip cannot add to a torn archive at today's name, and ends with 2 until it is gone.
    if (exitCode == 2 && verdict.state == ArchiveState::Torn)
        return {false,
                ArchiveInTheWayText(ArchiverExitFailureText(exitCode), readBack->archive, verdict)};
    return {false, ArchiverExitFailureText(exitCode)};
}

}  // namespace kelvray

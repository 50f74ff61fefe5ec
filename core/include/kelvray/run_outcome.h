// A run's end as the program judges it: what was found after it (the archive that its command
// line names, read back, and the destination's disk), and what the end says from that and the
// exit code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kelvray/archive_check.h"
#include "kelvray/backup_command.h"
#include "kelvray/drive_questions.h"
#include "kelvray/recorded_drives.h"

namespace kelvray {

// What was found after a run, on the thread that waited for its end: the archive that its command
// line names, read back, and, where the run failed, the destination's disk as the failure report
// asks of it, so that nothing on the window's thread waits for a drive or share.
struct ReadBack {
    std::string archive;      // the file 7-Zip wrote (ArchiveWrittenBy); empty where none is named
    std::string destination;  // the archive's name as the command line gives it (ArchiveNamedBy)
    std::string source;       // what the command line gives 7-Zip to back up (SourceNamedBy)
    ArchiveVerdict verdict;
    RecordedDrives disk;  // the destination's disk after a failed run (RecordedDrives::Of)
};

// The read-back of a run of `command` that ended with `exitCode`, asked of `drives`.
ReadBack ReadBackOfRun(const ArchiverCommand& command, std::uint32_t exitCode,
                       const DestinationDrives& drives);

// What a run's end says: whether the backup finished (an exit code of 0 and, where it was read
// back, a whole archive with a file), and the words: the record's after its lead where it
// finished, the failure otherwise.
struct RunOutcome {
    bool finished = false;
    std::string words;
};
RunOutcome OutcomeOfRun(std::uint32_t exitCode, const std::optional<ReadBack>& readBack);

}  // namespace kelvray

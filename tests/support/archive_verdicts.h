// The archives' verdicts that the day's and the window's tests give a drive: one of each state,
// as the read-back would find 7-Zip's archive of the tests' sizes, and the stand-in drive's
// answer for a path. Free of Windows' headers, for the native core tests too.
#pragma once

#include <map>
#include <string>

#include "kelvray/archive_check.h"
#include "kelvray/drive_questions.h"

namespace kelvray::test {

// Whole: 4.1 GB of 12,345 files; torn: cut after 347 MB, in its data; empty: 22 bytes; missing.
inline ArchiveVerdict VerdictOf(ArchiveState state) {
    ArchiveVerdict verdict;
    verdict.state = state;
    if (state == ArchiveState::Whole) {
        verdict.bytes = 4402341479;  // 4.1 GB
        verdict.files = 12345;
    } else if (state == ArchiveState::Torn) {
        verdict.bytes = 347u * 1024 * 1024 + 1000;
        verdict.cut = true;
        verdict.part = ArchivePart::Data;
    } else if (state == ArchiveState::Empty) {
        verdict.bytes = 22;
    }
    return verdict;
}

// A stand-in drive's read-back of `path`: the verdict that the test gave it; otherwise a file
// there reads back whole with one file, and no file is missing.
inline ArchiveVerdict StandInReadBack(const std::map<std::string, ArchiveVerdict>& verdicts,
                                      const std::map<std::string, FileFacts>& files,
                                      const std::string& path) {
    if (const auto verdict = verdicts.find(path); verdict != verdicts.end()) return verdict->second;
    ArchiveVerdict verdict;
    if (const auto file = files.find(path); file != files.end()) {
        verdict.state = ArchiveState::Whole;
        verdict.bytes = file->second.bytes;
        verdict.files = 1;
    }
    return verdict;
}

}  // namespace kelvray::test

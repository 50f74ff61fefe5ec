// The stand-in archiver's files: placed, held, told its exit code, and its record read.
#include "archiver_record.h"

#include <stdexcept>

#include "folders.h"
#include "kelvray/backup_command.h"
#include "processes.h"
#include "stand_in_files.h"

namespace kelvray::e2e {
namespace {

std::string In(const std::string& folder, const char* name) {
    return folder + "\\" + name;
}

}  // namespace

void PutStandIn(const std::string& folder, StandIn runs, DWORD exitCode) {
    const std::string exe = In(folder, kArchiverProgram);
    if (!CopyFileA(FakeArchiverExe().c_str(), exe.c_str(), FALSE))
        throw std::runtime_error(LastErrorText("copying the stand-in archiver to " + exe));
    SetStandInExitCode(folder, exitCode);
    if (runs == StandIn::kHeld) HoldStandIn(folder);
}

void SetStandInExitCode(const std::string& folder, DWORD exitCode) {
    WriteBytes(In(folder, kStandInExitCodeFile), std::to_string(exitCode));
}

void HoldStandIn(const std::string& folder) {
    WriteBytes(In(folder, kStandInHoldFile), "");
}

void ReleaseStandIn(const std::string& folder) {
    if (!DeleteFileA(In(folder, kStandInHoldFile).c_str()))
        throw std::runtime_error(LastErrorText("releasing the stand-in archiver"));
}

std::vector<std::string> RecordedRuns(const std::string& folder) {
    // The stand-in writes each run's line with its end at once, so a line is never seen in part.
    std::vector<std::string> runs;
    const std::string text = ReadWholeFile(In(folder, kStandInRunsFile)).value_or("");
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        runs.push_back(text.substr(start, end - start));
    return runs;
}

std::string ArchiverCommandLine(const std::string& destination, const std::string& source) {
    return std::string(kArchiverProgram) + " a -tzip " + destination + " " + source;
}

}  // namespace kelvray::e2e

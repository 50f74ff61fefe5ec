// The main window's backups: launched, remembered by origin, and taken when they end.
#include "backup_runs.h"

#include <algorithm>

#include "kelvray/backup_texts.h"
#include "kelvray/platform/system_message.h"

namespace kelvray {

void BackupRuns::Attach(HWND window, UINT endMessage) {
    window_ = window;
    archiver_.Attach(window, endMessage);
}

bool BackupRuns::Launch(Origin origin, const ArchiverCommand& command) {
    runs_.reserve(runs_.size() + 1);  // a run once started is always remembered
    const std::uint32_t id = archiver_.Launch(command);
    if (id == 0) return false;
    runs_.push_back({id, origin});
    return true;
}

std::string BackupRuns::LaunchFailureText() const {
    return ArchiverLaunchFailureText(SystemErrorMessage(archiver_.LastLaunchError()));
}

std::vector<std::uint32_t> BackupRuns::Started() const {
    std::vector<std::uint32_t> ids;
    for (const Run& run : runs_) ids.push_back(run.id);
    return ids;
}

std::optional<BackupRuns::End> BackupRuns::TakeEndedRun(std::uint32_t runId) {
    std::optional<RunEnd> ended = archiver_.TakeEndedRun(runId);
    if (!ended) return std::nullopt;
    const auto run =
        std::find_if(runs_.begin(), runs_.end(), [runId](const Run& r) { return r.id == runId; });
    if (run == runs_.end()) return std::nullopt;
    End end{run->origin, ended->exitCode, std::move(ended->readBack)};
    runs_.erase(run);
    return end;
}

}  // namespace kelvray

// The backups that the main window started: which archiver run came from "Backup now" and
// which from the backup check, and the guard that holds the session while any of them runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backup_guard.h"
#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/session_guard.h"

namespace kelvray {

class BackupRuns {
  public:
    // "Backup now" shows its outcome in the status line only; the backup check also reports a
    // failure, as nobody may be watching the window.
    enum class Origin { BackupNow, BackupCheck };
    struct End {
        Origin origin = Origin::BackupNow;
        std::uint32_t exitCode = 0;
        std::optional<ReadBack> readBack;  // what was found after the run
    };

    BackupRuns(ArchiverRuns& archiver, SessionGuard& session)
        : archiver_(archiver), guard_(session) {}

    // The window that gets `endMessage` with a run's identifier when a run ends, and that the
    // session guard is registered on.
    void Attach(HWND window, UINT endMessage);
    // Starts the archiver's command; false when no process could be started.
    bool Launch(Origin origin, const ArchiverCommand& command);
    // Why the last launch failed, in the system's words.
    std::string LaunchFailureText() const;
    // For a run whose end was posted: who started it and its exit code. Nothing for a run that
    // is unknown or already taken.
    std::optional<End> TakeEndedRun(std::uint32_t runId);

    bool AnyRunning() const { return archiver_.AnyRunning(); }
    // The runs started whose ends have not been taken yet, running or ended.
    std::vector<std::uint32_t> Started() const;
    // The guard follows the runs; a run whose end went unannounced lets it go here too. The
    // window calls it after every launch, end and tick, and nothing else does.
    void FollowRuns() { guard_.Follow(window_, archiver_.AnyRunning()); }
    // Gives the guard back as the window goes.
    void Release() { guard_.Release(window_); }

  private:
    struct Run {
        std::uint32_t id;
        Origin origin;
    };

    ArchiverRuns& archiver_;
    BackupGuard guard_;
    HWND window_ = nullptr;
    std::vector<Run> runs_;
};

}  // namespace kelvray

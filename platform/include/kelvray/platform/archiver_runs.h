// The archiver runs as the main window sees them: started without waiting, each with an
// identifier whose end is posted back to the window. An interface, so that tests can end runs
// when they choose.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "kelvray/backup_command.h"

namespace kelvray {

class ArchiverRuns {
  public:
    virtual ~ArchiverRuns() = default;

    // The window that gets `endMessage` with a run's identifier in wParam when the run ends.
    virtual void Attach(HWND notifyWindow, UINT endMessage) = 0;

    // Starts the command's program with its arguments; returns the run's identifier (never 0),
    // or 0 when no process could be started, with the system's error code in LastLaunchError.
    virtual std::uint32_t Launch(const ArchiverCommand& command) = 0;
    virtual std::uint32_t LastLaunchError() const = 0;

    // Whether any run that was started has not yet ended.
    virtual bool AnyRunning() const = 0;

    // For a run whose end was posted: its exit code, with what it held released. Nothing for
    // an identifier that is unknown or already taken.
    virtual std::optional<std::uint32_t> TakeEndedRun(std::uint32_t runId) = 0;
};

}  // namespace kelvray

// The archiver runs as the main window sees them: started without waiting, each with an
// identifier whose end is posted back to the window. An interface, so that tests can end runs
// when they choose; WindowsArchiverRuns starts real processes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelvray/backup_command.h"
#include "kelvray/run_outcome.h"

namespace kelvray {

// A run's end as it is taken: its exit code, and what was found after it on the thread that
// waited for it (nothing from a fake that finds nothing).
struct RunEnd {
    std::uint32_t exitCode = 0;
    std::optional<ReadBack> readBack;
};

class ArchiverRuns {
  public:
    virtual ~ArchiverRuns() = default;

    // The window that gets `endMessage` with a run's identifier in wParam when the run ends.
    virtual void Attach(HWND notifyWindow, UINT endMessage) = 0;

    // Starts the command's program with its arguments; returns the run's identifier (never 0),
    // or 0 when no process could be started, with the system's error code in LastLaunchError.
    virtual std::uint32_t Launch(const ArchiverCommand& command) = 0;
    virtual std::uint32_t LastLaunchError() const = 0;

    // Whether any run that was started has not yet ended, or its archive is still being read
    // back.
    virtual bool AnyRunning() const = 0;

    // For a run whose end was posted: its end, with what it held released. Nothing for an
    // identifier that is unknown or already taken, or a run whose read-back is under way.
    virtual std::optional<RunEnd> TakeEndedRun(std::uint32_t runId) = 0;
};

// The show state of the archiver's console: minimised and not activated. A console shown on the
// desktop can be clicked into, and with QuickEdit on (the default of Windows 10 and 11) a click
// selects text and holds the archiver's output, so 7-Zip stops until the selection ends; on the
// taskbar the console is one click away and takes no keystroke meant for another window.
inline constexpr WORD kArchiverShowState = SW_SHOWMINNOACTIVE;

// Each run that was started keeps its process handle until its end has been taken, so that
// the program can tell whether an archiver it started is still running. The end of a run is
// noticed by a wait on the process handle whose callback, on the thread that waited, makes the
// run's inquiry (by default the archive read back and, for a failed run, the destination's disk
// looked at, within a bound), then posts `endMessage` to `notifyWindow` with the run's identifier
// in wParam; the window then calls TakeEndedRun.
class WindowsArchiverRuns : public ArchiverRuns {
  public:
    // What is found after a run of `command` that ended with `exitCode`.
    using Inquiry = std::function<ReadBack(const ArchiverCommand& command, std::uint32_t exitCode)>;
    // With InquireAfterRun.
    WindowsArchiverRuns();
    explicit WindowsArchiverRuns(Inquiry inquiry);
    ~WindowsArchiverRuns() override;
    WindowsArchiverRuns(const WindowsArchiverRuns&) = delete;
    WindowsArchiverRuns& operator=(const WindowsArchiverRuns&) = delete;

    void Attach(HWND notifyWindow, UINT endMessage) override;

    // Starts the command as a new process in a console window of its own, shown as
    // kArchiverShowState, so that a backup starting while the user types takes no keystrokes,
    // with the command line "program arguments". A program given without a path is found by the
    // usual search for a program; when that finds nothing, by ArchiverBeyondUsualSearch, whose
    // result goes to CreateProcess as the program to run while the command line keeps its text.
    // Returns the run's identifier (never 0), or 0 when no process could be started.
    std::uint32_t Launch(const ArchiverCommand& command) override;

    // The system error code of the last Launch that returned 0 (ERROR_FILE_NOT_FOUND when 7z.exe
    // is nowhere), for the system's message about it; 0 after a Launch that started its run.
    std::uint32_t LastLaunchError() const override { return lastLaunchError_; }

    bool AnyRunning() const override;

    // Releases the run's handles as well. A run whose end went unannounced (no wait could be set
    // up) is inquired after here.
    std::optional<RunEnd> TakeEndedRun(std::uint32_t runId) override;

  private:
    struct Run;
    static void CALLBACK OnProcessEnded(void* context, BOOLEAN timedOut);
    void Release(Run& run);

    Inquiry inquiry_;
    HWND notifyWindow_ = nullptr;
    UINT endMessage_ = 0;
    std::uint32_t lastLaunchError_ = 0;
    std::uint32_t nextRunId_ = 1;
    std::vector<std::unique_ptr<Run>> runs_;
};

// The inquiry after a run through Windows: ReadBackOfRun over WindowsDestinationDrives, within
// twice kArchiveReadBackBound (the archive's read, then the destination's look); where that
// passes, the verdict NoAnswer.
ReadBack InquireAfterRun(const ArchiverCommand& command, std::uint32_t exitCode);

}  // namespace kelvray

// The processes of an end-to-end test: waiting for a condition with a deadline, the programs
// under test and the archivers as the build hands them over, a console program run to its end,
// and the children that kelvray starts.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelvray::e2e {

using Milliseconds = std::chrono::milliseconds;

// A wait that outlives this has found a fault (or a machine far too slow to test on).
inline constexpr Milliseconds kWindowDeadline{20000};

// Polls until `condition` holds or `timeout` has passed; returns whether it held.
bool WaitFor(const std::function<bool()>& condition, Milliseconds timeout);

// Like WaitFor, but a timeout throws std::runtime_error naming `what`.
void WaitOrThrow(const std::function<bool()>& condition, Milliseconds timeout,
                 const std::string& what);

// "`what` failed with error N", N being the calling thread's last error.
std::string LastErrorText(const std::string& what);

// The variable's value, or empty when it is not set.
std::string Environment(const char* name);

// A path as this process sees it: "/x/y" (as cmake and ./test hand them over) becomes "Z:\x\y".
std::string WindowsPath(const std::string& path);

// The program under test and the archivers, from KELVRAY_EXE, KELVRAY_FAKE_ARCHIVER and
// KELVRAY_7ZIP; throws when the variable is not set.
std::string KelvrayExe();
std::string FakeArchiverExe();
std::string RealArchiverExe();

// The window class of the sentinel, a windowed program that only waits (the power-off driver's
// "sentinel SECONDS"): the other program of a session whose end a test watches, or on a desktop.
inline constexpr const char* kSentinelClass = "KelvraySentinel";

// Runs a console program to its end in `folder` with its output discarded; returns its exit
// code. Throws when it cannot start or does not end within 60 s.
DWORD RunToEnd(std::string commandLine, const std::string& folder);

// Processes named `exeName` whose parent is `parentId`.
std::vector<DWORD> ChildProcesses(DWORD parentId, const std::string& exeName);

// Archivers that kelvray started and that still run (held stand-ins stay until released).
std::size_t RunningArchivers(DWORD processId);

// Whether kelvray has asked Windows to power off: Wine's ExitWindowsEx starts wineboot.exe as a
// child of the caller, which then ends the session.
bool PowerOffRequested(DWORD processId);

}  // namespace kelvray::e2e

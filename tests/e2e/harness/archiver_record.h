// The recording stand-in for 7z.exe (fake_archiver.cpp) from the tests' side: put where kelvray
// finds it, held and released, told how to end, and its record of runs read; and the command line
// that kelvray starts the archiver with, as that record holds it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kelvray::e2e {

// How the stand-in's runs go: each to its end at once, or held until ReleaseStandIn (at most two
// minutes, and no longer than the test folder lives), so that a launch shows as a running child
// of kelvray.
enum class StandIn { kEnds, kHeld };

// The stand-in copied into `folder` as 7z.exe, where kelvray finds its archiver when `folder` is
// its current directory; its runs end with `exitCode`.
void PutStandIn(const std::string& folder, StandIn runs, DWORD exitCode = 0);
// The exit code of the stand-in's runs from now on.
void SetStandInExitCode(const std::string& folder, DWORD exitCode);
// Holds the runs from now on and the one running, or lets them end; a release that cannot remove
// the hold throws.
void HoldStandIn(const std::string& folder);
void ReleaseStandIn(const std::string& folder);

// The command lines that the stand-in in `folder` has recorded, one per run, in order.
std::vector<std::string> RecordedRuns(const std::string& folder);

// The command line of a backup of `source` into `destination`: both fields as they stand,
// neither quoted nor trimmed.
std::string ArchiverCommandLine(const std::string& destination, const std::string& source);

}  // namespace kelvray::e2e

// The files through which a test and the recording stand-in for 7z.exe (fake_archiver.cpp) talk,
// all beside the stand-in: what it records, what holds it and what it ends with.
#pragma once

namespace kelvray::e2e {

// One line a run: the whole command line that the stand-in was started with.
inline constexpr const char* kStandInRunsFile = "archiver-runs.txt";
// While this file exists, the stand-in stays running (two minutes at the most).
inline constexpr const char* kStandInHoldFile = "archiver-hold";
// The stand-in's exit code as a decimal number; 0 without the file.
inline constexpr const char* kStandInExitCodeFile = "archiver-exit-code.txt";

}  // namespace kelvray::e2e

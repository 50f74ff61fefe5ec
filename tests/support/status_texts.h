// The status line's texts before the time of a run's end, and the one that a power-off waiting for
// the run shows, as the suites that read the status line from outside expect them.
#pragma once

namespace kelvray::test {

inline constexpr const char* kFinished = "Backup Finished ";
inline constexpr const char* kFail = "Backup Fail ";
// The whole line while the double-click's power-off waits for a running backup.
inline constexpr const char* kPowerOffWaits = "Power-off waits for the backup";

}  // namespace kelvray::test

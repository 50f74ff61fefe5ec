// The status line's texts before the time of a run's end, as the suites that read the status
// line from outside expect them.
#pragma once

namespace kelvray::test {

inline constexpr const char* kFinished = "Backup Finished ";
inline constexpr const char* kFail = "Backup Fail ";

}  // namespace kelvray::test

// Who reports a failure, so that the application can keep one report open per check.
#pragma once

namespace kelvray {

// Who reports a failure: General, or a channel of a periodic check's own, which its row of
// checks gives it. A check's channel keeps at most one failure report open at a time: while its
// report waits for the user, further failures of that check are not shown again.
enum class ReportChannel : unsigned { General = 0 };

}  // namespace kelvray

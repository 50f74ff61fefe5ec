// What a second copy on the same settings file says when it cannot show the first copy's window.
#pragma once

namespace kelvray {

// The first copy runs in another session (another user's logon, or a task run whether the user
// is logged on or not), whose windows this session cannot show.
inline constexpr const char* kAnotherSessionText =
    "kelvray already runs for this settings file in another session of this PC.";

}  // namespace kelvray

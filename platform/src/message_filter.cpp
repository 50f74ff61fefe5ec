// The messages let through to an elevated window, asked of the message filter.
#include "kelvray/platform/message_filter.h"

namespace kelvray {

void AllowFromLowerPrivilege(MessageFilter& filter, HWND window, UINT message) {
    if (window && message) filter.Change(window, message, MSGFLT_ALLOW);
}

}  // namespace kelvray

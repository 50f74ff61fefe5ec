// The notification-area icon's record and its add, re-add and delete.
#include "notification_icon.h"

#include <algorithm>
#include <cstring>

namespace kelvray {

bool NotificationIcon::Show(HWND owner, HICON icon, const std::string& tip) {
    record_ = NOTIFYICONDATAA{};
    record_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    record_.hWnd = owner;
    record_.uID = id_;
    record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record_.uCallbackMessage = callbackMessage_;
    record_.hIcon = icon;
    // The shell takes the first version of the record, whose tip holds 64 bytes: 63 characters
    // and the zero, whatever room the newer structure has.
    constexpr std::size_t kFirstVersionTipRoom = 64;
    const std::size_t tipLength = std::min(tip.size(), kFirstVersionTipRoom - 1);
    std::memcpy(record_.szTip, tip.data(), tipLength);
    record_.szTip[tipLength] = '\0';

    const bool there = shell_.Request(NIM_ADD, &record_) || shell_.Request(NIM_MODIFY, &record_);
    if (there) shown_ = true;
    return there;
}

void NotificationIcon::Restore() {
    if (shown_) shell_.Request(NIM_ADD, &record_);
}

void NotificationIcon::Delete() {
    shell_.Request(NIM_DELETE, &record_);
}

}  // namespace kelvray

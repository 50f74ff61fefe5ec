// The notification icon's record and its add, re-add and delete.
#include "notification_icon.h"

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
    CopyTip(tip);

    const bool there = shell_.Request(NIM_ADD, &record_) || shell_.Request(NIM_MODIFY, &record_);
    if (there) shown_ = true;
    return there;
}

void NotificationIcon::SetTip(const std::string& tip) {
    if (!shown_) return;
    CopyTip(tip);
    NOTIFYICONDATAA change = record_;
    change.uFlags = NIF_TIP;
    shell_.Request(NIM_MODIFY, &change);
}

void NotificationIcon::CopyTip(const std::string& tip) {
    // The shell takes the first version of the record, whose tip holds 64 bytes: 63 bytes and
    // the zero, whatever room the newer structure has. A longer tip is cut before the character
    // that would not fit whole: a lead byte of a double-byte code page is never left alone.
    constexpr std::size_t kFirstVersionTipRoom = 64;
    std::size_t length = 0;
    while (length < tip.size()) {
        const std::size_t next = length + (IsDBCSLeadByte(static_cast<BYTE>(tip[length])) ? 2 : 1);
        if (next > kFirstVersionTipRoom - 1 || next > tip.size()) break;
        length = next;
    }
    std::memset(record_.szTip, 0, sizeof record_.szTip);
    std::memcpy(record_.szTip, tip.data(), length);
}

void NotificationIcon::AddAgain() {
    if (shown_) shell_.Request(NIM_ADD, &record_);
}

void NotificationIcon::Delete() {
    shell_.Request(NIM_DELETE, &record_);
}

}  // namespace kelvray

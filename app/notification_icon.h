// The program's icon in the notification area, as an object that owns its record: added by
// "Hide", added again when a restarted taskbar has lost it, deleted when the window goes.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "kelvray/platform/notification_icon_shell.h"

namespace kelvray {

class NotificationIcon {
  public:
    NotificationIcon(NotificationIconShell& shell, UINT id, UINT callbackMessage)
        : shell_(shell), id_(id), callbackMessage_(callbackMessage) {}
    NotificationIcon(const NotificationIcon&) = delete;
    NotificationIcon& operator=(const NotificationIcon&) = delete;
    ~NotificationIcon() = default;

    // Fills the record anew for `owner` and asks for the icon; when the add is refused, a modify
    // with the same record tells whether it is there from before. True when it is there.
    bool Show(HWND owner, HICON icon, const std::string& tip);
    // A new tip for the icon that Show put there (NIM_MODIFY); kept for the next add. Nothing
    // before the first Show: the record stays as it is.
    void SetTip(const std::string& tip);
    // A restarted taskbar has lost the icon: it is added again with the same record, once Show
    // has put it there.
    void AddAgain();
    // Asks for the delete with the record as it is (all zero when Show never ran).
    void Delete();

  private:
    void CopyTip(const std::string& tip);

    NotificationIconShell& shell_;
    UINT id_;
    UINT callbackMessage_;
    NOTIFYICONDATAA record_{};
    bool shown_ = false;
};

}  // namespace kelvray

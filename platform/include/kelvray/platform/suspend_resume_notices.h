// Suspend and resume told to a window as WM_POWERBROADCAST. On a PC with Modern Standby (S0 low
// power idle) Windows 8 and later tell a desktop program only once its window has registered for
// them; the calls sit behind an interface so that tests see them as Windows would.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace kelvray {

class SuspendResumeNotices {
  public:
    virtual ~SuspendResumeNotices() = default;
    // RegisterSuspendResumeNotification(recipient, flags); null when it fails or this Windows
    // has no such call.
    virtual HPOWERNOTIFY Register(HANDLE recipient, DWORD flags) = 0;
    // UnregisterSuspendResumeNotification(registration).
    virtual void Unregister(HPOWERNOTIFY registration) = 0;
};

// The real calls of user32, looked up at run time: Windows 7 has neither, and is asked nothing.
class WindowsSuspendResumeNotices final : public SuspendResumeNotices {
  public:
    using RegisterFunction = HPOWERNOTIFY(WINAPI*)(HANDLE, DWORD);
    using UnregisterFunction = BOOL(WINAPI*)(HPOWERNOTIFY);
    WindowsSuspendResumeNotices();
    // The calls as given, null for a call that this Windows lacks.
    WindowsSuspendResumeNotices(RegisterFunction registerCall, UnregisterFunction unregisterCall)
        : register_(registerCall), unregister_(unregisterCall) {}
    HPOWERNOTIFY Register(HANDLE recipient, DWORD flags) override;
    void Unregister(HPOWERNOTIFY registration) override;

  private:
    RegisterFunction register_;
    UnregisterFunction unregister_;
};

// A window's registration, given back when the holder goes.
class SuspendResumeRelease {
  public:
    explicit SuspendResumeRelease(SuspendResumeNotices* notices = nullptr) : notices_(notices) {}
    void operator()(HPOWERNOTIFY registration) const { notices_->Unregister(registration); }

  private:
    SuspendResumeNotices* notices_;
};
using SuspendResumeRegistration =
    std::unique_ptr<std::remove_pointer_t<HPOWERNOTIFY>, SuspendResumeRelease>;

// Registers `window` for the notices, which then come to it as WM_POWERBROADCAST; an empty holder
// where Windows refuses or lacks the call.
inline SuspendResumeRegistration RegisterForSuspendResume(SuspendResumeNotices& notices,
                                                          HWND window) {
    return {notices.Register(window, DEVICE_NOTIFY_WINDOW_HANDLE), SuspendResumeRelease{&notices}};
}

}  // namespace kelvray

// The real suspend and resume registration calls, looked up at run time.
#include "kelvray/platform/suspend_resume_notices.h"

#include "kelvray/platform/system_function.h"

namespace kelvray {

WindowsSuspendResumeNotices::WindowsSuspendResumeNotices()
    : WindowsSuspendResumeNotices(
          LoadedSystemFunction<RegisterFunction>("user32.dll", "RegisterSuspendResumeNotification"),
          LoadedSystemFunction<UnregisterFunction>("user32.dll",
                                                   "UnregisterSuspendResumeNotification")) {}

HPOWERNOTIFY WindowsSuspendResumeNotices::Register(HANDLE recipient, DWORD flags) {
    // Without the call to give it back, a registration would outlive the window.
    if (!register_ || !unregister_) return nullptr;
    return register_(recipient, flags);
}

void WindowsSuspendResumeNotices::Unregister(HPOWERNOTIFY registration) {
    if (unregister_) unregister_(registration);
}

}  // namespace kelvray

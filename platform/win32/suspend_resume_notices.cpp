// The real suspend and resume registration calls, from the table of newer calls.
#include "kelvray/platform/suspend_resume_notices.h"

#include "kelvray/platform/newer_calls.h"

namespace kelvray {

WindowsSuspendResumeNotices::WindowsSuspendResumeNotices()
    : WindowsSuspendResumeNotices(NewerCallsOfThisWindows().registerSuspendResumeNotification,
                                  NewerCallsOfThisWindows().unregisterSuspendResumeNotification) {}

HPOWERNOTIFY WindowsSuspendResumeNotices::Register(HANDLE recipient, DWORD flags) {
    // Without the call to give it back, a registration would outlive the window.
    if (!register_ || !unregister_) return nullptr;
    return register_(recipient, flags);
}

void WindowsSuspendResumeNotices::Unregister(HPOWERNOTIFY registration) {
    if (unregister_) unregister_(registration);
}

}  // namespace kelvray

// Looking up the calls that some supported Windows lacks.
#include "kelvray/platform/newer_calls.h"

namespace kelvray {
namespace {

// From user32, which every window program has loaded; null where this Windows lacks the call.
template <typename Function>
void LookUp(Function& function, HMODULE user32, const char* name) {
    function =
        user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

NewerCalls LookUpNewerCalls() {
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    NewerCalls calls;
    LookUp(calls.registerSuspendResumeNotification, user32, "RegisterSuspendResumeNotification");
    LookUp(calls.unregisterSuspendResumeNotification, user32,
           "UnregisterSuspendResumeNotification");
    LookUp(calls.getDpiForWindow, user32, "GetDpiForWindow");
    LookUp(calls.getSystemMetricsForDpi, user32, "GetSystemMetricsForDpi");
    LookUp(calls.systemParametersInfoForDpi, user32, "SystemParametersInfoForDpi");
    LookUp(calls.adjustWindowRectExForDpi, user32, "AdjustWindowRectExForDpi");
    return calls;
}

}  // namespace

const NewerCalls& NewerCallsOfThisWindows() {
    static const NewerCalls calls = LookUpNewerCalls();
    return calls;
}

}  // namespace kelvray

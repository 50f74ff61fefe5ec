// The suspend and resume registration over stand-ins for the two calls of user32: asked with the
// arguments as given and given back with the handle that Windows answered; nothing asked where
// this Windows lacks either call (Windows 7 has neither).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvray/platform/suspend_resume_notices.h"

namespace kelvray {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

HPOWERNOTIFY WINAPI RecordRegister(HANDLE recipient, DWORD flags) {
    Calls().push_back("register " + std::to_string(reinterpret_cast<UINT_PTR>(recipient)) + " " +
                      std::to_string(flags));
    return reinterpret_cast<HPOWERNOTIFY>(0x77);
}

BOOL WINAPI RecordUnregister(HPOWERNOTIFY registration) {
    Calls().push_back("unregister " + std::to_string(reinterpret_cast<UINT_PTR>(registration)));
    return TRUE;
}

HWND Window() {
    return reinterpret_cast<HWND>(0x1234);
}

TEST(WindowsSuspendResumeNotices, RegisteredAndGivenBackWithWindowsOwnHandle) {
    Calls().clear();
    WindowsSuspendResumeNotices notices(&RecordRegister, &RecordUnregister);
    {
        const SuspendResumeRegistration registration = RegisterForSuspendResume(notices, Window());
        EXPECT_EQ(registration.get(), reinterpret_cast<HPOWERNOTIFY>(0x77));
    }
    // DEVICE_NOTIFY_WINDOW_HANDLE is 0: the window's handle is the recipient itself.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"register 4660 0", "unregister 119"}));
}

TEST(WindowsSuspendResumeNotices, NothingAskedWhereACallIsMissing) {
    struct Case {
        const char* name;
        WindowsSuspendResumeNotices::RegisterFunction registerCall;
        WindowsSuspendResumeNotices::UnregisterFunction unregisterCall;
    };
    const Case cases[] = {{"both missing", nullptr, nullptr},
                          {"no unregister", &RecordRegister, nullptr},
                          {"no register", nullptr, &RecordUnregister}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        WindowsSuspendResumeNotices notices(c.registerCall, c.unregisterCall);
        {
            const SuspendResumeRegistration registration =
                RegisterForSuspendResume(notices, Window());
            EXPECT_EQ(registration.get(), nullptr);
        }
        EXPECT_EQ(Calls(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kelvray

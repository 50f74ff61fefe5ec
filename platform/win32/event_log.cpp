// The real event-log calls.
#include "kelvray/platform/event_log.h"

#include "kelvray/platform/process_user.h"

namespace kelvray {

HANDLE WindowsEventLogCalls::RegisterSource(const char* source) {
    return registerEventSource_(nullptr, source);
}

std::vector<unsigned char> WindowsEventLogCalls::ProcessUser() {
    return ProcessUserSid();
}

bool WindowsEventLogCalls::Report(HANDLE log, WORD type, DWORD eventId, PSID user,
                                  const char* text) {
    LPCSTR strings[] = {text};
    return ReportEventA(log, type, 0, eventId, user, 1, 0, strings, nullptr) != FALSE;
}

void WindowsEventLogCalls::DeregisterSource(HANDLE log) {
    DeregisterEventSource(log);
}

}  // namespace kelvray

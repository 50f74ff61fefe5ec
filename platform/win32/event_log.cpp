// The real event-log calls.
#include "kelvray/platform/event_log.h"

namespace kelvray {

HANDLE WindowsEventLogCalls::RegisterSource(const char* source) {
    return registerEventSource_(nullptr, source);
}

bool WindowsEventLogCalls::Report(HANDLE log, WORD type, DWORD eventId, const char* text) {
    LPCSTR strings[] = {text};
    return ReportEventA(log, type, 0, eventId, nullptr, 1, 0, strings, nullptr) != FALSE;
}

void WindowsEventLogCalls::DeregisterSource(HANDLE log) {
    DeregisterEventSource(log);
}

}  // namespace kelvray

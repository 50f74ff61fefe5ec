// The real event-log calls.
#include "kelvray/platform/event_log.h"

#include "kelvray/platform/win32_handles.h"

namespace kelvray {

HANDLE WindowsEventLogCalls::RegisterSource(const char* source) {
    return registerEventSource_(nullptr, source);
}

std::vector<unsigned char> WindowsEventLogCalls::ProcessUser() {
    HandleHolder token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    if (!IsValidSid(sid)) return {};
    const auto* bytes = static_cast<const unsigned char*>(sid);
    std::vector<unsigned char> user(bytes, bytes + GetLengthSid(sid));
    return user;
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

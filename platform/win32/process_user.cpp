// The process token's user, read with Windows' token calls.
#include <windows.h>

#include "kelvray/platform/process_user.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

std::vector<unsigned char> ProcessUserSid() {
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

}  // namespace kelvray

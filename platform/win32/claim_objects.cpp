// The claim's objects on this Windows: the section and mutex, their security, the user's SID,
// and the settings file's full path.
#include "kelvray/platform/claim_objects.h"

#include <sddl.h>

#include <vector>

#include "kelvray/platform/process_user.h"

namespace kelvray {

std::string FullLongPath(const char* fileName) {
    std::vector<char> buffer(MAX_PATH);
    DWORD length =
        GetFullPathNameA(fileName, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length =
            GetFullPathNameA(fileName, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    }
    if (length == 0 || length >= buffer.size()) return fileName;
    std::string path(buffer.data(), length);
    std::vector<char> longPath(MAX_PATH);
    DWORD longLength =
        GetLongPathNameA(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (longLength >= longPath.size()) {
        longPath.resize(longLength + 1);
        longLength =
            GetLongPathNameA(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    }
    if (longLength > 0 && longLength < longPath.size()) path.assign(longPath.data(), longLength);
    return path;
}

std::string UserSidText() {
    std::vector<unsigned char> user = ProcessUserSid();
    char* text = nullptr;
    if (user.empty() || !ConvertSidToStringSidA(user.data(), &text)) return {};
    std::string sid(text);
    LocalFree(text);
    return sid;
}

// With the system's default, an elevated copy's objects grant the user nothing and are labelled
// high, so an ordinary copy could neither open nor read them (Task Scheduler's "with highest
// privileges" makes such a copy). The same user's copies in other sessions open the mutex too.
ClaimSecurity::ClaimSecurity() {
    const std::string sid = UserSidText();
    if (sid.empty()) return;
    const std::string text = "D:P(A;;GA;;;" + sid + ")S:(ML;;NW;;;ME)";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1,
                                                              &descriptor_, nullptr))
        return;
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
}

ClaimSecurity::~ClaimSecurity() {
    LocalFree(descriptor_);
}

ClaimObjects::Made WindowsClaimObjects::MakeSection(const std::string& name,
                                                    SECURITY_ATTRIBUTES* security, DWORD size) {
    const HANDLE handle =
        CreateFileMappingA(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, size, name.c_str());
    return {handle, GetLastError()};
}

HANDLE WindowsClaimObjects::OpenSectionForReading(const std::string& name) {
    return OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
}

ClaimObjects::Made WindowsClaimObjects::MakeMutex(const std::string& name,
                                                  SECURITY_ATTRIBUTES* security) {
    const HANDLE handle = CreateMutexA(security, FALSE, name.c_str());
    return {handle, GetLastError()};
}

}  // namespace kelvray

// One copy per settings file, through a named shared record that holds the first copy's process
// and application window.
#include "single_instance.h"
#include "window_messages.h"

#include <sddl.h>

#include <cstdint>
#include <vector>

namespace kelvray {

struct SettingsFileClaim::Record {
    volatile LONG processId;
    volatile LONG64 window;  // the application window, 0 until it exists
};

namespace {

// The full path of the file, its long form where the file exists (a short 8.3 name and the long
// one are the same file).
std::string FullPath(const char* fileName) {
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

// The SID of the user this process runs for, as text; empty when it cannot be read.
std::string UserSidText() {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    const HandleHolder token(rawToken);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    char* text = nullptr;
    if (!ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::string sid(text);
    LocalFree(text);
    return sid;
}

// The claim's security: full access for the user's own copies, and a medium mandatory label, so
// that an ordinary copy can open the claim of an elevated one (Task Scheduler's "with highest
// privileges"): with the system's default, the elevated copy's object grants the user nothing
// and is labelled high. Null, for the default, where the descriptor cannot be made.
class ClaimSecurity {
  public:
    ClaimSecurity() {
        const std::string sid = UserSidText();
        if (sid.empty()) return;
        for (const std::string& text :
             {"D:P(A;;GA;;;" + sid + ")S:(ML;;NW;;;ME)", "D:P(A;;GA;;;" + sid + ")"}) {
            // Without mandatory labels (Windows XP) the label is not understood: the DACL alone.
            if (ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1,
                                                                     &descriptor_, nullptr))
                break;
        }
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
    }
    ~ClaimSecurity() { LocalFree(descriptor_); }
    ClaimSecurity(const ClaimSecurity&) = delete;
    ClaimSecurity& operator=(const ClaimSecurity&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

std::string ClaimName(const std::string& fullPath) {
    std::string upper = fullPath;
    if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    // A path can be longer than an object name may be, so the name carries its hash (FNV-1a).
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : upper) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "Local\\kelvray-settings-0000000000000000";
    for (std::size_t i = name.size(); hash != 0; hash >>= 4) name[--i] = kDigits[hash & 0xF];
    return name;
}

std::string ClaimNameFor(const char* settingsFile) {
    return ClaimName(FullPath(settingsFile));
}

SettingsFileClaim::SettingsFileClaim(const char* settingsFile) {
    const std::string name = ClaimNameFor(settingsFile);
    ClaimSecurity security;
    mapping_.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, security.Attributes(), PAGE_READWRITE,
                                      0, sizeof(Record), name.c_str()));
    if (!mapping_) {
        // The name is there but this copy may not write to it: another copy holds it, one that
        // runs with other rights (elevated, or made before its security was set). It is asked
        // to show itself where the record can be read; this copy never runs beside it.
        if (GetLastError() != ERROR_ACCESS_DENIED) return;  // no claim can be made: run
        heldByAnother_ = true;
        mapping_.reset(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()));
        if (mapping_) {
            record_.reset(static_cast<Record*>(
                MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, sizeof(Record))));
        }
        return;
    }
    heldByAnother_ = GetLastError() == ERROR_ALREADY_EXISTS;
    record_.reset(static_cast<Record*>(
        MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Record))));
    if (record_ && !heldByAnother_) {
        InterlockedExchange(&record_->processId, static_cast<LONG>(GetCurrentProcessId()));
    }
}

void SettingsFileClaim::Publish(HWND applicationWindow) {
    if (record_ && !heldByAnother_) {
        InterlockedExchange64(&record_->window,
                              static_cast<LONG64>(reinterpret_cast<INT_PTR>(applicationWindow)));
    }
}

void SettingsFileClaim::ShowRunningCopy() const {
    if (!record_) return;
    const UINT showMessage = RegisterWindowMessageA(kShowRunningCopyMessage);
    const DWORD start = GetTickCount();
    do {
        // A plain read: the view may be read-only, where an interlocked exchange would fault. A
        // window handle's significant bits fit in 32, so no half-written value can be seen.
        auto* const window = reinterpret_cast<HWND>(static_cast<INT_PTR>(record_->window));
        if (window && IsWindow(window)) {
            // This copy was started by the user, so it may hand the foreground on.
            AllowSetForegroundWindow(static_cast<DWORD>(record_->processId));
            PostMessageA(window, showMessage, 0, 0);
            return;
        }
        Sleep(50);
    } while (GetTickCount() - start < 10000);
}

}  // namespace kelvray

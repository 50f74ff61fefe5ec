// One copy per settings file, through a named shared record that holds the first copy's process
// and application window.
#include "single_instance.h"
#include "window_messages.h"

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

SettingsFileClaim::SettingsFileClaim(const char* settingsFile) {
    const std::string name = ClaimName(FullPath(settingsFile));
    mapping_.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(Record), name.c_str()));
    if (!mapping_) return;  // no claim can be made: this copy runs as it would have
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
        auto* const window = reinterpret_cast<HWND>(
            static_cast<INT_PTR>(InterlockedCompareExchange64(&record_->window, 0, 0)));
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

// One copy per settings file: a mutex in the global namespace carries the claim across sessions,
// and a section of the session's own holds the first copy's process and application window for
// the show request.
#include "settings_file_claim.h"
#include "window_messages.h"

#include "kelvray/number_text.h"

#include <cstdint>
#include <vector>

namespace kelvray {
namespace {

ClaimObjects& WindowsObjects() {
    static WindowsClaimObjects objects;
    return objects;
}

}  // namespace

ClaimNames ClaimNamesOf(const std::string& fullPath) {
    std::string upper = fullPath;
    if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    // A path can be longer than an object name may be, so the name carries its hash (FNV-1a).
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : upper) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    const std::string hashText = Hexadecimal(hash, 16);
    // A mutex may stand in the global namespace without a privilege; a section may not. Each has a
    // name of its own: in session 0 the local namespace is the global one itself, where mutexes
    // and sections share their names, so one name for both would keep a copy there from its
    // mutex.
    return {"Global\\kelvray-claim-" + hashText, "Local\\kelvray-record-" + hashText};
}

ClaimNames ClaimNamesFor(const char* settingsFile) {
    return ClaimNamesOf(FullLongPath(settingsFile));
}

SettingsFileClaim::SettingsFileClaim(const char* settingsFile)
    : SettingsFileClaim(settingsFile, WindowsObjects()) {}

SettingsFileClaim::SettingsFileClaim(const char* settingsFile, ClaimObjects& objects) {
    const ClaimNames names = ClaimNamesFor(settingsFile);
    ClaimSecurity security;
    const ClaimObjects::Made section =
        objects.MakeSection(names.section, security.Attributes(), sizeof(ClaimRecord));
    mapping_.reset(section.handle);
    if (!mapping_ &&
        (section.error == ERROR_ACCESS_DENIED || section.error == ERROR_INVALID_HANDLE)) {
        // The name is there but this copy may not write to it: another copy of this session
        // holds it, one that runs with other rights (elevated, or made before its security was
        // set), or an object of another kind holds the name. It is asked to show itself where
        // the record can be read; this copy never runs beside it.
        holder_ = Holder::CopyInThisSession;
        mapping_.reset(objects.OpenSectionForReading(names.section));
        if (mapping_) {
            record_.reset(static_cast<ClaimRecord*>(
                MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, sizeof(ClaimRecord))));
        }
        return;
    }
    if (mapping_) {
        record_.reset(static_cast<ClaimRecord*>(
            MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ClaimRecord))));
    }
    if (mapping_ && section.error == ERROR_ALREADY_EXISTS) {
        holder_ = Holder::CopyInThisSession;
        return;
    }
    // The first copy of this session: the mutex tells whether a copy of another session holds
    // the file. The first copy of each session makes its section before it asks for the mutex,
    // so a copy that finds the mutex held and made its session's section itself is not in the
    // holder's session.
    const ClaimObjects::Made mutex = objects.MakeMutex(names.mutex, security.Attributes());
    mutex_.reset(mutex.handle);
    // ERROR_INVALID_HANDLE: an object of another kind holds the name (mutexes and sections share
    // one namespace). The name is taken all the same, and a copy without its claim never runs.
    if (mutex.error == ERROR_ALREADY_EXISTS ||
        (!mutex_ && (mutex.error == ERROR_ACCESS_DENIED || mutex.error == ERROR_INVALID_HANDLE))) {
        holder_ = Holder::CopyInAnotherSession;
        return;
    }
    // Held by this copy, or no claim could be made at all: it runs.
    if (record_) InterlockedExchange(&record_->processId, static_cast<LONG>(GetCurrentProcessId()));
}

void SettingsFileClaim::Publish(HWND applicationWindow) {
    if (record_ && holder_ == Holder::ThisCopy) {
        InterlockedExchange64(&record_->window,
                              static_cast<LONG64>(reinterpret_cast<INT_PTR>(applicationWindow)));
    }
}

bool SettingsFileClaim::HandOver(FunctionRef<void(const char* text)> report) const {
    switch (holder_) {
        case Holder::ThisCopy:
            return false;
        case Holder::CopyInThisSession:
            ShowRunningCopy();
            return true;
        case Holder::CopyInAnotherSession:
            report(kAnotherSessionText);
            return true;
    }
    return false;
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

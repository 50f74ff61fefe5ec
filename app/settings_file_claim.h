// One copy of the program per settings file (the same full path, letter case ignored), across the
// sessions of this PC: a second copy in the first copy's session brings that copy's window to the
// front and ends; one in another session cannot show that window, so it says so and ends.
#pragma once

#include <windows.h>

#include <string>

#include "kelvray/function_ref.h"
#include "kelvray/platform/claim_objects.h"
#include "kelvray/platform/win32_handles.h"
#include "kelvray/second_copy_text.h"

namespace kelvray {

// What a later copy finds: which process holds the claim and its application window, 0 until
// that window exists.
struct ClaimRecord {
    volatile LONG processId;
    volatile LONG64 window;
};

// The names of a settings file's claim: the mutex that carries it across sessions, and the
// session's own section that holds the record.
struct ClaimNames {
    std::string mutex;    // "Global\kelvray-claim-" and the path's hash
    std::string section;  // "Local\kelvray-record-" and the same hash
};

class SettingsFileClaim {
  public:
    enum class Holder { ThisCopy, CopyInThisSession, CopyInAnotherSession };

    // Claims `settingsFile` (a name relative to the current folder) for this process.
    explicit SettingsFileClaim(const char* settingsFile);
    SettingsFileClaim(const char* settingsFile, ClaimObjects& objects);
    SettingsFileClaim(const SettingsFileClaim&) = delete;
    SettingsFileClaim& operator=(const SettingsFileClaim&) = delete;
    ~SettingsFileClaim() = default;

    Holder HeldBy() const { return holder_; }

    // Tells later copies which window to ask (the first copy, once its window exists).
    void Publish(HWND applicationWindow);

    // In a later copy: hands over to the copy that holds the claim and returns true, this copy
    // then to end. In the same session the first copy is asked to show its window; from another
    // session `report` is given kAnotherSessionText. False in the copy that holds the claim.
    bool HandOver(FunctionRef<void(const char* text)> report) const;

  private:
    // Asks the first copy to show its window, waiting a while for that window to exist when the
    // first copy is still starting.
    void ShowRunningCopy() const;

    HandleHolder mutex_;
    HandleHolder mapping_;
    MappedView<ClaimRecord> record_;
    Holder holder_ = Holder::ThisCopy;
};

// The names of the claim for a settings file's full path: the same for every spelling of the path
// that differs only in letter case.
ClaimNames ClaimNamesOf(const std::string& fullPath);

// The names of the claim that a copy started on `settingsFile` makes: from the file's full, long
// path from the current folder.
ClaimNames ClaimNamesFor(const char* settingsFile);

}  // namespace kelvray

// One copy of the program per settings file: a second copy started on the same file (the same
// full path, letter case ignored) brings the first copy's window to the front and ends.
#pragma once

#include <windows.h>

#include <string>

#include "kelvray/platform/win32_handles.h"

namespace kelvray {

class SettingsFileClaim {
  public:
    // Claims `settingsFile` (a name relative to the current folder) for this process.
    explicit SettingsFileClaim(const char* settingsFile);
    SettingsFileClaim(const SettingsFileClaim&) = delete;
    SettingsFileClaim& operator=(const SettingsFileClaim&) = delete;
    ~SettingsFileClaim() = default;

    // Whether another copy holds the claim already.
    bool HeldByAnotherCopy() const { return heldByAnother_; }

    // Tells later copies which window to ask (the first copy, once its window exists).
    void Publish(HWND applicationWindow);

    // In a later copy: asks the first copy to show its window, waiting a while for that window
    // to exist when the first copy is still starting.
    void ShowRunningCopy() const;

  private:
    struct Record;
    HandleHolder mapping_;
    MappedView<Record> record_;
    bool heldByAnother_ = false;
};

// The name of the claim for a settings file's full path: the same for every spelling of the
// path that differs only in letter case.
std::string ClaimName(const std::string& fullPath);

// The name of the claim that a copy started on `settingsFile` makes: the file's full, long path
// from the current folder.
std::string ClaimNameFor(const char* settingsFile);

}  // namespace kelvray

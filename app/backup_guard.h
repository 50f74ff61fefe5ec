// While an archiver that the program started runs, Windows keeps the system awake and holds a
// logoff, restart or shutdown with a reason that it shows beside "Shut down anyway".
#pragma once

#include <windows.h>

#include "kelvray/platform/session_guard.h"

namespace kelvray {

class BackupGuard {
  public:
    explicit BackupGuard(SessionGuard& system) : system_(system) {}

    // Takes or gives back the guard as `running` says; nothing when it already stands so.
    void Follow(HWND window, bool running);
    void Release(HWND window) { Follow(window, false); }

  private:
    SessionGuard& system_;
    bool held_ = false;
};

}  // namespace kelvray

// The guard of a running backup: execution state and shutdown block reason, in pairs.
#include "backup_guard.h"

namespace kelvray {

void BackupGuard::Follow(HWND window, bool running) {
    if (running == held_ || !window) return;
    held_ = running;
    if (running) {
        system_.SetExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
        system_.CreateBlockReason(window, kBackupBlockReason);
    } else {
        system_.DestroyBlockReason(window);
        system_.SetExecutionState(ES_CONTINUOUS);
    }
}

}  // namespace kelvray

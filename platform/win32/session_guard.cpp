// The real execution-state and shutdown-block-reason calls.
#include "kelvray/platform/session_guard.h"

namespace kelvray {

void WindowsSessionGuard::SetExecutionState(std::uint32_t flags) {
    SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
}

void WindowsSessionGuard::CreateBlockReason(HWND window, const wchar_t* reason) {
    ShutdownBlockReasonCreate(window, reason);
}

void WindowsSessionGuard::DestroyBlockReason(HWND window) {
    ShutdownBlockReasonDestroy(window);
}

}  // namespace kelvray

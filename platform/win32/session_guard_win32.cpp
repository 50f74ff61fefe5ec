// The real execution-state and shutdown-block-reason calls.
#include "kelvray/platform/session_guard.h"
#include "kelvray/platform/system_function.h"

namespace kelvray {

WindowsSessionGuard::WindowsSessionGuard()
    : create_(LoadedSystemFunction<CreateFunction>("user32.dll", "ShutdownBlockReasonCreate")),
      destroy_(LoadedSystemFunction<DestroyFunction>("user32.dll", "ShutdownBlockReasonDestroy")) {}

void WindowsSessionGuard::SetExecutionState(std::uint32_t flags) {
    SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
}

void WindowsSessionGuard::CreateBlockReason(HWND window, const wchar_t* reason) {
    if (create_) create_(window, reason);
}

void WindowsSessionGuard::DestroyBlockReason(HWND window) {
    if (destroy_) destroy_(window);
}

}  // namespace kelvray

// What keeps Windows from cutting a running backup short: no idle sleep, and a logoff, restart
// or shutdown held with a reason that Windows shows. The calls sit behind an interface so that
// tests can record them in order.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kelvray {

class SessionGuard {
  public:
    virtual ~SessionGuard() = default;
    // SetThreadExecutionState with these flags.
    virtual void SetExecutionState(std::uint32_t flags) = 0;
    // ShutdownBlockReasonCreate / ShutdownBlockReasonDestroy for the window.
    virtual void CreateBlockReason(HWND window, const wchar_t* reason) = 0;
    virtual void DestroyBlockReason(HWND window) = 0;
};

// The real calls.
class WindowsSessionGuard final : public SessionGuard {
  public:
    void SetExecutionState(std::uint32_t flags) override;
    void CreateBlockReason(HWND window, const wchar_t* reason) override;
    void DestroyBlockReason(HWND window) override;
};

// The reason that Windows shows beside "Shut down anyway" while a backup runs.
inline constexpr const wchar_t* kBackupBlockReason = L"Backup in progress";

}  // namespace kelvray

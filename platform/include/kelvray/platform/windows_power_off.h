// The power-off on this Windows: the real calls behind PowerOffComputer.
#pragma once

#include <cstdint>

#include "kelvray/platform/power_off.h"

namespace kelvray {

// The dwPlatformId that GetVersionExA reports, or 0 when the call fails. Asked once at start.
std::uint32_t QueryPlatformIdentifier();

// The calls of a power-off on this Windows, for a platform identifier recorded at start.
class WindowsPowerOffCalls final : public PowerOffCalls {
  public:
    explicit WindowsPowerOffCalls(std::uint32_t platformIdentifier)
        : platformIdentifier_(platformIdentifier) {}
    bool IsNtPlatform() const override;
    bool OpenOwnProcessToken(std::uint32_t desiredAccess, TokenHandle* token) override;
    bool LookupPrivilege(const char* name, PrivilegeLuid* luid) override;
    void AdjustPrivileges(TokenHandle token, bool disableAllPrivileges,
                          const TokenPrivilegesOne* newState, std::uint32_t bufferLength,
                          TokenPrivilegesOne* previousState, std::uint32_t* returnLength) override;
    void CloseToken(TokenHandle token) override;
    bool RequestExitWindows(std::uint32_t flags, std::uint32_t reason) override;

  private:
    std::uint32_t platformIdentifier_;
};

// PowerOffComputer through those calls.
class WindowsPowerOff final : public PowerOff {
  public:
    explicit WindowsPowerOff(std::uint32_t platformIdentifier) : calls_(platformIdentifier) {}
    bool PowerOffComputer(std::uint32_t flags, std::uint32_t reason) override {
        return kelvray::PowerOffComputer(flags, reason, calls_);
    }

  private:
    WindowsPowerOffCalls calls_;
};

}  // namespace kelvray

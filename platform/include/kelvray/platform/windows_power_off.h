// The power-off on this Windows: the real calls behind PowerOffComputer.
#pragma once

#include <cstdint>

#include "kelvray/platform/power_off.h"

namespace kelvray {

// The calls of a power-off on this Windows.
class WindowsPowerOffCalls final : public PowerOffCalls {
  public:
    bool OpenOwnProcessToken(std::uint32_t desiredAccess, TokenHandle* token) override;
    bool LookupPrivilege(const char* name, PrivilegeLuid* luid) override;
    void AdjustPrivileges(TokenHandle token, bool disableAllPrivileges,
                          const TokenPrivilegesOne* newState, std::uint32_t bufferLength,
                          TokenPrivilegesOne* previousState, std::uint32_t* returnLength) override;
    void CloseToken(TokenHandle token) override;
    std::uint32_t RequestShutdown(const wchar_t* machineName, const wchar_t* message,
                                  std::uint32_t gracePeriod, std::uint32_t flags,
                                  std::uint32_t reason) override;
    bool RequestExitWindows(std::uint32_t flags, std::uint32_t reason) override;
};

// PowerOffComputer through those calls.
class WindowsPowerOff final : public PowerOff {
  public:
    bool PowerOffComputer(std::uint32_t flags, std::uint32_t reason) override {
        return kelvray::PowerOffComputer(flags, reason, calls_);
    }

  private:
    WindowsPowerOffCalls calls_;
};

}  // namespace kelvray

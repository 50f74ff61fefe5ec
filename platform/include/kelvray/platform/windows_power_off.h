// The power-off on this Windows: the real calls behind PowerOffComputer.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelvray/platform/power_off.h"

namespace kelvray {

// InitiateShutdownW as advapi32 has it, and what finds it: null where this Windows lacks it.
using InitiateShutdownFunction = DWORD(WINAPI*)(LPWSTR machineName, LPWSTR message,
                                                DWORD gracePeriod, DWORD flags, DWORD reason);
using InitiateShutdownLookup = InitiateShutdownFunction (*)();

// advapi32's InitiateShutdownW, there from Windows Vista on.
InitiateShutdownFunction LookUpInitiateShutdown();

// The calls of a power-off on this Windows.
class WindowsPowerOffCalls final : public PowerOffCalls {
  public:
    // A test finds a recording function in place of Windows' own, which would power off.
    explicit WindowsPowerOffCalls(InitiateShutdownLookup lookUp = &LookUpInitiateShutdown)
        : lookUpInitiateShutdown_(lookUp) {}
    bool OpenOwnProcessToken(std::uint32_t desiredAccess, TokenHandle* token) override;
    bool LookupPrivilege(const char* name, PrivilegeLuid* luid) override;
    void AdjustPrivileges(TokenHandle token, bool disableAllPrivileges,
                          const TokenPrivilegesOne* newState, std::uint32_t bufferLength,
                          TokenPrivilegesOne* previousState, std::uint32_t* returnLength) override;
    void CloseToken(TokenHandle token) override;
    std::uint32_t RequestShutdown(const wchar_t* machineName, const wchar_t* message,
                                  std::uint32_t gracePeriod, std::uint32_t flags,
                                  std::uint32_t reason) override;
    std::uint32_t RequestExitWindows(std::uint32_t flags, std::uint32_t reason) override;

  private:
    InitiateShutdownLookup lookUpInitiateShutdown_;
};

// PowerOffComputer through those calls.
class WindowsPowerOff final : public PowerOff {
  public:
    std::uint32_t PowerOffComputer(std::uint32_t flags, std::uint32_t reason) override {
        return kelvray::PowerOffComputer(flags, reason, calls_);
    }

  private:
    WindowsPowerOffCalls calls_;
};

}  // namespace kelvray

// Powering the computer off: the shutdown privilege enabled first, then a forced, planned
// power-off requested. The steps run against a small interface so that a recording fake can stand
// in for Windows.
#pragma once

#include <cstdint>

namespace kelvray {

inline constexpr std::uint32_t kEwxForce = 4;
inline constexpr std::uint32_t kEwxPowerOff = 8;
inline constexpr std::uint32_t kPowerOffFlags = kEwxPowerOff | kEwxForce;
// ExitWindowsEx's EWX_FORCE does nothing where Terminal Services runs, as on every supported
// Windows, so a program with unsaved work could hold the power-off. InitiateShutdownW forces
// the program's own session and every other one; it is asked first, with no grace period. A
// shutdown already scheduled (shutdown /s /t 3600, say) makes it refuse unless the grace period
// is overridden; the override wants a grace period of 0, which this one is.
inline constexpr std::uint32_t kShutdownForceOthers = 0x1;
inline constexpr std::uint32_t kShutdownForceSelf = 0x2;
inline constexpr std::uint32_t kShutdownPowerOff = 0x8;
inline constexpr std::uint32_t kShutdownGraceOverride = 0x20;
inline constexpr std::uint32_t kForcedShutdownFlags =
    kShutdownPowerOff | kShutdownForceSelf | kShutdownForceOthers | kShutdownGraceOverride;
inline constexpr std::uint32_t kShutdownGracePeriodSeconds = 0;
// What RequestShutdown answers where this Windows has no such call (ERROR_PROC_NOT_FOUND).
inline constexpr std::uint32_t kShutdownCallMissing = 127;
// The reason given with the power-off: "Other (Planned)". A reason of 0 is recorded by Windows
// as an unexpected shutdown, and may make it gather the system's state before powering off.
inline constexpr std::uint32_t kShtdnReasonMajorOther = 0x00000000;
inline constexpr std::uint32_t kShtdnReasonMinorOther = 0x00000000;
inline constexpr std::uint32_t kShtdnReasonFlagPlanned = 0x80000000;
inline constexpr std::uint32_t kPowerOffReason =
    kShtdnReasonMajorOther | kShtdnReasonMinorOther | kShtdnReasonFlagPlanned;
inline constexpr std::uint32_t kTokenAdjustPrivileges = 0x20;
inline constexpr std::uint32_t kTokenQuery = 0x08;
inline constexpr std::uint32_t kSePrivilegeEnabled = 2;
inline constexpr const char* kShutdownPrivilegeName = "SeShutdownPrivilege";

// A locally unique identifier, laid out as Windows' LUID.
struct PrivilegeLuid {
    std::uint32_t LowPart = 0;
    std::int32_t HighPart = 0;
};

// Windows' TOKEN_PRIVILEGES with exactly one entry: 16 bytes, the same layout.
struct TokenPrivilegesOne {
    std::uint32_t PrivilegeCount = 0;
    PrivilegeLuid Luid;
    std::uint32_t Attributes = 0;
};
static_assert(sizeof(TokenPrivilegesOne) == 16, "TOKEN_PRIVILEGES with one entry is 16 bytes");

using TokenHandle = void*;

// The Windows calls that a power-off makes, each passed its arguments as Windows gets them.
class PowerOffCalls {
  public:
    virtual ~PowerOffCalls() = default;
    // OpenProcessToken(GetCurrentProcess(), desiredAccess, token).
    virtual bool OpenOwnProcessToken(std::uint32_t desiredAccess, TokenHandle* token) = 0;
    // LookupPrivilegeValueA(nullptr, name, luid): the local computer.
    virtual bool LookupPrivilege(const char* name, PrivilegeLuid* luid) = 0;
    // AdjustTokenPrivileges; its result is not needed.
    virtual void AdjustPrivileges(TokenHandle token, bool disableAllPrivileges,
                                  const TokenPrivilegesOne* newState, std::uint32_t bufferLength,
                                  TokenPrivilegesOne* previousState,
                                  std::uint32_t* returnLength) = 0;
    virtual void CloseToken(TokenHandle token) = 0;
    // InitiateShutdownW(machineName, message, gracePeriod, flags, reason), looked up when first
    // asked; its error code (0 when Windows accepted the request), kShutdownCallMissing where this
    // Windows lacks the call.
    virtual std::uint32_t RequestShutdown(const wchar_t* machineName, const wchar_t* message,
                                          std::uint32_t gracePeriod, std::uint32_t flags,
                                          std::uint32_t reason) = 0;
    // ExitWindowsEx(flags, reason); 0 when Windows accepted the request, else the error that
    // GetLastError gives (never 0).
    virtual std::uint32_t RequestExitWindows(std::uint32_t flags, std::uint32_t reason) = 0;
};

// Enables the shutdown privilege (skipping what follows a failing open or lookup), then asks
// InitiateShutdownW for the forced power-off of this computer with the reason; only where that
// call is missing or refuses, requests ExitWindowsEx with flags and reason unchanged. 0 when
// Windows accepted either request; where both refused, ExitWindowsEx's error, Windows' last word.
std::uint32_t PowerOffComputer(std::uint32_t flags, std::uint32_t reason, PowerOffCalls& calls);

// What the main window asks for: the computer powered off, with these flags and this reason.
// 0 when Windows accepted the request, else the error with which it refused.
class PowerOff {
  public:
    virtual ~PowerOff() = default;
    virtual std::uint32_t PowerOffComputer(std::uint32_t flags, std::uint32_t reason) = 0;
};

}  // namespace kelvray

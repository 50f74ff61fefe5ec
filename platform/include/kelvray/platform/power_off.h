// Powering the computer off: the shutdown privilege enabled first, then a forced, planned
// power-off requested. The steps run against a small interface (PowerOffCalls) so that a
// recording fake can stand in for Windows; WindowsPowerOff makes them with the real calls.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kelvray {

// ExitWindowsEx's flags.
inline constexpr DWORD kExitWindowsFlags = EWX_POWEROFF | EWX_FORCE;
// ExitWindowsEx's EWX_FORCE does nothing where Terminal Services runs, as on every supported
// Windows, so a program with unsaved work could hold the power-off. InitiateShutdownW forces
// the program's own session and every other one; it is asked first, with no grace period and
// the grace period overridden (the override wants a grace period of 0, which this one is), so
// that the power-off is asked for at once. Windows may still refuse it while a shutdown is
// already scheduled (shutdown /s /t 3600, say: ERROR_SHUTDOWN_IS_SCHEDULED), and its
// documentation does not say whether the override wins there; any refusal passes the request
// on to ExitWindowsEx, whose answer is the one that counts.
inline constexpr DWORD kForcedShutdownFlags =
    SHUTDOWN_POWEROFF | SHUTDOWN_FORCE_SELF | SHUTDOWN_FORCE_OTHERS | SHUTDOWN_GRACE_OVERRIDE;
inline constexpr DWORD kShutdownGracePeriodSeconds = 0;
// The reason given with the power-off: "Other (Planned)". A reason of 0 is recorded by Windows
// as an unexpected shutdown, and may make it gather the system's state before powering off.
inline constexpr DWORD kPowerOffReason =
    SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;

// The Windows calls that a power-off makes, each passed its arguments as Windows gets them.
class PowerOffCalls {
  public:
    virtual ~PowerOffCalls() = default;
    // OpenProcessToken(GetCurrentProcess(), desiredAccess, token).
    virtual bool OpenOwnProcessToken(DWORD desiredAccess, HANDLE* token) = 0;
    // LookupPrivilegeValueA(nullptr, name, luid): the local computer.
    virtual bool LookupPrivilege(const char* name, LUID* luid) = 0;
    // AdjustTokenPrivileges; its result is not needed.
    virtual void AdjustPrivileges(HANDLE token, bool disableAllPrivileges,
                                  const TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                                  TOKEN_PRIVILEGES* previousState, DWORD* returnLength) = 0;
    virtual void CloseToken(HANDLE token) = 0;
    // InitiateShutdownW(machineName, message, gracePeriod, flags, reason): its error code, 0 when
    // Windows accepted the request.
    virtual DWORD RequestShutdown(const wchar_t* machineName, const wchar_t* message,
                                  DWORD gracePeriod, DWORD flags, DWORD reason) = 0;
    // ExitWindowsEx(flags, reason); 0 when Windows accepted the request, else the error that
    // GetLastError gives (never 0).
    virtual DWORD RequestExitWindows(DWORD flags, DWORD reason) = 0;
};

// Enables the shutdown privilege (skipping what follows a failing open or lookup), then asks
// InitiateShutdownW for the forced power-off of this computer with the reason; only where that
// call refuses, for whatever error, requests ExitWindowsEx with flags and reason unchanged. 0 when
// Windows accepted either request; where both refused, ExitWindowsEx's error, Windows' last word.
DWORD PowerOffComputer(DWORD flags, DWORD reason, PowerOffCalls& calls);

// What the main window asks for: the computer powered off. 0 when Windows accepted the request,
// else the error with which it refused.
class PowerOff {
  public:
    virtual ~PowerOff() = default;
    virtual DWORD PowerOffComputer() = 0;
};

// InitiateShutdownW as advapi32 has it, and ExitWindowsEx as user32 has it.
using InitiateShutdownFunction = DWORD(WINAPI*)(LPWSTR machineName, LPWSTR message,
                                                DWORD gracePeriod, DWORD flags, DWORD reason);
using ExitWindowsFunction = BOOL(WINAPI*)(UINT flags, DWORD reason);

// The calls of a power-off on this Windows.
class WindowsPowerOffCalls final : public PowerOffCalls {
  public:
    // A test hands in recording functions in place of Windows' own, which would power off.
    explicit WindowsPowerOffCalls(InitiateShutdownFunction initiateShutdown = &InitiateShutdownW,
                                  ExitWindowsFunction exitWindows = &ExitWindowsEx)
        : initiateShutdown_(initiateShutdown), exitWindows_(exitWindows) {}
    bool OpenOwnProcessToken(DWORD desiredAccess, HANDLE* token) override;
    bool LookupPrivilege(const char* name, LUID* luid) override;
    void AdjustPrivileges(HANDLE token, bool disableAllPrivileges, const TOKEN_PRIVILEGES* newState,
                          DWORD bufferLength, TOKEN_PRIVILEGES* previousState,
                          DWORD* returnLength) override;
    void CloseToken(HANDLE token) override;
    DWORD RequestShutdown(const wchar_t* machineName, const wchar_t* message, DWORD gracePeriod,
                          DWORD flags, DWORD reason) override;
    DWORD RequestExitWindows(DWORD flags, DWORD reason) override;

  private:
    InitiateShutdownFunction initiateShutdown_;
    ExitWindowsFunction exitWindows_;
};

// PowerOffComputer through those calls, with ExitWindowsEx's flags and the planned reason.
class WindowsPowerOff final : public PowerOff {
  public:
    DWORD PowerOffComputer() override {
        return kelvray::PowerOffComputer(kExitWindowsFlags, kPowerOffReason, calls_);
    }

  private:
    WindowsPowerOffCalls calls_;
};

}  // namespace kelvray

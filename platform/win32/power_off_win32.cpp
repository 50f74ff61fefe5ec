// The Windows calls behind PowerOffComputer.
#include <windows.h>

#include <cstddef>

#include "kelvray/platform/system_function.h"
#include "kelvray/platform/windows_power_off.h"

namespace kelvray {
namespace {

// The records are handed to Windows as they are, so they must be Windows' own layouts.
static_assert(sizeof(TokenPrivilegesOne) == sizeof(TOKEN_PRIVILEGES));
static_assert(offsetof(TokenPrivilegesOne, PrivilegeCount) ==
              offsetof(TOKEN_PRIVILEGES, PrivilegeCount));
static_assert(offsetof(TokenPrivilegesOne, Luid) == offsetof(TOKEN_PRIVILEGES, Privileges[0].Luid));
static_assert(offsetof(TokenPrivilegesOne, Attributes) ==
              offsetof(TOKEN_PRIVILEGES, Privileges[0].Attributes));
static_assert(sizeof(PrivilegeLuid) == sizeof(LUID));
static_assert(offsetof(PrivilegeLuid, LowPart) == offsetof(LUID, LowPart));
static_assert(offsetof(PrivilegeLuid, HighPart) == offsetof(LUID, HighPart));
static_assert(sizeof(DWORD) == sizeof(std::uint32_t));
static_assert(sizeof(TokenHandle) == sizeof(HANDLE));
static_assert(kTokenAdjustPrivileges == TOKEN_ADJUST_PRIVILEGES && kTokenQuery == TOKEN_QUERY);
static_assert(kSePrivilegeEnabled == SE_PRIVILEGE_ENABLED);
static_assert(kEwxForce == EWX_FORCE && kEwxPowerOff == EWX_POWEROFF);
static_assert(kShutdownForceOthers == SHUTDOWN_FORCE_OTHERS &&
              kShutdownForceSelf == SHUTDOWN_FORCE_SELF && kShutdownPowerOff == SHUTDOWN_POWEROFF &&
              kShutdownGraceOverride == SHUTDOWN_GRACE_OVERRIDE);
static_assert(kShutdownCallMissing == ERROR_PROC_NOT_FOUND);
static_assert(kShtdnReasonMajorOther == SHTDN_REASON_MAJOR_OTHER &&
              kShtdnReasonMinorOther == SHTDN_REASON_MINOR_OTHER &&
              kShtdnReasonFlagPlanned == SHTDN_REASON_FLAG_PLANNED);

}  // namespace

InitiateShutdownFunction LookUpInitiateShutdown() {
    // advapi32 is loaded already for the privilege steps.
    return LoadedSystemFunction<InitiateShutdownFunction>("advapi32.dll", "InitiateShutdownW");
}

bool WindowsPowerOffCalls::OpenOwnProcessToken(std::uint32_t desiredAccess, TokenHandle* token) {
    HANDLE handle = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), desiredAccess, &handle)) return false;
    *token = handle;
    return true;
}

bool WindowsPowerOffCalls::LookupPrivilege(const char* name, PrivilegeLuid* luid) {
    return ::LookupPrivilegeValueA(nullptr, name, reinterpret_cast<PLUID>(luid)) != FALSE;
}

void WindowsPowerOffCalls::AdjustPrivileges(TokenHandle token, bool disableAllPrivileges,
                                            const TokenPrivilegesOne* newState,
                                            std::uint32_t bufferLength,
                                            TokenPrivilegesOne* previousState,
                                            std::uint32_t* returnLength) {
    // Windows takes the new state through a non-const pointer but only reads it.
    ::AdjustTokenPrivileges(
        token, disableAllPrivileges ? TRUE : FALSE,
        reinterpret_cast<PTOKEN_PRIVILEGES>(const_cast<TokenPrivilegesOne*>(newState)),
        bufferLength, reinterpret_cast<PTOKEN_PRIVILEGES>(previousState),
        reinterpret_cast<PDWORD>(returnLength));
}

void WindowsPowerOffCalls::CloseToken(TokenHandle token) {
    ::CloseHandle(token);
}

std::uint32_t WindowsPowerOffCalls::RequestShutdown(const wchar_t* machineName,
                                                    const wchar_t* message,
                                                    std::uint32_t gracePeriod, std::uint32_t flags,
                                                    std::uint32_t reason) {
    const InitiateShutdownFunction initiateShutdown = lookUpInitiateShutdown_();
    if (!initiateShutdown) return kShutdownCallMissing;
    // Windows takes the texts through non-const pointers but only reads them.
    return initiateShutdown(const_cast<LPWSTR>(machineName), const_cast<LPWSTR>(message),
                            gracePeriod, flags, reason);
}

std::uint32_t WindowsPowerOffCalls::RequestExitWindows(std::uint32_t flags, std::uint32_t reason) {
    if (::ExitWindowsEx(flags, reason)) return 0;
    const DWORD error = ::GetLastError();
    // A refusal must not read as an acceptance, also where Windows left no error behind.
    return error != ERROR_SUCCESS ? error : ERROR_FUNCTION_FAILED;
}

}  // namespace kelvray

// The Windows calls behind PowerOffComputer.
#include "kelvray/platform/power_off.h"

namespace kelvray {

bool WindowsPowerOffCalls::OpenOwnProcessToken(DWORD desiredAccess, HANDLE* token) {
    return ::OpenProcessToken(::GetCurrentProcess(), desiredAccess, token) != FALSE;
}

bool WindowsPowerOffCalls::LookupPrivilege(const char* name, LUID* luid) {
    return ::LookupPrivilegeValueA(nullptr, name, luid) != FALSE;
}

void WindowsPowerOffCalls::AdjustPrivileges(HANDLE token, bool disableAllPrivileges,
                                            const TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                                            TOKEN_PRIVILEGES* previousState, DWORD* returnLength) {
    // Windows takes the new state through a non-const pointer but only reads it.
    ::AdjustTokenPrivileges(token, disableAllPrivileges ? TRUE : FALSE,
                            const_cast<TOKEN_PRIVILEGES*>(newState), bufferLength, previousState,
                            returnLength);
}

void WindowsPowerOffCalls::CloseToken(HANDLE token) {
    ::CloseHandle(token);
}

DWORD WindowsPowerOffCalls::RequestShutdown(const wchar_t* machineName, const wchar_t* message,
                                            DWORD gracePeriod, DWORD flags, DWORD reason) {
    // Windows takes the texts through non-const pointers but only reads them.
    return initiateShutdown_(const_cast<LPWSTR>(machineName), const_cast<LPWSTR>(message),
                             gracePeriod, flags, reason);
}

DWORD WindowsPowerOffCalls::RequestExitWindows(DWORD flags, DWORD reason) {
    if (exitWindows_(flags, reason)) return 0;
    const DWORD error = ::GetLastError();
    // A refusal must not read as an acceptance, also where Windows left no error behind.
    return error != ERROR_SUCCESS ? error : ERROR_FUNCTION_FAILED;
}

}  // namespace kelvray

// PowerOffComputer: the shutdown privilege enabled, then the forced power-off requested through
// InitiateShutdownW, and through ExitWindowsEx after any refusal of it; every Windows call made
// through PowerOffCalls.
#include "kelvray/platform/power_off.h"

namespace kelvray {
namespace {

// Owns the process token for the one adjustment; nothing needs it afterwards.
class TokenHolder {
  public:
    explicit TokenHolder(PowerOffCalls& system, HANDLE token) : system_(system), token_(token) {}
    ~TokenHolder() { system_.CloseToken(token_); }
    TokenHolder(const TokenHolder&) = delete;
    TokenHolder& operator=(const TokenHolder&) = delete;

    HANDLE Get() const { return token_; }

  private:
    PowerOffCalls& system_;
    HANDLE token_;
};

// Windows refuses a power-off to a process whose token lacks the enabled shutdown privilege.
// Failures here are not reported: the requests that follow are made all the same.
void EnableShutdownPrivilege(PowerOffCalls& system) {
    HANDLE rawToken = nullptr;
    if (!system.OpenOwnProcessToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) return;
    const TokenHolder token(system, rawToken);

    TOKEN_PRIVILEGES newState{};
    const bool found = system.LookupPrivilege(SE_SHUTDOWN_NAME, &newState.Privileges[0].Luid);
    newState.PrivilegeCount = 1;
    newState.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD returnLength = 0;
    if (!found) return;

    TOKEN_PRIVILEGES previousState{};
    system.AdjustPrivileges(token.Get(), false, &newState, sizeof(TOKEN_PRIVILEGES), &previousState,
                            &returnLength);
}

}  // namespace

DWORD PowerOffComputer(DWORD flags, DWORD reason, PowerOffCalls& calls) {
    EnableShutdownPrivilege(calls);
    // No machine name: this computer; no message: nothing is shown before the power-off.
    if (calls.RequestShutdown(nullptr, nullptr, kShutdownGracePeriodSeconds, kForcedShutdownFlags,
                              reason) == 0) {
        return 0;
    }
    // Whatever InitiateShutdownW refused for, ExitWindowsEx may still be allowed: it is asked after
    // any error, and its answer is the one that counts.
    return calls.RequestExitWindows(flags, reason);
}

}  // namespace kelvray

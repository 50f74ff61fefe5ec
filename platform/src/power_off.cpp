// PowerOffComputer: the shutdown privilege enabled, then the forced power-off requested through
// InitiateShutdownW or, where that cannot, ExitWindowsEx; every Windows call made through
// PowerOffCalls.
#include "kelvray/platform/power_off.h"

namespace kelvray {
namespace {

// Owns the process token for the one adjustment; nothing needs it afterwards.
class TokenHolder {
  public:
    explicit TokenHolder(PowerOffCalls& system, TokenHandle token)
        : system_(system), token_(token) {}
    ~TokenHolder() { system_.CloseToken(token_); }
    TokenHolder(const TokenHolder&) = delete;
    TokenHolder& operator=(const TokenHolder&) = delete;

    TokenHandle Get() const { return token_; }

  private:
    PowerOffCalls& system_;
    TokenHandle token_;
};

// Windows refuses a power-off to a process whose token lacks the enabled shutdown privilege.
// Failures here are not reported: the requests that follow are made all the same.
void EnableShutdownPrivilege(PowerOffCalls& system) {
    TokenHandle rawToken = nullptr;
    if (!system.OpenOwnProcessToken(kTokenAdjustPrivileges | kTokenQuery, &rawToken)) return;
    const TokenHolder token(system, rawToken);

    TokenPrivilegesOne newState;
    const bool found = system.LookupPrivilege(kShutdownPrivilegeName, &newState.Luid);
    newState.PrivilegeCount = 1;
    newState.Attributes = kSePrivilegeEnabled;
    std::uint32_t returnLength = 0;
    if (!found) return;

    TokenPrivilegesOne previousState;
    system.AdjustPrivileges(token.Get(), false, &newState, sizeof(TokenPrivilegesOne),
                            &previousState, &returnLength);
}

}  // namespace

std::uint32_t PowerOffComputer(std::uint32_t flags, std::uint32_t reason, PowerOffCalls& calls) {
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

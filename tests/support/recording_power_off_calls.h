// A recording stand-in for the Windows calls of a power-off: each call written down as one line
// with its arguments as Windows would get them, and each answer set by the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kelvray/platform/power_off.h"

namespace kelvray::test {

class RecordingPowerOffCalls final : public PowerOffCalls {
  public:
    bool openSucceeds = true;
    bool lookupSucceeds = true;
    // What InitiateShutdownW answers: 0 when it accepts the request.
    std::uint32_t initiateShutdownAnswer = 0;
    // What ExitWindowsEx answers: 0 when it accepts the request, else the error it leaves.
    std::uint32_t exitWindowsAnswer = 0;
    std::vector<std::string> calls;

    static HANDLE Token() { return reinterpret_cast<HANDLE>(0x4c); }
    static constexpr LUID kShutdownLuid{0x13, 7};

    bool OpenOwnProcessToken(DWORD desiredAccess, HANDLE* token) override {
        calls.push_back("OpenOwnProcessToken(" + Hex(desiredAccess) + ")");
        if (!openSucceeds) return false;
        *token = Token();
        return true;
    }

    bool LookupPrivilege(const char* name, LUID* luid) override {
        calls.push_back(std::string("LookupPrivilege(") + name + ")");
        if (!lookupSucceeds) return false;
        *luid = kShutdownLuid;
        return true;
    }

    void AdjustPrivileges(HANDLE token, bool disableAllPrivileges, const TOKEN_PRIVILEGES* newState,
                          DWORD bufferLength, TOKEN_PRIVILEGES* previousState,
                          DWORD* returnLength) override {
        const bool previousIsBuffer = previousState != nullptr && previousState != newState;
        calls.push_back("AdjustPrivileges(" + TokenText(token) +
                        ", disableAll=" + std::to_string(disableAllPrivileges) +
                        ", count=" + std::to_string(newState->PrivilegeCount) +
                        ", luid=" + std::to_string(newState->Privileges[0].Luid.LowPart) + ":" +
                        std::to_string(newState->Privileges[0].Luid.HighPart) +
                        ", attributes=" + std::to_string(newState->Privileges[0].Attributes) +
                        ", length=" + std::to_string(bufferLength) + ", previous=" +
                        (previousIsBuffer ? "buffer" : "missing") + ", returnLength=" +
                        (returnLength ? std::to_string(*returnLength) : "missing") + ")");
        // Windows fills both; the routine must not depend on them.
        if (previousState) *previousState = TOKEN_PRIVILEGES{};
        if (returnLength) *returnLength = 16;
    }

    void CloseToken(HANDLE token) override {
        calls.push_back("CloseToken(" + TokenText(token) + ")");
    }

    DWORD RequestShutdown(const wchar_t* machineName, const wchar_t* message, DWORD gracePeriod,
                          DWORD flags, DWORD reason) override {
        calls.push_back("InitiateShutdownW(machine=" + Text(machineName) +
                        ", message=" + Text(message) + ", grace=" + std::to_string(gracePeriod) +
                        ", flags=" + Hex(flags) + ", reason=" + Hex(reason) + ")");
        return initiateShutdownAnswer;
    }

    DWORD RequestExitWindows(DWORD flags, DWORD reason) override {
        calls.push_back("RequestExitWindows(" + Hex(flags) + ", " + Hex(reason) + ")");
        return exitWindowsAnswer;
    }

  private:
    static std::string Hex(std::uint32_t value) {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        do {
            text.insert(text.begin(), digits[value % 16]);
            value /= 16;
        } while (value != 0);
        return "0x" + text;
    }
    static std::string TokenText(HANDLE token) {
        return token == Token() ? "token" : "unknown token";
    }
    // The tests pass ASCII only, or no text at all.
    static std::string Text(const wchar_t* text) {
        if (!text) return "null";
        std::string narrow = "\"";
        for (; *text; ++text) narrow += static_cast<char>(*text);
        return narrow + "\"";
    }
};

// The lines of a power-off as Windows must get them, spelled out as the documentation gives the
// values: the token opened with TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, the shutdown privilege
// enabled, then InitiateShutdownW for this computer with no message, no grace period, and
// SHUTDOWN_POWEROFF | SHUTDOWN_FORCE_SELF | SHUTDOWN_FORCE_OTHERS | SHUTDOWN_GRACE_OVERRIDE
// (0x8 | 0x2 | 0x1 | 0x20); ExitWindowsEx with
// EWX_POWEROFF | EWX_FORCE. The reason is "Other (Planned)": SHTDN_REASON_MAJOR_OTHER |
// SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED.
inline const std::string kOpenTokenLine = "OpenOwnProcessToken(0x28)";
inline const std::string kLookupLine = "LookupPrivilege(SeShutdownPrivilege)";
inline const std::string kAdjustLine =
    "AdjustPrivileges(token, disableAll=0, count=1, luid=19:7, attributes=2, length=16, "
    "previous=buffer, returnLength=0)";
inline const std::string kCloseTokenLine = "CloseToken(token)";
inline const std::string kForcedShutdownLine =
    "InitiateShutdownW(machine=null, message=null, grace=0, flags=0x2b, reason=0x80000000)";
inline const std::string kExitWindowsLine = "RequestExitWindows(0xc, 0x80000000)";

// InitiateShutdownW's answers that the tests give: ERROR_CALL_NOT_IMPLEMENTED (Wine's) and
// ERROR_PROC_NOT_FOUND (another error, from a Windows that lost the call); and the refusals that
// both calls may answer on a real PC: a shutdown scheduled already, the right to shut down taken
// away by policy, and ERROR_NOT_READY.
inline constexpr std::uint32_t kCallNotImplemented = 120;
inline constexpr std::uint32_t kProcedureNotFound = 127;
inline constexpr std::uint32_t kShutdownIsScheduled = 1190;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kNotReady = 21;

}  // namespace kelvray::test

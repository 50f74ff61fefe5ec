// The Windows objects of a settings file's claim, behind the seam that the claim's protocol
// (app/settings_file_claim.h) makes them through: the named section and mutex, the security that
// both get, and what it is built from (the user's SID), and the settings file's full path.
#pragma once

#include <windows.h>

#include <string>

namespace kelvray {

// The named objects of a claim, made through these calls so that a test can answer for Windows.
class ClaimObjects {
  public:
    // A handle (null when the call failed) with the thread's last error right after the call.
    struct Made {
        HANDLE handle;
        DWORD error;
    };
    virtual ~ClaimObjects() = default;
    // CreateFileMappingA of a page-file section of `size` bytes.
    virtual Made MakeSection(const std::string& name, SECURITY_ATTRIBUTES* security,
                             DWORD size) = 0;
    // OpenFileMappingA for reading.
    virtual HANDLE OpenSectionForReading(const std::string& name) = 0;
    // CreateMutexA, not owned.
    virtual Made MakeMutex(const std::string& name, SECURITY_ATTRIBUTES* security) = 0;
};

class WindowsClaimObjects final : public ClaimObjects {
  public:
    Made MakeSection(const std::string& name, SECURITY_ATTRIBUTES* security, DWORD size) override;
    HANDLE OpenSectionForReading(const std::string& name) override;
    Made MakeMutex(const std::string& name, SECURITY_ATTRIBUTES* security) override;
};

// The security that both objects of a claim get: full access for the user's own copies, and a
// medium mandatory label, so that an ordinary copy can open the claim of an elevated one.
class ClaimSecurity {
  public:
    ClaimSecurity();
    ~ClaimSecurity();
    ClaimSecurity(const ClaimSecurity&) = delete;
    ClaimSecurity& operator=(const ClaimSecurity&) = delete;
    // Null, for the system's default, where the descriptor cannot be made.
    SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// The SID of the user this process runs for, as text; empty when it cannot be read.
std::string UserSidText();

// The full path of the file, its long form where the file exists (a short 8.3 name and the long
// one are the same file).
std::string FullLongPath(const char* fileName);

}  // namespace kelvray

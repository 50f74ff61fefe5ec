// What a failed backup asks of Windows about its destination: whether a drive's root is there,
// how much room its drive or share has left, and whether this program runs elevated. Behind an
// interface so that tests can answer; WindowsDestinationDrives asks Windows, through DriveCalls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvray {

class DestinationDrives {
  public:
    virtual ~DestinationDrives() = default;
    // GetDriveTypeA of the drive's root ("Q:\") answers DRIVE_NO_ROOT_DIR.
    virtual bool RootMissing(char drive) const = 0;
    // The bytes free to this user on the drive or share whose root is `root` ("D:\" or
    // "\\server\share\"); nothing where GetDiskFreeSpaceExA does not answer.
    virtual std::optional<std::uint64_t> FreeBytes(const std::string& root) const = 0;
    // The process runs with the elevated half of a split token (TokenElevationTypeFull), the one
    // that does not see the drives mapped in the user's ordinary logon session; false where that
    // cannot be asked.
    virtual bool Elevated() const = 0;
};

// The failure report's text for a backup to `destination` that failed with `failure`: with the
// word on its drive where the destination begins with a drive letter whose root is not there;
// otherwise with the free space of the destination's drive or share where that answers; otherwise
// the failure as it is.
std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives);

// The Windows calls behind WindowsDestinationDrives, each answering as Windows does, so that a
// test can give every answer.
class DriveCalls {
  public:
    virtual ~DriveCalls() = default;
    // GetDriveTypeA(root).
    virtual UINT DriveType(const char* root) const = 0;
    // GetDiskFreeSpaceExA(root)'s bytes free to the caller; nothing where the call fails.
    virtual std::optional<std::uint64_t> FreeBytesAvailable(const char* root) const = 0;
    // GetTokenInformation(TokenElevationType) of this process's token; nothing where the token
    // cannot be opened or asked.
    virtual std::optional<TOKEN_ELEVATION_TYPE> ElevationType() const = 0;
};

class WindowsDriveCalls final : public DriveCalls {
  public:
    UINT DriveType(const char* root) const override;
    std::optional<std::uint64_t> FreeBytesAvailable(const char* root) const override;
    std::optional<TOKEN_ELEVATION_TYPE> ElevationType() const override;
};

class WindowsDestinationDrives final : public DestinationDrives {
  public:
    // Through Windows' own calls.
    WindowsDestinationDrives();
    explicit WindowsDestinationDrives(const DriveCalls& calls) : calls_(calls) {}

    bool RootMissing(char drive) const override;
    std::optional<std::uint64_t> FreeBytes(const std::string& root) const override;
    bool Elevated() const override;

  private:
    const DriveCalls& calls_;
};

}  // namespace kelvray

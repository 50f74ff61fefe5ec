// The destination's drive on this Windows: the real calls behind DestinationDrives.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "kelvray/platform/destination_drive.h"

namespace kelvray {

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

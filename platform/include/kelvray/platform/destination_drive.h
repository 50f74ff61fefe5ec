// What a failed backup asks of Windows about its destination: whether a drive's root is there,
// and whether this program runs elevated. Behind an interface so that tests can answer.
#pragma once

#include <string>
#include <string_view>

namespace kelvray {

class DestinationDrives {
  public:
    virtual ~DestinationDrives() = default;
    // GetDriveTypeA of the drive's root ("Q:\") answers DRIVE_NO_ROOT_DIR.
    virtual bool RootMissing(char drive) const = 0;
    // The process token is elevated (TokenElevation); false where that cannot be asked.
    virtual bool Elevated() const = 0;
};

class WindowsDestinationDrives final : public DestinationDrives {
  public:
    bool RootMissing(char drive) const override;
    bool Elevated() const override;
};

// The failure report's text for a backup to `destination` that failed with `failure`: with the
// word on its drive where the destination begins with a drive letter whose root is not there,
// otherwise the failure as it is.
std::string BackupFailureText(std::string_view failure, std::string_view destination,
                              const DestinationDrives& drives);

}  // namespace kelvray

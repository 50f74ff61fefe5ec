// The Windows calls behind DestinationDrives, and what their answers mean for a destination.
#include <windows.h>

#include "kelvray/platform/destination_drive.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

UINT WindowsDriveCalls::DriveType(const char* root) const {
    return ::GetDriveTypeA(root);
}

std::optional<std::uint64_t> WindowsDriveCalls::FreeBytesAvailable(const char* root) const {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExA(root, &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

std::optional<TOKEN_ELEVATION_TYPE> WindowsDriveCalls::ElevationType() const {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return std::nullopt;
    const HandleHolder token(rawToken);
    TOKEN_ELEVATION_TYPE type{};
    DWORD length = 0;
    if (!::GetTokenInformation(token.get(), TokenElevationType, &type, sizeof type, &length))
        return std::nullopt;
    return type;
}

namespace {

const DriveCalls& WindowsCalls() {
    static const WindowsDriveCalls calls;
    return calls;
}

}  // namespace

WindowsDestinationDrives::WindowsDestinationDrives() : calls_(WindowsCalls()) {}

// Only a root that no volume answers for is missing: a drive of any type, or one whose type
// Windows cannot tell (DRIVE_UNKNOWN), is there.
bool WindowsDestinationDrives::RootMissing(char drive) const {
    const char root[] = {drive, ':', '\\', '\0'};
    return calls_.DriveType(root) == DRIVE_NO_ROOT_DIR;
}

std::optional<std::uint64_t> WindowsDestinationDrives::FreeBytes(const std::string& root) const {
    return calls_.FreeBytesAvailable(root.c_str());
}

// Only the elevated half of a split token (an administrator with UAC on, run as administrator)
// stands in a logon session of its own without the user's mapped drives. An administrator with
// UAC off or the built-in Administrator has no split token (TokenElevationTypeDefault), and
// there the drive is missing for another reason.
bool WindowsDestinationDrives::Elevated() const {
    return calls_.ElevationType() == TokenElevationTypeFull;
}

}  // namespace kelvray

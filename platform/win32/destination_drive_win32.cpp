// The Windows calls behind DestinationDrives.
#include <windows.h>

#include "kelvray/platform/destination_drive.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

bool WindowsDestinationDrives::RootMissing(char drive) const {
    const char root[] = {drive, ':', '\\', '\0'};
    return ::GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR;
}

bool WindowsDestinationDrives::Elevated() const {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return false;
    const HandleHolder token(rawToken);
    TOKEN_ELEVATION elevation{};
    DWORD length = 0;
    if (!::GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &length))
        return false;
    return elevation.TokenIsElevated != 0;
}

}  // namespace kelvray

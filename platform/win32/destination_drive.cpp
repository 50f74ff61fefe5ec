// The Windows calls behind WindowsDestinationDrives, each answering as Windows does.
#include <windows.h>

#include "kelvray/platform/destination_drive.h"
#include "kelvray/platform/win32_handles.h"

#include <string>
#include <vector>

namespace kelvray {

UINT WindowsDriveCalls::DriveType(const char* root) const {
    return ::GetDriveTypeA(root);
}

std::optional<std::uint64_t> WindowsDriveCalls::FreeBytesAvailable(const char* folder) const {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

std::optional<TOKEN_ELEVATION_TYPE> WindowsDriveCalls::ElevationType() const {
    HandleHolder token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return std::nullopt;
    TOKEN_ELEVATION_TYPE type{};
    DWORD length = 0;
    if (!::GetTokenInformation(token.get(), TokenElevationType, &type, sizeof type, &length))
        return std::nullopt;
    return type;
}

LONG WindowsDriveCalls::OpenCurrentUserKey(const char* subkey) const {
    HKEY rawKey = nullptr;
    const LONG result = ::RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_QUERY_VALUE, &rawKey);
    const RegistryKeyHolder key(result == ERROR_SUCCESS ? rawKey : nullptr);
    return result;
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> WindowsDriveCalls::FileAttributes(const char* path) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return std::nullopt;
    return data;
}

// FileTimeToLocalFileTime would apply today's daylight-saving bias to a time of another season.
std::optional<SYSTEMTIME> WindowsDriveCalls::LocalTimeOf(const FILETIME& time) const {
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!::FileTimeToSystemTime(&time, &universal) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return std::nullopt;
    return local;
}

std::vector<WIN32_FIND_DATAA> WindowsDriveCalls::FindFiles(const char* pattern) const {
    std::vector<WIN32_FIND_DATAA> found(1);
    const FindHolder search(::FindFirstFileA(pattern, &found.back()));
    if (search.get() == INVALID_HANDLE_VALUE) return {};
    found.emplace_back();
    while (::FindNextFileA(search.get(), &found.back())) found.emplace_back();
    found.pop_back();
    return found;
}

}  // namespace kelvray

// The Windows calls behind DestinationDrives, and what their answers mean for a destination: its
// drive, its folders and files, and the user's mapped drives.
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
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return std::nullopt;
    const HandleHolder token(rawToken);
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

namespace {

std::uint64_t Bytes(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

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

// Windows keeps each mapping made with "Reconnect at sign-in" (a persistent one) under
// HKCU\Network\<letter>, its RemotePath the share; the elevated half of a split token reads the
// same user's hive. A key that is there but may not be read is there all the same.
bool WindowsDestinationDrives::MappedByUser(char drive) const {
    const LONG result = calls_.OpenCurrentUserKey((std::string("Network\\") + drive).c_str());
    return result == ERROR_SUCCESS || result == ERROR_ACCESS_DENIED;
}

std::optional<std::uint64_t> WindowsDestinationDrives::FreeBytes(const std::string& folder) const {
    return calls_.FreeBytesAvailable(folder.c_str());
}

std::optional<FileFacts> WindowsDestinationDrives::FileAt(const std::string& path) const {
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = calls_.FileAttributes(path.c_str());
    if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    FileFacts facts;
    facts.bytes = Bytes(data->nFileSizeHigh, data->nFileSizeLow);
    if (const std::optional<SYSTEMTIME> local = calls_.LocalTimeOf(data->ftLastWriteTime)) {
        facts.lastWritten =
            LocalDateTime{local->wYear,   local->wMonth,  local->wDay,         local->wHour,
                          local->wMinute, local->wSecond, local->wMilliseconds};
    }
    return facts;
}

bool WindowsDestinationDrives::FolderThere(const std::string& path) const {
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = calls_.FileAttributes(path.c_str());
    return data && (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<FoundFile> WindowsDestinationDrives::FilesIn(const std::string& folder,
                                                         const std::string& namePrefix) const {
    std::vector<FoundFile> files;
    for (const WIN32_FIND_DATAA& entry : calls_.FindFiles((folder + namePrefix + "*").c_str())) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        files.push_back({entry.cFileName, Bytes(entry.nFileSizeHigh, entry.nFileSizeLow)});
    }
    return files;
}

// Only the elevated half of a split token (an administrator with UAC on, run as administrator)
// stands in a logon session of its own without the user's mapped drives. An administrator with
// UAC off or the built-in Administrator has no split token (TokenElevationTypeDefault), and
// there the drive is missing for another reason.
bool WindowsDestinationDrives::Elevated() const {
    return calls_.ElevationType() == TokenElevationTypeFull;
}

}  // namespace kelvray

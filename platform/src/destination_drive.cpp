// What each answer of the destination's drive calls means: a drive that is not there, the user's
// mapped drives, an elevated process, a file's size and time, a folder, and a folder's files; and
// an archive read back within its bound.
#include "kelvray/platform/destination_drive.h"

#include "kelvray/platform/archive_read_back.h"

#include <string>
#include <vector>

namespace kelvray {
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

ArchiveVerdict WindowsDestinationDrives::ReadBack(const std::string& path) const {
    return ReadBackArchiveWithin(path, kArchiveReadBackBound);
}

}  // namespace kelvray

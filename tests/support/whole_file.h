// A file's bytes read to its end: the files of a test folder, a run's record, and the files under
// /proc that Wine shows on drive Z:, which report a size of 0 and so are read until nothing more
// comes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kelvray::test {

// The whole file at `path`; nullopt when it cannot be opened. A writer may still hold it open.
inline std::optional<std::string> ReadWholeFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

}  // namespace kelvray::test

// The system calls that the search for 7z.exe asks through its seam.
#include "kelvray/platform/archiver_search.h"

#include "kelvray/platform/win32_handles.h"

#include <algorithm>
#include <vector>

namespace kelvray {

namespace {

// A folder name from a call that fills a buffer of MAX_PATH and returns the length it wrote.
template <typename Call>
std::string FolderFrom(Call call) {
    char buffer[MAX_PATH + 1] = {};
    const UINT length = call(buffer, MAX_PATH + 1);
    return length > 0 && length <= MAX_PATH ? std::string(buffer, length) : std::string();
}

}  // namespace

bool WindowsArchiverSearch::FoundByUsualSearch(const char* program) {
    // SearchPathA with the folders spelled out in CreateProcess's order: the system's own
    // default order for SearchPath puts the current folder elsewhere and leaves the program's
    // folder out.
    char module[MAX_PATH + 1] = {};
    const DWORD moduleLength = GetModuleFileNameA(nullptr, module, MAX_PATH + 1);
    std::string own = moduleLength > 0 && moduleLength <= MAX_PATH ? module : "";
    own.resize(std::min(own.size(), own.find_last_of('\\')));
    const std::string windows =
        FolderFrom([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); });
    const std::vector<std::string> folders = {
        own,
        FolderFrom([](char* b, UINT n) { return GetCurrentDirectoryA(n, b); }),
        FolderFrom([](char* b, UINT n) { return GetSystemDirectoryA(b, n); }),
        windows.empty() ? std::string() : InFolder(windows, "System"),
        windows,
        Environment("PATH").value_or(""),
    };
    std::string searchPath;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        if (!searchPath.empty()) searchPath += ';';
        searchPath += folder;
    }
    char found[MAX_PATH + 1] = {};
    return SearchPathA(searchPath.c_str(), program, nullptr, MAX_PATH + 1, found, nullptr) != 0;
}

std::optional<std::string> WindowsArchiverSearch::RegistryString(HKEY root, REGSAM view,
                                                                 const char* key,
                                                                 const char* value) {
    HKEY rawKey = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE | view, &rawKey) != ERROR_SUCCESS)
        return std::nullopt;
    const RegistryKeyHolder opened(rawKey);
    // RegGetValueA makes sure of the ending zero, and with RRF_RT_REG_SZ alone it also takes an
    // expandable string and expands it. The size can grow between the calls (or with the
    // expansion), so a buffer that turns out short is made larger.
    DWORD size = 0;
    LSTATUS status =
        RegGetValueA(opened.get(), nullptr, value, RRF_RT_REG_SZ, nullptr, nullptr, &size);
    std::vector<char> text;
    for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
        text.assign(size + 1, '\0');
        size = static_cast<DWORD>(text.size());
        status =
            RegGetValueA(opened.get(), nullptr, value, RRF_RT_REG_SZ, nullptr, text.data(), &size);
        if (status == ERROR_SUCCESS) return std::string(text.data());
        if (status == ERROR_MORE_DATA) status = ERROR_SUCCESS;
    }
    return std::nullopt;
}

std::optional<std::string> WindowsArchiverSearch::Environment(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<char> value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    return std::string(value.data(), length);
}

bool WindowsArchiverSearch::IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace kelvray

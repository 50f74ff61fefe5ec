// A stand-in for 7z.exe that records how it was started, so that tests see every launch and
// choose how long the archiver runs and how it ends.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void AppendLine(const std::string& path, const std::string& line) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // One write per run, so that a reader never sees half a line.
    const std::string record = line + "\n";
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
}

DWORD ExitCodeFrom(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    char text[32] = {};
    DWORD got = 0;
    ReadFile(file, text, sizeof text - 1, &got, nullptr);
    CloseHandle(file);
    return static_cast<DWORD>(std::strtoul(text, nullptr, 10));
}

}  // namespace

// Appends its whole command line to archiver-runs.txt beside itself, stays while archiver-hold
// exists there, and exits with the number in archiver-exit-code.txt (0 without it).
int main() {
    const std::string folder = OwnFolder();
    AppendLine(folder + "\\archiver-runs.txt", GetCommandLineA());
    // Held runs end at the latest after two minutes, so a failed test leaves nothing behind.
    const DWORD start = GetTickCount();
    while (Exists(folder + "\\archiver-hold") && GetTickCount() - start < 120000) Sleep(20);
    return static_cast<int>(ExitCodeFrom(folder + "\\archiver-exit-code.txt"));
}

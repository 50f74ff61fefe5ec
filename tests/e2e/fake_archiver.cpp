// A stand-in for 7z.exe that records how it was started, so that tests see every launch and
// choose how long the archiver runs and how it ends; a run that ends with 0 leaves a whole archive
// of one file where its command line names it, as 7-Zip would.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "kelvray/command_words.h"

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

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A stored archive of one file, "stand-in.txt" holding "stand-in" (its CRC-32 written as 7-Zip
// would write it), as APPNOTE lays one out.
std::string OneFileArchive() {
    const std::string name = "stand-in.txt";
    const std::string data = "stand-in";
    constexpr std::uint32_t kCrc = 0x209481A7;
    const auto header = [&](std::string& out, bool central) {
        Put32(out, central ? 0x02014B50 : 0x04034B50);
        if (central) Put16(out, 0x003F);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, 0);  // stored
        Put32(out, 0x5A210000);
        Put32(out, kCrc);
        Put32(out, static_cast<std::uint32_t>(data.size()));
        Put32(out, static_cast<std::uint32_t>(data.size()));
        Put16(out, static_cast<std::uint32_t>(name.size()));
        Put16(out, 0);
        if (central) {
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            Put32(out, 0x20);
            Put32(out, 0);  // its local header at the start
        }
        out += name;
    };
    std::string archive;
    header(archive, false);
    archive += data;
    const std::size_t directoryAt = archive.size();
    header(archive, true);
    const std::size_t directoryBytes = archive.size() - directoryAt;
    Put32(archive, 0x06054B50);
    Put32(archive, 0);
    Put16(archive, 1);
    Put16(archive, 1);
    Put32(archive, static_cast<std::uint32_t>(directoryBytes));
    Put32(archive, static_cast<std::uint32_t>(directoryAt));
    Put16(archive, 0);
    return archive;
}

void WriteArchive(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string bytes = OneFileArchive();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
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
    const DWORD exitCode = ExitCodeFrom(folder + "\\archiver-exit-code.txt");
    if (exitCode == 0) {
        if (const std::optional<std::string> archive = kelvray::ArchiveWrittenBy(GetCommandLineA()))
            WriteArchive(*archive);
    }
    return static_cast<int>(exitCode);
}

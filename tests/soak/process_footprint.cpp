// Reads another process's handles, GDI and USER objects and memory, from the Windows side and,
// under Wine, from the Linux side through drive Z:.
#include "process_footprint.h"

#include <winternl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "whole_file.h"

namespace kelvray::soak {
namespace {

using test::ReadWholeFile;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle) CloseHandle(handle);
    }
};
using ProcessHandle = std::unique_ptr<void, HandleCloser>;

struct FindCloser {
    void operator()(HANDLE search) const {
        if (search != INVALID_HANDLE_VALUE) FindClose(search);
    }
};

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// The names in a folder, "." and ".." left out; nullopt when the folder cannot be listed.
std::optional<std::vector<std::string>> Names(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::unique_ptr<void, FindCloser> holder(search);
    std::vector<std::string> names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &entry));
    return names;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ProcFolder(int unixProcessId) {
    return "Z:\\proc\\" + std::to_string(unixProcessId);
}

// The number of a "Name:   1234 kB" or "Name:  5" line of /proc/<pid>/status.
std::optional<unsigned long long> StatusValue(const std::string& status, const std::string& name) {
    const std::size_t at = status.find("\n" + name + ":");
    if (at == std::string::npos) return std::nullopt;
    return std::strtoull(status.c_str() + at + name.size() + 2, nullptr, 10);
}

// The system handle table in its extended form, whose process ids are not cut to 16 bits.
struct HandleEntry {
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};
struct HandleTable {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr NTSTATUS kStatusInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

std::optional<unsigned> CountSystemHandles(DWORD processId) {
    using QuerySystemInformation = NTSTATUS(NTAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return std::nullopt;
    std::vector<std::uint64_t> buffer(1 << 16);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const ULONG size = static_cast<ULONG>(buffer.size() * sizeof buffer[0]);
        const NTSTATUS status =
            query(kSystemExtendedHandleInformation, buffer.data(), size, &needed);
        if (status == kStatusInfoLengthMismatch) {
            buffer.resize(
                std::max<std::size_t>(buffer.size() * 2, needed / sizeof buffer[0] + 1024));
            continue;
        }
        if (status != 0) return std::nullopt;
        const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
        unsigned count = 0;
        for (ULONG_PTR i = 0; i < table->count; ++i)
            if (table->entries[i].processId == processId) ++count;
        return count;
    }
    return std::nullopt;
}

// Wine keeps each process's GDI objects in a table of 65,536 entries of 24 bytes that the
// process's PEB points to (GdiSharedHandleTable, at 0xF8 in a 64-bit PEB); an entry whose type
// byte (at 14) is not 0 is a live object. Entries are handed out from the start of the table, so
// the reading stops at the first page that no entry has ever used: reading a page makes it
// resident in the process, which would show as growth of the memory being measured. Windows
// lays its table out otherwise, so this count is made under Wine only.
std::optional<unsigned> CountWineGdiObjects(HANDLE process) {
#ifdef _WIN64
    constexpr std::size_t kTableOffsetInPeb = 0xF8;
    constexpr std::size_t kEntries = 0x10000;
    constexpr std::size_t kEntrySize = 24;
    constexpr std::size_t kTypeOffset = 14;
    constexpr std::size_t kPage = 4096;
    PROCESS_BASIC_INFORMATION basic{};
    ULONG got = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &got) !=
            0 ||
        !basic.PebBaseAddress)
        return std::nullopt;
    std::uint64_t table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process,
                           reinterpret_cast<const char*>(basic.PebBaseAddress) + kTableOffsetInPeb,
                           &table, sizeof table, &read) ||
        table == 0)
        return std::nullopt;
    // Whole entries are read: 3 pages hold 512 of them.
    constexpr std::size_t kChunkEntries = 3 * kPage / kEntrySize;
    std::vector<unsigned char> chunk(kChunkEntries * kEntrySize);
    unsigned live = 0;
    for (std::size_t first = 0; first < kEntries; first += kChunkEntries) {
        const auto* address = reinterpret_cast<const char*>(table) + first * kEntrySize;
        if (!ReadProcessMemory(process, address, chunk.data(), chunk.size(), &read) ||
            read != chunk.size())
            return std::nullopt;
        // The first entries are reserved and stay zero, so only a later empty chunk ends it.
        bool everUsed = false;
        for (std::size_t i = 0; i < kChunkEntries; ++i) {
            const unsigned char* entry = &chunk[i * kEntrySize];
            if (entry[kTypeOffset] != 0) ++live;
            everUsed = everUsed || std::any_of(entry, entry + kEntrySize,
                                               [](unsigned char byte) { return byte != 0; });
        }
        if (!everUsed && first > 0) break;
    }
    return live;
#else
    (void)process;
    return std::nullopt;
#endif
}

struct WindowCount {
    DWORD processId;
    unsigned count;
};

BOOL CALLBACK CountChild(HWND /*window*/, LPARAM context) {
    ++reinterpret_cast<WindowCount*>(context)->count;
    return TRUE;
}

void CountWithDescendants(HWND window, WindowCount& count) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != count.processId) return;
    ++count.count;
    EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&count));
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM context) {
    CountWithDescendants(window, *reinterpret_cast<WindowCount*>(context));
    return TRUE;
}

unsigned CountWindows(DWORD processId) {
    WindowCount count{processId, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not top-level windows and are listed apart.
    for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
        CountWithDescendants(window, count);
    return count.count;
}

}  // namespace

std::optional<int> UnixProcessOf(const std::string& exeName, const std::string& markerFile) {
    const auto entries = Names("Z:\\proc");
    if (!entries) return std::nullopt;
    const std::string wanted = Lower(exeName);
    std::optional<int> found;
    for (const std::string& name : *entries) {
        if (name.empty() || !std::all_of(name.begin(), name.end(),
                                         [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        const int id = std::atoi(name.c_str());
        const auto commandLine = ReadWholeFile(ProcFolder(id) + "\\cmdline");
        if (!commandLine || Lower(*commandLine).find(wanted) == std::string::npos) continue;
        const std::string marker = ProcFolder(id) + "\\cwd\\" + markerFile;
        if (GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        if (found) return std::nullopt;  // two candidates: neither can be trusted
        found = id;
    }
    return found;
}

Footprint ReadFootprint(DWORD processId, std::optional<int> unixProcessId) {
    Footprint footprint;
    if (unixProcessId) {
        const std::string folder = ProcFolder(*unixProcessId);
        if (const auto status = ReadWholeFile(folder + "\\status")) {
            footprint.residentKiB = StatusValue(*status, "VmRSS");
            footprint.anonymousKiB = StatusValue(*status, "RssAnon");
            footprint.threads = StatusValue(*status, "Threads");
        }
        if (const auto descriptors = Names(folder + "\\fd"))
            footprint.descriptors = static_cast<unsigned>(descriptors->size());
    }
    ProcessHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (process) {
        DWORD handles = 0;
        if (GetProcessHandleCount(process.get(), &handles)) footprint.reportedHandles = handles;
        footprint.reportedGdiObjects = GetGuiResources(process.get(), GR_GDIOBJECTS);
        footprint.reportedUserObjects = GetGuiResources(process.get(), GR_USEROBJECTS);
        if (UnderWine()) footprint.countedGdiObjects = CountWineGdiObjects(process.get());
    }
    footprint.countedHandles = CountSystemHandles(processId);
    footprint.countedWindows = CountWindows(processId);
    return footprint;
}

std::string Figure(const std::optional<unsigned long long>& value) {
    return value ? std::to_string(*value) : std::string("n/a");
}

}  // namespace kelvray::soak

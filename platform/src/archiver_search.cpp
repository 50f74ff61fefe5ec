// The search for 7z.exe beyond the usual one: its order over the places that 7-Zip's installer
// records, asked through the seam, and what the launch gives CreateProcess as the program.
#include "kelvray/platform/archiver_search.h"

namespace kelvray {
namespace {

constexpr const char* kSevenZipKey = "SOFTWARE\\7-Zip";

}  // namespace

std::string InFolder(std::string folder, const char* name) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + name;
}

std::optional<std::string> ArchiverBeyondUsualSearch(ArchiverSearch& system, const char* program) {
    if (system.FoundByUsualSearch(program)) return std::nullopt;

    // Both registry views are read explicitly, so that either build finds a 64-bit and a 32-bit
    // install alike; the current user's key has no views.
    const struct {
        HKEY root;
        REGSAM view;
    } keys[] = {{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
                {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
                {HKEY_CURRENT_USER, 0}};
    for (const auto& key : keys) {
        for (const char* value : {"Path64", "Path"}) {
            const std::optional<std::string> folder =
                system.RegistryString(key.root, key.view, kSevenZipKey, value);
            if (!folder || folder->empty()) continue;
            const std::string path = InFolder(*folder, program);
            if (system.IsFile(path)) return path;
        }
    }
    for (const char* variable : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const std::optional<std::string> folder = system.Environment(variable);
        if (!folder || folder->empty()) continue;
        const std::string path = InFolder(InFolder(*folder, "7-Zip"), program);
        if (system.IsFile(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> ArchiverProgramToRun(ArchiverSearch& system,
                                                const std::string& program) {
    if (program.find_first_of("\\/:") != std::string::npos) return program;
    return ArchiverBeyondUsualSearch(system, program.c_str());
}

}  // namespace kelvray

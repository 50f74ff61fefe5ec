// Where 7z.exe is looked for when the usual search for a program does not find it: the folders
// that 7-Zip's installer records in the registry, then its folder under the program-files folders.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kelvray {

// What the search asks of the system, so that its order can be checked against a table.
class ArchiverSearch {
  public:
    virtual ~ArchiverSearch() = default;
    // Whether CreateProcess, given `program` without a path, would find it: the program's own
    // folder, the current folder, the system folder, the 16-bit system folder, the Windows folder
    // and the folders on PATH, in that order.
    virtual bool FoundByUsualSearch(const char* program) = 0;
    // A string value of `key` under `root`; `view` is KEY_WOW64_64KEY, KEY_WOW64_32KEY or 0.
    // Nothing when the key or value is missing or is not a string.
    virtual std::optional<std::string> RegistryString(HKEY root, REGSAM view, const char* key,
                                                      const char* value) = 0;
    // An environment variable's value; nothing when it is not set.
    virtual std::optional<std::string> Environment(const char* name) = 0;
    // Whether `path` names a file (not a folder).
    virtual bool IsFile(const std::string& path) = 0;
};

// The real system.
class WindowsArchiverSearch : public ArchiverSearch {
  public:
    bool FoundByUsualSearch(const char* program) override;
    std::optional<std::string> RegistryString(HKEY root, REGSAM view, const char* key,
                                              const char* value) override;
    std::optional<std::string> Environment(const char* name) override;
    bool IsFile(const std::string& path) override;
};

// The path of `name` in `folder`, with one backslash between them.
std::string InFolder(std::string folder, const char* name);

// The full path of `program` (7z.exe, or another program of 7-Zip's) where 7-Zip's installer
// put it, where the usual search does not find it:
// the folder in the value Path64, then Path, of SOFTWARE\7-Zip under HKEY_LOCAL_MACHINE in its
// 64-bit view, then in its 32-bit view, then under HKEY_CURRENT_USER; then "7-Zip" under
// %ProgramW6432%, %ProgramFiles% and %ProgramFiles(x86)%. A place counts only when the program
// is there. Nothing when the usual search finds it (the launch then leaves the search to
// CreateProcess, as it always did) or when no place has it.
std::optional<std::string> ArchiverBeyondUsualSearch(ArchiverSearch& system, const char* program);

// What CreateProcess is given as the program to run for `program`: a program given with a path,
// as it is; one given by name alone, ArchiverBeyondUsualSearch's path; otherwise nothing, and
// CreateProcess searches for the command line's first word as it always did.
std::optional<std::string> ArchiverProgramToRun(ArchiverSearch& system, const std::string& program);

}  // namespace kelvray

// What another process holds, read from outside: kernel handles, GDI and USER objects, and, for a
// process under Wine, its resident memory and open descriptors on the Linux side.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kelvray::soak {

// One reading. A figure that could not be read stays nullopt and is printed as such.
struct Footprint {
    // What Windows reports through GetProcessHandleCount and GetGuiResources; Wine answers 0
    // for all three, which is kept here as read and not taken for a measurement.
    std::optional<DWORD> reportedHandles;
    std::optional<DWORD> reportedGdiObjects;
    std::optional<DWORD> reportedUserObjects;

    // Counted instead: entries of the system handle table owned by the process, live entries of
    // its GDI handle table, and its windows (top-level ones, hidden ones included, and every
    // descendant), the USER objects that a program most often leaks.
    std::optional<unsigned> countedHandles;
    std::optional<unsigned> countedGdiObjects;
    std::optional<unsigned> countedWindows;

    // From /proc/<unix pid>/ through drive Z:, in KiB, and the number of open descriptors.
    std::optional<unsigned long long> residentKiB;   // VmRSS
    std::optional<unsigned long long> anonymousKiB;  // RssAnon: heap and stacks, no mapped files
    std::optional<unsigned> descriptors;
    std::optional<unsigned long long> threads;
};

// The Linux process that runs the Windows process whose current directory holds `markerFile`
// and whose command line names `exeName`; nullopt when there is not exactly one. Wine keeps a
// process's Unix working directory at its Windows current directory, which is how the two are
// matched: a unique file in that folder names the process.
std::optional<int> UnixProcessOf(const std::string& exeName, const std::string& markerFile);

// Reads everything that can be read about the process now, memory first: reading the GDI table
// touches the pages it reads in the process.
Footprint ReadFootprint(DWORD processId, std::optional<int> unixProcessId);

// A figure for printing: the number, or "n/a".
std::string Figure(const std::optional<unsigned long long>& value);

}  // namespace kelvray::soak

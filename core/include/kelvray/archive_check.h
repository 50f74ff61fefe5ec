// Whether a ZIP archive that 7-Zip wrote is whole: read back from its end records and its list
// of files (the central directory) alone, never its files' data, so that a backup of many
// gigabytes is checked in a few reads. An archive is whole where its end-of-central-directory
// record closes the file, the ZIP64 end records stand where a field of it says so and agree with
// it, its list of files stands right before them with the size they give, and that list holds
// as many entries as they count, each naming a place inside the data.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvray {

// An archive's bytes as the check reads them: at an offset, from a file whose size it is given.
class ArchiveBytes {
  public:
    virtual ~ArchiveBytes() = default;
    // Reads `length` bytes at `offset` (which the check keeps inside the file) into `into`: 0
    // where all of them were read, otherwise the system's error code (ERROR_HANDLE_EOF where the
    // file ended before them).
    virtual std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) = 0;
};

enum class ArchiveState {
    Whole,       // whole, with at least one file
    Torn,        // not a whole archive: cut short, or its records do not hold together
    Empty,       // whole, but without a file (none at all, or folders alone)
    Missing,     // no file at its path
    Unreadable,  // an error while reading it
    NoAnswer,    // its drive or share did not answer within kArchiveReadBackBound
};

// Where a torn archive goes wrong.
enum class ArchivePart {
    Data,              // before its list of files: the file ends in the data
    CentralDirectory,  // in its list of files
    EndRecord,         // in the records that close the list
};

// How long the read-back waits for a drive or share to answer before it says that it did not.
inline constexpr std::chrono::seconds kArchiveReadBackBound{60};

struct ArchiveVerdict {
    ArchiveState state = ArchiveState::Missing;
    std::uint64_t bytes = 0;    // the file's size, where it was there
    std::uint64_t files = 0;    // Whole: its entries that are not folders
    std::uint64_t folders = 0;  // Whole, Empty: its entries that are folders
    // Whole, Empty: where its list of files stands and its size, end records not counted.
    std::uint64_t directoryOffset = 0;
    std::uint64_t directoryBytes = 0;
    // Torn: where, and whether the file ends there (cut short) or its records there are wrong.
    ArchivePart part = ArchivePart::Data;
    bool cut = false;
    // Unreadable: the system's error code, and its words where the reader gave them.
    std::uint32_t systemError = 0;
    std::string systemMessage;
    // Whether the archive's writes were flushed before it was read; otherwise the error that
    // refused it (a read-only medium, access denied), with its words. Set by the platform's read.
    bool flushed = true;
    std::uint32_t flushError = 0;
    std::string flushMessage;
    // The flush itself failed on a handle that may write (a share's "Delayed Write Failed"):
    // writes may be lost, whatever the end records say.
    bool flushFailed = false;
};

// The verdict on the archive of `fileBytes` bytes that `bytes` reads: Whole, Torn, Empty or
// Unreadable. Reads the last 22 bytes, the last 65,557 where a comment (or a tear) keeps the end
// record from standing there, the ZIP64 end records where they are there, and the list of files
// once, front to back, in reads of at most a few hundred kilobytes.
ArchiveVerdict CheckArchive(std::uint64_t fileBytes, ArchiveBytes& bytes);

}  // namespace kelvray

// The archive that 7-Zip wrote, read back from its end: its writes flushed first where Windows
// lets a program do so, then its end records and its list of files read at their offsets for the
// core's verdict (CheckArchive). The Windows calls stand behind ArchiveFileCalls, so that a test
// can answer each and record what was read; ReadBackArchiveWithin bounds the whole read for a
// drive or share that does not answer.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "kelvray/archive_check.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

// The calls on one file, each answering as Windows does: 0, or the system's error code.
class ArchiveFileCalls {
  public:
    virtual ~ArchiveFileCalls() = default;
    // CreateFileA(path, GENERIC_READ, plus GENERIC_WRITE where `forWriting`, every share mode,
    // OPEN_EXISTING): 7-Zip, Explorer or a scanner holding the file do not keep it from being
    // opened, nor this open from them. The file stays open until the next Open or Close.
    virtual std::uint32_t Open(const std::string& path, bool forWriting) = 0;
    // FlushFileBuffers on the open file.
    virtual std::uint32_t Flush() = 0;
    // GetFileSizeEx of the open file.
    virtual std::uint32_t Size(std::uint64_t& bytes) = 0;
    // ReadFile of `length` bytes at `offset` (an OVERLAPPED's offset on a synchronous handle):
    // ERROR_HANDLE_EOF where the file ends before all of them.
    virtual std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) = 0;
    virtual void Close() = 0;
    // FormatMessageA's words for a code (SystemErrorMessage).
    virtual std::string Message(std::uint32_t code) const = 0;
};

class WindowsArchiveFileCalls final : public ArchiveFileCalls {
  public:
    std::uint32_t Open(const std::string& path, bool forWriting) override;
    std::uint32_t Flush() override;
    std::uint32_t Size(std::uint64_t& bytes) override;
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override;
    void Close() override { file_.reset(); }
    std::string Message(std::uint32_t code) const override;

  private:
    HandleHolder file_;
};

// The verdict on the archive at `path`: Missing where Windows finds no file or no folder of its
// path there; otherwise opened for writing and flushed (a share sends what it still holds, and
// says a write that failed late), or, where the open for writing or the flush is refused (a
// read-only medium, access denied, a handle that allows no writer), read all the same with
// `flushed` false and why; then checked by CheckArchive. Unreadable with the system's code and
// words where the open, the size or a read fails.
ArchiveVerdict ReadBackArchive(const std::string& path, ArchiveFileCalls& calls);

// ReadBackArchive on a thread of its own with `calls`, waited for at most `bound`: a drive or
// share that does not answer gives NoAnswer in about that time, its read cancelled
// (CancelSynchronousIo) and left to end by itself on its thread, which owns `calls`. Meant for a
// thread that may wait, never for the window's.
ArchiveVerdict ReadBackArchiveWithin(
    const std::string& path, std::chrono::milliseconds bound,
    std::unique_ptr<ArchiveFileCalls> calls = std::make_unique<WindowsArchiveFileCalls>());

}  // namespace kelvray

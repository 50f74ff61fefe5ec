// The archive's file as Windows opens, flushes and reads it, and the read-back on a thread of its
// own, waited for within a bound.
#include <windows.h>

#include "kelvray/platform/archive_read_back.h"
#include "kelvray/platform/bounded_work.h"
#include "kelvray/platform/system_message.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace kelvray {

std::uint32_t WindowsArchiveFileCalls::Open(const std::string& path, bool forWriting) {
    file_.reset();
    const DWORD access = GENERIC_READ | (forWriting ? GENERIC_WRITE : 0);
    HANDLE file =
        ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ::GetLastError();
    file_.reset(file);
    return 0;
}

std::uint32_t WindowsArchiveFileCalls::Flush() {
    return ::FlushFileBuffers(file_.get()) ? 0 : ::GetLastError();
}

std::uint32_t WindowsArchiveFileCalls::Size(std::uint64_t& bytes) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file_.get(), &size)) return ::GetLastError();
    bytes = static_cast<std::uint64_t>(size.QuadPart);
    return 0;
}

std::uint32_t WindowsArchiveFileCalls::ReadAt(std::uint64_t offset, void* into,
                                              std::size_t length) {
    auto* out = static_cast<char*>(into);
    while (length > 0) {
        // On a handle opened without FILE_FLAG_OVERLAPPED the read is synchronous and starts at
        // the OVERLAPPED's offset, whatever the file pointer.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(length, 1 << 20));
        DWORD got = 0;
        if (!::ReadFile(file_.get(), out, wanted, &got, &at)) return ::GetLastError();
        if (got == 0) return ERROR_HANDLE_EOF;
        out += got;
        offset += got;
        length -= got;
    }
    return 0;
}

std::string WindowsArchiveFileCalls::Message(std::uint32_t code) const {
    return SystemErrorMessage(code);
}

namespace {

// The calls of a read-back that its caller stopped waiting for: each call after the stop is
// refused, so that a read cancelled between two calls does not start the next.
class StoppableCalls final : public ArchiveFileCalls {
  public:
    explicit StoppableCalls(std::unique_ptr<ArchiveFileCalls> calls) : calls_(std::move(calls)) {}
    void Stop() { stopped_ = true; }

    std::uint32_t Open(const std::string& path, bool forWriting) override {
        return stopped_ ? ERROR_OPERATION_ABORTED : calls_->Open(path, forWriting);
    }
    std::uint32_t Flush() override { return stopped_ ? ERROR_OPERATION_ABORTED : calls_->Flush(); }
    std::uint32_t Size(std::uint64_t& bytes) override {
        return stopped_ ? ERROR_OPERATION_ABORTED : calls_->Size(bytes);
    }
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        return stopped_ ? ERROR_OPERATION_ABORTED : calls_->ReadAt(offset, into, length);
    }
    void Close() override { calls_->Close(); }
    std::string Message(std::uint32_t code) const override { return calls_->Message(code); }

  private:
    std::unique_ptr<ArchiveFileCalls> calls_;
    std::atomic<bool> stopped_{false};
};

}  // namespace

ArchiveVerdict ReadBackArchiveWithin(const std::string& path, std::chrono::milliseconds bound,
                                     std::unique_ptr<ArchiveFileCalls> calls) {
    // What the read's thread shares with this one: whichever of the two is last lets it go.
    struct Work {
        std::string path;
        std::unique_ptr<StoppableCalls> calls;
        ArchiveVerdict verdict;
    };
    auto work = std::make_shared<Work>();
    work->path = path;
    work->calls = std::make_unique<StoppableCalls>(std::move(calls));
    if (RunWithin(
            bound, [work] { work->verdict = ReadBackArchive(work->path, *work->calls); },
            [&work] { work->calls->Stop(); }))
        return std::move(work->verdict);
    ArchiveVerdict verdict;
    verdict.state = ArchiveState::NoAnswer;
    return verdict;
}

}  // namespace kelvray

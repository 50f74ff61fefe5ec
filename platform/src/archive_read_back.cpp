// The archive read back through its file's calls: opened, flushed where it can be, checked.
#include "kelvray/platform/archive_read_back.h"

namespace kelvray {
namespace {

// Windows' codes that the read-back tells apart.
constexpr std::uint32_t kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t kPathNotFound = 3;  // ERROR_PATH_NOT_FOUND

// The open file's bytes, for the core's check.
class OpenArchive final : public ArchiveBytes {
  public:
    explicit OpenArchive(ArchiveFileCalls& calls) : calls_(calls) {}
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        return calls_.ReadAt(offset, into, length);
    }

  private:
    ArchiveFileCalls& calls_;
};

ArchiveVerdict Unreadable(std::uint32_t error, const ArchiveFileCalls& calls,
                          ArchiveVerdict verdict) {
    verdict.state = ArchiveState::Unreadable;
    verdict.systemError = error;
    verdict.systemMessage = calls.Message(error);
    return verdict;
}

}  // namespace

ArchiveVerdict ReadBackArchive(const std::string& path, ArchiveFileCalls& calls) {
    ArchiveVerdict verdict;
    // A handle that may write is what FlushFileBuffers needs; the flush makes a share send what
    // it still holds of 7-Zip's writes, and answer for a write that failed after 7-Zip's ended.
    std::uint32_t error = calls.Open(path, true);
    if (error == kFileNotFound || error == kPathNotFound) {
        verdict.state = ArchiveState::Missing;
        return verdict;
    }
    if (error == 0) {
        error = calls.Flush();
        verdict.flushFailed = error != 0;
    }
    if (error != 0) {
        verdict.flushed = false;
        verdict.flushError = error;
        verdict.flushMessage = calls.Message(error);
        calls.Close();
        error = calls.Open(path, false);
        if (error == kFileNotFound || error == kPathNotFound) {
            verdict = ArchiveVerdict{};
            verdict.state = ArchiveState::Missing;
            return verdict;
        }
        if (error != 0) return Unreadable(error, calls, std::move(verdict));
    }
    std::uint64_t bytes = 0;
    error = calls.Size(bytes);
    if (error != 0) {
        calls.Close();
        return Unreadable(error, calls, std::move(verdict));
    }
    OpenArchive archive(calls);
    ArchiveVerdict checked = CheckArchive(bytes, archive);
    calls.Close();
    checked.flushed = verdict.flushed;
    checked.flushError = verdict.flushError;
    checked.flushMessage = std::move(verdict.flushMessage);
    checked.flushFailed = verdict.flushFailed;
    if (checked.state == ArchiveState::Unreadable)
        checked.systemMessage = calls.Message(checked.systemError);
    return checked;
}

}  // namespace kelvray

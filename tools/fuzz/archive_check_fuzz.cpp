// Fuzz target: an archive's verdict on arbitrary bytes read as the file. Every read stays inside
// the file; a whole or empty archive's list of files lies inside it, before its end, and counts
// a file for a whole one; the end region and the list are read no more than once each, beside the
// end records; and the same bytes give the same verdict again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kelvray/archive_check.h"

namespace {

using kelvray::ArchiveBytes;
using kelvray::ArchiveState;
using kelvray::ArchiveVerdict;
using kelvray::CheckArchive;

constexpr std::uint64_t kEndRegionBytes = 22 + 0xFFFF;
constexpr std::uint64_t kEndRecordsBytes = 22 + 20 + 56;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "archive check fault: %s\n", what);
    std::abort();
}

void Require(bool condition, const char* what) {
    if (!condition) Fail(what);
}

class Bytes final : public ArchiveBytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        Require(offset <= size_ && length <= size_ - offset, "a read outside the file");
        std::memcpy(into, data_ + offset, length);
        read += length;
        lowest = offset < lowest ? offset : lowest;
        return 0;
    }
    std::uint64_t read = 0;
    std::uint64_t lowest = UINT64_MAX;

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const ArchiveVerdict verdict = CheckArchive(size, bytes);
    Require(verdict.state == ArchiveState::Whole || verdict.state == ArchiveState::Torn ||
                verdict.state == ArchiveState::Empty,
            "a verdict that the bytes alone cannot give");
    Require(verdict.bytes == size, "the verdict's size is not the file's");
    Require(bytes.read <= kEndRegionBytes + kEndRecordsBytes + size, "bytes read more than once");
    if (verdict.state == ArchiveState::Whole || verdict.state == ArchiveState::Empty) {
        Require(verdict.directoryOffset + verdict.directoryBytes + 22 <= size,
                "a list of files beyond the end record");
        Require((verdict.state == ArchiveState::Whole) == (verdict.files > 0),
                "a whole archive without a file, or an empty one with one");
        const std::uint64_t endRegion = size > kEndRegionBytes ? size - kEndRegionBytes : 0;
        const std::uint64_t from =
            verdict.directoryOffset < endRegion ? verdict.directoryOffset : endRegion;
        Require(bytes.lowest >= from, "a read before the list of files and the end region");
        Require(bytes.read <= kEndRegionBytes + kEndRecordsBytes + verdict.directoryBytes,
                "more read than the end region, the end records and the list of files");
    } else {
        Require(verdict.files == 0, "a torn archive that counts files");
    }
    Bytes again(data, size);
    const ArchiveVerdict second = CheckArchive(size, again);
    Require(second.state == verdict.state && second.files == verdict.files &&
                second.part == verdict.part && second.cut == verdict.cut,
            "the same bytes give another verdict");
    return 0;
}

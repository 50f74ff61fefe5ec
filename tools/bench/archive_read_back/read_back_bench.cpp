// The archive read-back's cost on one archive, beside reading the whole file: the verdict, then
// for each way the bytes read, the reads and the time (the read-back's the median of its runs).
// Run by tools/bench/archive_read_back/run, which times `7za t` beside it.
//
//   read_back_bench.exe ARCHIVE [RUNS]
//
// Prints one line: verdict files bytes readBackMs readBackBytes readBackReads wholeMs wholeBytes
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kelvray/platform/archive_read_back.h"
#include "kelvray/platform/win32_handles.h"

namespace {

using kelvray::ArchiveFileCalls;
using kelvray::ArchiveState;
using kelvray::ArchiveVerdict;
using kelvray::HandleHolder;
using kelvray::WindowsArchiveFileCalls;

// Windows' calls, counting what they read.
class CountingCalls final : public ArchiveFileCalls {
  public:
    std::uint32_t Open(const std::string& path, bool forWriting) override {
        return calls_.Open(path, forWriting);
    }
    std::uint32_t Flush() override { return calls_.Flush(); }
    std::uint32_t Size(std::uint64_t& bytes) override { return calls_.Size(bytes); }
    std::uint32_t ReadAt(std::uint64_t offset, void* into, std::size_t length) override {
        bytes += length;
        ++reads;
        return calls_.ReadAt(offset, into, length);
    }
    void Close() override { calls_.Close(); }
    std::string Message(std::uint32_t code) const override { return calls_.Message(code); }

    std::uint64_t bytes = 0;
    std::uint64_t reads = 0;

  private:
    WindowsArchiveFileCalls calls_;
};

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

const char* StateName(ArchiveState state) {
    switch (state) {
        case ArchiveState::Whole:
            return "whole";
        case ArchiveState::Torn:
            return "torn";
        case ArchiveState::Empty:
            return "empty";
        case ArchiveState::Missing:
            return "missing";
        case ArchiveState::Unreadable:
            return "unreadable";
        case ArchiveState::NoAnswer:
            return "no-answer";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_back_bench.exe ARCHIVE [RUNS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    std::vector<double> times;
    ArchiveVerdict verdict;
    CountingCalls counted;
    for (int run = 0; run < runs; ++run) {
        CountingCalls calls;
        LARGE_INTEGER start{}, end{};
        QueryPerformanceCounter(&start);
        verdict = kelvray::ReadBackArchive(path, calls);
        QueryPerformanceCounter(&end);
        times.push_back(Milliseconds(start, end));
        counted.bytes = calls.bytes;
        counted.reads = calls.reads;
    }
    std::sort(times.begin(), times.end());

    // The whole file, front to back in reads of a megabyte.
    const HandleHolder file(CreateFileA(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", path.c_str(), GetLastError());
        return 1;
    }
    std::vector<char> buffer(1 << 20);
    std::uint64_t wholeBytes = 0;
    DWORD got = 0;
    LARGE_INTEGER start{}, end{};
    QueryPerformanceCounter(&start);
    while (ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0)
        wholeBytes += got;
    QueryPerformanceCounter(&end);

    std::printf("%s %llu %llu %.3f %llu %llu %.1f %llu\n", StateName(verdict.state),
                static_cast<unsigned long long>(verdict.files),
                static_cast<unsigned long long>(verdict.bytes), times[times.size() / 2],
                static_cast<unsigned long long>(counted.bytes),
                static_cast<unsigned long long>(counted.reads), Milliseconds(start, end),
                static_cast<unsigned long long>(wholeBytes));
    return 0;
}

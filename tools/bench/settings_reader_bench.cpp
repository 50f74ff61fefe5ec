// Throughput of loading a settings file whose first line is 64 MiB, beside a plain read of the
// same bytes: the line reader should cost little more than the reading itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kelvray/settings_reader.h"

namespace {

constexpr std::size_t kFirstLineSize = 64u << 20;

std::string& FilePath() {
    static std::string path;
    return path;
}

std::size_t& FileSize() {
    static std::size_t size = 0;
    return size;
}

// The file's bytes through read(2), as a settings file would be read on this system.
class PosixByteSource : public kelvray::ByteSource {
  public:
    explicit PosixByteSource(int descriptor) : descriptor_(descriptor) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(descriptor_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw kelvray::InOutError(errno);
        }
    }

  private:
    int descriptor_;
};

class Descriptor {
  public:
    explicit Descriptor(const char* path) : descriptor_(::open(path, O_RDONLY)) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }

  private:
    int descriptor_;
};

bool WriteSettingsFile() {
    char path[] = "/tmp/kelvray-bench-XXXXXX";
    const int descriptor = ::mkstemp(path);
    if (descriptor < 0) return false;
    FilePath() = path;
    std::string bytes(kFirstLineSize, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    bytes += "\r\nC:\\Work\r\n12:30\r\n18:00\r\n23:00\r\n23:30\r\n";
    FileSize() = bytes.size();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    return written == bytes.size();
}

void BM_ReadSettings(benchmark::State& state) {
    for (auto _ : state) {
        Descriptor file(FilePath().c_str());
        if (file.Get() < 0) {
            state.SkipWithError("cannot open the settings file");
            break;
        }
        PosixByteSource source(file.Get());
        kelvray::SettingsValues values = kelvray::ReadSettings(source);
        if (values.destinationBase.size() != kFirstLineSize || values.exitTime != "23:30") {
            state.SkipWithError("the settings were misread");
            break;
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize()));
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMillisecond);

// Reads the whole file into buffer, which holds FileSize() bytes; false on a short read.
bool ReadWholeFile(char* buffer, benchmark::State& state) {
    Descriptor file(FilePath().c_str());
    if (file.Get() < 0) {
        state.SkipWithError("cannot open the settings file");
        return false;
    }
    PosixByteSource source(file.Get());
    std::size_t total = 0;
    while (total < FileSize()) {
        const std::size_t got = source.Read(buffer + total, FileSize() - total);
        if (got == 0) break;
        total += got;
    }
    if (total != FileSize()) state.SkipWithError("short read");
    return total == FileSize();
}

// The same bytes into a buffer of the file's size, new at each load as the reader's result is:
// the kernel's first writes to fresh pages are paid by both.
void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<char[]> buffer(new char[FileSize()]);
        if (!ReadWholeFile(buffer.get(), state)) break;
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The copy out of the page cache alone, into one buffer kept warm across loads: the floor that
// no reader returning the bytes in new memory can reach.
void BM_PlainReadReusedBuffer(benchmark::State& state) {
    std::vector<char> buffer(FileSize());
    for (auto _ : state) {
        if (!ReadWholeFile(buffer.data(), state)) break;
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize()));
}
BENCHMARK(BM_PlainReadReusedBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!WriteSettingsFile()) {
        std::fprintf(stderr, "cannot write the settings file in /tmp\n");
        if (!FilePath().empty()) std::remove(FilePath().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(FilePath().c_str());
    return 0;
}

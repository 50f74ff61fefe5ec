// Fuzz target: the settings reader on arbitrary bytes, handed over in reads of sizes taken from the
// input, checked against the line rules and against reading the same bytes in one piece.
//
// Input layout: byte 0 holds in its low four bits how many read sizes follow (0 to 15) and in its
// high four bits the read that fails (1 to 15 for the first to fifteenth read, 0 for none); then
// come the read sizes, one byte each (0 means "one byte", so every read gives something), used in
// turn and again from the start; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvray/settings_file.h"

namespace {

using kelvray::ByteSource;
using kelvray::EInOutError;
using kelvray::ReadSettings;
using kelvray::SettingsValues;

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = 26;
constexpr int kFailureCode = 1117;  // ERROR_IO_DEVICE: any code is carried through unchanged

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "settings reader fault: %s\n", what);
    std::abort();
}

void Require(bool condition, const char* what) {
    if (!condition) Fail(what);
}

// The file's bytes in reads of the given sizes; the read numbered failingRead (from 1) throws.
class SplitSource : public ByteSource {
  public:
    SplitSource(std::string_view bytes, std::vector<std::size_t> sizes, std::size_t failingRead)
        : bytes_(bytes), sizes_(std::move(sizes)), failingRead_(failingRead) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        Require(buffer != nullptr && size != 0, "read asked for no room");
        ++reads_;
        if (reads_ == failingRead_) throw EInOutError(kFailureCode);
        const std::size_t left = bytes_.size() - position_;
        std::size_t count = size < left ? size : left;
        if (!sizes_.empty()) {
            const std::size_t planned = sizes_[(reads_ - 1) % sizes_.size()];
            if (planned < count) count = planned;
        }
        // The room the reader offers must be all its own: ASan checks both of its ends.
        buffer[0] = buffer[size - 1] = '\x5A';
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

  private:
    std::string_view bytes_;
    std::vector<std::size_t> sizes_;
    std::size_t failingRead_;
    std::size_t position_ = 0;
    std::size_t reads_ = 0;
};

// The line rules applied byte by byte: a byte-order mark at the start is dropped, LF or CR LF ends
// a line, any other CR is dropped, a Ctrl-Z as a line's first byte ends the file, line 1 is always
// read and lines 2 to 6 while the file goes on. A Ctrl-Z inside a line may be read as an ordinary
// byte or as the end of the file, so the model stops at the first one: `settledLines` lines are
// exact, and the line after them begins with `openPrefix`, whatever else it holds.
struct Expected {
    std::vector<std::string> lines;
    std::size_t settledLines = 0;
    std::string openPrefix;
    bool open = false;
};

Expected ModelRead(std::string_view bytes) {
    Expected expected;
    // A UTF-8 byte-order mark at the very start is not part of the file's text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t position =
        bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    for (int line = 0; line < 6; ++line) {
        const bool atEnd = position == bytes.size() || bytes[position] == kEndOfText;
        if (line > 0 && atEnd) break;
        std::string value;
        bool first = true;
        while (position < bytes.size()) {
            const char byte = bytes[position];
            if (first && byte == kEndOfText) break;
            first = false;
            ++position;
            if (byte == kLineFeed) break;
            if (byte == kCarriageReturn) continue;
            if (byte == kEndOfText) {
                expected.open = true;
                expected.openPrefix = value;
                return expected;
            }
            value += byte;
        }
        expected.lines.push_back(value);
        ++expected.settledLines;
    }
    return expected;
}

std::vector<std::string> AsLines(const SettingsValues& v) {
    return {v.destinationBase, v.source,           v.backupTime,
            v.shutdownTime,    v.notShutdownAfter, v.exitTime};
}

void CheckAgainstModel(const std::vector<std::string>& got, const Expected& expected) {
    for (const std::string& value : got) {
        Require(value.find(kLineFeed) == std::string::npos, "a value holds an LF");
        Require(value.find(kCarriageReturn) == std::string::npos, "a value holds a CR");
    }
    for (std::size_t i = 0; i < expected.settledLines; ++i) {
        Require(got[i] == expected.lines[i], "a line differs from the line rules");
    }
    if (expected.open) {
        const std::string& line = got[expected.settledLines];
        Require(line.compare(0, expected.openPrefix.size(), expected.openPrefix) == 0,
                "the line with a Ctrl-Z inside lost what stands before it");
    } else {
        // The file ended within six lines: every line it did not hold is empty.
        for (std::size_t i = expected.settledLines; i < got.size(); ++i) {
            Require(got[i].empty(), "a line the file does not hold is not empty");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t sizeCount = data[0] & 0x0F;
    const std::size_t failingRead = data[0] >> 4;
    if (size < 1 + sizeCount) return 0;
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < sizeCount; ++i) sizes.push_back(data[1 + i] + std::size_t{1});
    const std::string_view file(reinterpret_cast<const char*>(data) + 1 + sizeCount,
                                size - 1 - sizeCount);

    SplitSource whole(file, {}, 0);
    const std::vector<std::string> inOnePiece = AsLines(ReadSettings(whole));
    CheckAgainstModel(inOnePiece, ModelRead(file));

    // How the bytes are split into reads changes nothing; a failing read reaches the caller as
    // the I/O failure it was, with its code, and leaks nothing on the way.
    SplitSource split(file, sizes, failingRead);
    try {
        Require(AsLines(ReadSettings(split)) == inOnePiece, "the split reads read differently");
    } catch (const EInOutError& error) {
        Require(failingRead != 0, "an I/O failure from a source that never fails");
        Require(error.Code() == kFailureCode, "the I/O failure lost its code");
    }
    return 0;
}

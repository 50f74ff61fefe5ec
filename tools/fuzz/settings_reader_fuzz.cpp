// Fuzz target: the settings reader on arbitrary bytes, handed over in reads of sizes taken from the
// input, checked against the line rules (over bytes, or over 16-bit units after a UTF-16 mark)
// and against reading the same bytes in one piece.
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

#include "kelvray/settings_reader.h"
#include "kelvray/utf8.h"

namespace {

using kelvray::ByteSource;
using kelvray::InOutError;
using kelvray::IsValidUtf8;
using kelvray::ReadSettings;
using kelvray::SettingsEncodingError;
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
        if (reads_ == failingRead_) throw InOutError(kFailureCode);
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

// The line rules over the 16-bit units after a UTF-16 mark, each value written in UTF-8; or the
// failure (and no lines): half a unit where a unit is read, or a surrogate half without its
// other half.
struct Utf16Expected {
    std::vector<std::string> lines;
    std::string failure;
};

void AppendCharacter(std::string& text, std::uint32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    // The lead byte's top bits say how many six-bit continuation bytes follow.
    int continuations = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    const std::uint32_t leadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(leadMarks[continuations] | (character >> (6 * continuations)));
    while (continuations-- > 0) {
        text += static_cast<char>(0x80 | ((character >> (6 * continuations)) & 0x3F));
    }
}

Utf16Expected ModelReadUtf16(std::string_view bytes, bool bigEndian, const char* encoding) {
    Utf16Expected expected;
    std::size_t position = 2;
    const std::string oddBytes = std::string("dbackcfg.txt starts with the ") + encoding +
                                 " byte-order mark but holds an odd number of bytes";
    // 0 at the end, 1 for half a unit, 2 for a whole unit (in `unit`).
    const auto next = [&](std::uint32_t& unit) {
        const std::size_t left = bytes.size() - position;
        if (left < 2) return static_cast<int>(left);
        const auto first = static_cast<unsigned char>(bytes[position]);
        const auto second = static_cast<unsigned char>(bytes[position + 1]);
        unit = bigEndian ? (first << 8 | second) : (second << 8 | first);
        return 2;
    };
    const auto isHigh = [](std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    for (int line = 1; line <= 6; ++line) {
        const std::string halfPair = "Line " + std::to_string(line) + " of dbackcfg.txt is not " +
                                     encoding + " text: it holds half of a surrogate pair";
        std::uint32_t unit = 0;
        int got = next(unit);
        if (got == 1) {
            return {{}, oddBytes};
        }
        if (line > 1 && (got == 0 || unit == static_cast<std::uint32_t>(kEndOfText))) break;
        std::string value;
        if (got == 2 && unit != static_cast<std::uint32_t>(kEndOfText)) {
            std::uint32_t high = 0;
            while ((got = next(unit)) == 2) {
                position += 2;
                if (high != 0) {
                    if (!isLow(unit)) {
                        return {{}, halfPair};
                    }
                    AppendCharacter(value, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                    high = 0;
                } else if (unit == static_cast<std::uint32_t>(kLineFeed)) {
                    break;
                } else if (isLow(unit)) {
                    return {{}, halfPair};
                } else if (isHigh(unit)) {
                    high = unit;
                } else if (unit != static_cast<std::uint32_t>(kCarriageReturn)) {
                    AppendCharacter(value, unit);
                }
            }
            if (got == 1) {
                return {{}, oddBytes};
            }
            if (high != 0) {
                return {{}, halfPair};
            }
        }
        expected.lines.push_back(value);
    }
    expected.lines.resize(6);
    return expected;
}

// What a read gave: the six values, or the failure of a file that is not UTF-16 text.
struct Outcome {
    std::vector<std::string> lines;
    std::string failure;
    bool operator==(const Outcome& other) const {
        return lines == other.lines && failure == other.failure;
    }
};

Outcome Read(ByteSource& source) {
    Outcome outcome;
    try {
        outcome.lines = AsLines(ReadSettings(source));
    } catch (const SettingsEncodingError& error) {
        outcome.failure = error.what();
    }
    return outcome;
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
    const Outcome inOnePiece = Read(whole);
    const bool littleEndian = file.substr(0, 2) == "\xFF\xFE";
    const bool bigEndian = file.substr(0, 2) == "\xFE\xFF";
    if (littleEndian || bigEndian) {
        const Utf16Expected expected =
            ModelReadUtf16(file, bigEndian, bigEndian ? "UTF-16 BE" : "UTF-16 LE");
        Require(inOnePiece.failure == expected.failure,
                "UTF-16 failed otherwise than the rules say");
        Require(inOnePiece.lines == expected.lines, "a UTF-16 line differs from the line rules");
        for (const std::string& value : inOnePiece.lines) {
            Require(IsValidUtf8(value), "a UTF-16 value is not well-formed UTF-8");
        }
    } else {
        Require(inOnePiece.failure.empty(), "a file without a UTF-16 mark failed as UTF-16");
        CheckAgainstModel(inOnePiece.lines, ModelRead(file));
    }

    // How the bytes are split into reads changes nothing; a failing read reaches the caller as
    // the I/O failure it was, with its code, and leaks nothing on the way.
    SplitSource split(file, sizes, failingRead);
    try {
        Require(Read(split) == inOnePiece, "the split reads read differently");
    } catch (const InOutError& error) {
        Require(failingRead != 0, "an I/O failure from a source that never fails");
        Require(error.Code() == kFailureCode, "the I/O failure lost its code");
    }
    return 0;
}

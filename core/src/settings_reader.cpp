// Reading the settings file's six lines from a byte source (in the code page, UTF-8 or UTF-16):
// the buffer over the source, a line reader for bytes and one for 16-bit units, and the messages
// of a failing read.
#include "kelvray/settings_reader.h"

#include "kelvray/utf8.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kelvray {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
// Ctrl-Z: the old DOS end-of-text mark. It ends the file only as the first byte of a line.
constexpr char kEndOfText = 26;
// What Notepad and other editors put before UTF-8 text: U+FEFF written in UTF-8.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// U+FEFF as the first 16-bit unit, low byte first (Notepad's "Unicode", PowerShell 5's
// Out-File) or high byte first.
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::size_t kUnitSize = 2;

// The UTF-16 surrogate halves: a high one (first) and a low one (second) make one character
// above U+FFFF.
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastLowSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementaryCharacter = 0x10000;
// Each half carries ten bits of the character's distance from kFirstSupplementaryCharacter.
constexpr int kBitsPerSurrogate = 10;

// The character that a high and a low surrogate stand for together.
char32_t CombineSurrogates(char32_t high, char32_t low) {
    return kFirstSupplementaryCharacter +
           ((high - kFirstHighSurrogate) << kBitsPerSurrogate | (low - kFirstLowSurrogate));
}

// Large enough that a long line is read in few calls to the source; each call hands over a run
// of bytes that is scanned and appended as a whole.
constexpr std::size_t kBufferSize = 64 * 1024;

// Grows a long line four times over rather than twice: each new block is written for the first
// time when the old one is copied into it, and on a long line those first writes to fresh memory
// cost more than all the rest of the reading. Capacity never written costs nothing.
void ReserveFor(std::string& value, std::size_t more) {
    const std::size_t needed = value.size() + more;
    if (needed <= value.capacity()) return;
    const std::size_t largest = value.max_size();
    const std::size_t grown = value.capacity() <= largest / 4 ? value.capacity() * 4 : largest;
    value.reserve(std::max(needed, grown));
}

// A CR never reaches a value: before an LF it belongs to the line end, anywhere else it is
// dropped. So the CR LF pair needs no look-ahead, even when a read splits it.
void AppendWithoutCarriageReturns(std::string& value, const char* bytes, std::size_t size) {
    while (size != 0) {
        const void* carriage = std::memchr(bytes, kCarriageReturn, size);
        const std::size_t piece =
            carriage ? static_cast<std::size_t>(static_cast<const char*>(carriage) - bytes) : size;
        ReserveFor(value, piece);
        value.append(bytes, piece);
        const std::size_t skipped = carriage ? piece + 1 : piece;
        bytes += skipped;
        size -= skipped;
    }
}

// The source's bytes in a buffer, read from the source only when the reader needs more.
class ByteBuffer {
  public:
    explicit ByteBuffer(ByteSource& source)
        : source_(source), buffer_(std::make_unique<char[]>(kBufferSize)) {}

    // Whether the data starts with `mark`, consumed if so. Called before anything is consumed;
    // the mark's bytes may come in several reads, and reading stops as soon as the bytes read
    // cannot be the mark.
    bool SkipMark(std::string_view mark) {
        while (length_ < mark.size() && !exhausted_ &&
               std::memcmp(buffer_.get(), mark.data(), length_) == 0) {
            ReadMore();
        }
        if (length_ < mark.size() || std::memcmp(buffer_.get(), mark.data(), mark.size()) != 0) {
            return false;
        }
        position_ = mark.size();
        return true;
    }

    // Makes at least `count` unread bytes ready unless the source ends first, and returns how
    // many are ready. Reads only when fewer than `count` are.
    std::size_t Ready(std::size_t count) {
        if (length_ - position_ >= count || exhausted_) return length_ - position_;
        length_ -= position_;
        std::memmove(buffer_.get(), buffer_.get() + position_, length_);
        position_ = 0;
        while (length_ < count && !exhausted_) ReadMore();
        return length_;
    }

    const char* Unread() const { return buffer_.get() + position_; }
    void Consume(std::size_t count) { position_ += count; }

  private:
    void ReadMore() {
        const std::size_t got = source_.Read(buffer_.get() + length_, kBufferSize - length_);
        if (got == 0) exhausted_ = true;
        length_ += got;
    }

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool exhausted_ = false;
};

// Lines of bytes: the file in the system's code page, or UTF-8.
class ByteLineReader {
  public:
    explicit ByteLineReader(ByteBuffer& bytes) : bytes_(bytes) {}

    // True when no byte is left or the next one is a Ctrl-Z; consumes nothing, so once true it
    // stays true.
    bool AtEnd() { return bytes_.Ready(1) == 0 || *bytes_.Unread() == kEndOfText; }

    std::string ReadLine(int /*number*/) {
        std::string value;
        if (AtEnd()) return value;
        while (const std::size_t available = bytes_.Ready(1)) {
            const char* begin = bytes_.Unread();
            const void* feed = std::memchr(begin, kLineFeed, available);
            const std::size_t run =
                feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : available;
            AppendWithoutCarriageReturns(value, begin, run);
            bytes_.Consume(run);
            if (feed) {
                bytes_.Consume(1);
                break;
            }
        }
        return value;
    }

  private:
    ByteBuffer& bytes_;
};

// Lines of 16-bit units, each value written out in UTF-8 as it is read.
class Utf16LineReader {
  public:
    Utf16LineReader(ByteBuffer& bytes, bool bigEndian, const char* encoding)
        : bytes_(bytes), bigEndian_(bigEndian), encoding_(encoding) {}

    // True when no unit is left or the next one is a Ctrl-Z; consumes nothing.
    bool AtEnd() {
        char16_t unit = 0;
        return !PeekUnit(unit) || unit == kEndOfText;
    }

    std::string ReadLine(int number) {
        std::string value;
        if (AtEnd()) return value;
        char16_t unit = 0;
        char16_t high = 0;  // a high surrogate waiting for its low one, 0 for none
        while (PeekUnit(unit)) {
            bytes_.Consume(kUnitSize);
            if (high != 0) {
                if (!IsLowSurrogate(unit)) throw LoneSurrogate(number);
                AppendUtf8(value, CombineSurrogates(high, unit));
                high = 0;
            } else if (unit == kLineFeed) {
                return value;
            } else if (unit == kCarriageReturn) {
                continue;
            } else if (IsLowSurrogate(unit)) {
                throw LoneSurrogate(number);
            } else if (unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate) {
                high = unit;
            } else {
                AppendUtf8(value, unit);
            }
        }
        if (high != 0) throw LoneSurrogate(number);
        return value;
    }

  private:
    static bool IsLowSurrogate(char16_t unit) {
        return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate;
    }

    // The next unit, not consumed; false at the end of the file. Half a unit there is no text.
    bool PeekUnit(char16_t& unit) {
        const std::size_t ready = bytes_.Ready(kUnitSize);
        if (ready == 0) return false;
        if (ready < kUnitSize) {
            throw SettingsEncodingError(std::string(kSettingsFileName) + " starts with the " +
                                        encoding_ +
                                        " byte-order mark but holds an odd number of bytes");
        }
        const auto first = static_cast<unsigned char>(bytes_.Unread()[0]);
        const auto second = static_cast<unsigned char>(bytes_.Unread()[1]);
        unit = bigEndian_ ? static_cast<char16_t>(first << 8 | second)
                          : static_cast<char16_t>(second << 8 | first);
        return true;
    }

    SettingsEncodingError LoneSurrogate(int number) const {
        return SettingsEncodingError{"Line " + std::to_string(number) + " of " + kSettingsFileName +
                                     " is not " + encoding_ +
                                     " text: it holds half of a surrogate pair"};
    }

    ByteBuffer& bytes_;
    bool bigEndian_;
    const char* encoding_;
};

// Line 1 is read even from an empty file; each later line only while the file goes on.
template <typename Reader>
SettingsValues ReadLines(Reader&& reader) {
    SettingsValues values;
    int number = 0;
    for (std::string SettingsValues::*line : kSettingsFileOrder) {
        if (number != 0 && reader.AtEnd()) break;
        values.*line = reader.ReadLine(++number);
    }
    return values;
}

}  // namespace

InOutError::InOutError(int code) : std::runtime_error(InOutErrorMessage(code)), code_(code) {}

std::string InOutErrorMessage(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(code);
    }
}

SettingsValues ReadSettings(ByteSource& source) {
    // Each mark is dropped before any other rule sees the bytes: a Ctrl-Z right after it ends
    // the file as it would at its very start.
    ByteBuffer bytes(source);
    if (bytes.SkipMark(kUtf16LittleEndianMark)) {
        return ReadLines(Utf16LineReader(bytes, false, "UTF-16 LE"));
    }
    if (bytes.SkipMark(kUtf16BigEndianMark)) {
        return ReadLines(Utf16LineReader(bytes, true, "UTF-16 BE"));
    }
    bytes.SkipMark(kUtf8ByteOrderMark);
    return ReadLines(ByteLineReader(bytes));
}

}  // namespace kelvray

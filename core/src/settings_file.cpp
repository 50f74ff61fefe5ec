// Reading the settings file's six lines from a byte source, its failure messages and the date
// stamp appended to the backup destination.
#include "kelvray/settings_file.h"

#include "kelvray/utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace kelvray {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
// Ctrl-Z: the old DOS end-of-text mark. It ends the file only as the first byte of a line.
constexpr char kEndOfText = 26;
// What Notepad and other editors put before UTF-8 text: U+FEFF written in UTF-8.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;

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

class LineReader {
  public:
    explicit LineReader(ByteSource& source)
        : source_(source), buffer_(std::make_unique<char[]>(kBufferSize)) {}

    // Drops a byte-order mark at the start of the file, before any other rule sees the bytes: a
    // Ctrl-Z right after it ends the file as it would at its very start. The mark's bytes may
    // come in several reads; reading stops as soon as the bytes cannot be the mark.
    void SkipByteOrderMark() {
        while (length_ < kByteOrderMarkSize && !exhausted_ &&
               std::memcmp(buffer_.get(), kByteOrderMark, length_) == 0) {
            const std::size_t got = source_.Read(buffer_.get() + length_, kBufferSize - length_);
            if (got == 0) exhausted_ = true;
            length_ += got;
        }
        if (length_ >= kByteOrderMarkSize &&
            std::memcmp(buffer_.get(), kByteOrderMark, kByteOrderMarkSize) == 0) {
            position_ = kByteOrderMarkSize;
        }
    }

    // True when no byte is left or the next one is a Ctrl-Z; consumes nothing, so once true it
    // stays true.
    bool AtEnd() { return !Fill() || buffer_[position_] == kEndOfText; }

    std::string ReadLine() {
        std::string value;
        if (AtEnd()) return value;
        while (Fill()) {
            const char* begin = buffer_.get() + position_;
            const std::size_t available = length_ - position_;
            const void* feed = std::memchr(begin, kLineFeed, available);
            const std::size_t run =
                feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : available;
            AppendWithoutCarriageReturns(value, begin, run);
            position_ += run;
            if (feed) {
                ++position_;
                break;
            }
        }
        return value;
    }

  private:
    // Makes sure at least one unread byte is in the buffer, unless the source is exhausted.
    bool Fill() {
        if (position_ < length_) return true;
        if (exhausted_) return false;
        position_ = 0;
        length_ = source_.Read(buffer_.get(), kBufferSize);
        if (length_ == 0) exhausted_ = true;
        return length_ != 0;
    }

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool exhausted_ = false;
};

}  // namespace

EInOutError::EInOutError(int code) : std::runtime_error(InOutErrorMessage(code)), code_(code) {}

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
    LineReader reader(source);
    reader.SkipByteOrderMark();
    SettingsValues values;
    // Line 1 is read even from an empty file; each later line only while the file goes on.
    values.destinationBase = reader.ReadLine();
    std::string* const laterLines[] = {&values.source, &values.backupTime, &values.shutdownTime,
                                       &values.notShutdownAfter, &values.exitTime};
    for (std::string* line : laterLines) {
        if (reader.AtEnd()) break;
        *line = reader.ReadLine();
    }
    return values;
}

ESettingsCharacterError::ESettingsCharacterError(int line)
    : std::runtime_error("Line " + std::to_string(line) + " of " + kSettingsFileName +
                         " holds a character outside the system's code page"),
      line_(line) {}

namespace {

bool HasByteAbove127(const std::string& value) {
    return std::any_of(value.begin(), value.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) > 127; });
}

// The six values in file order, line 1 first.
std::array<std::string*, 6> FileOrder(SettingsValues& values) {
    return {&values.destinationBase, &values.source,           &values.backupTime,
            &values.shutdownTime,    &values.notShutdownAfter, &values.exitTime};
}

}  // namespace

bool IsUtf8Text(const SettingsValues& values) {
    const std::string* const lines[] = {&values.destinationBase,  &values.source,
                                        &values.backupTime,       &values.shutdownTime,
                                        &values.notShutdownAfter, &values.exitTime};
    bool anyAbove127 = false;
    for (const std::string* line : lines) {
        if (!IsValidUtf8(*line)) return false;
        anyAbove127 = anyAbove127 || HasByteAbove127(*line);
    }
    return anyAbove127;
}

SettingsValues DecodeSettings(SettingsValues values, const CodePageConversion& convert) {
    if (!IsUtf8Text(values)) return values;
    int number = 0;
    for (std::string* line : FileOrder(values)) {
        ++number;
        if (!HasByteAbove127(*line)) continue;
        std::optional<std::string> converted = convert(*line);
        if (!converted) throw ESettingsCharacterError(number);
        *line = std::move(*converted);
    }
    return values;
}

std::string DateStamp(int year, int month, int day) {
    // Written by hand: std::snprintf would link the C library's whole formatter, floating
    // point included, into the program for these eight digits.
    std::string stamp;
    const auto appendPadded = [&stamp](int value, std::size_t width) {
        const std::string digits = std::to_string(value);
        if (digits.size() < width) stamp.append(width - digits.size(), '0');
        stamp += digits;
    };
    appendPadded(year, 4);
    appendPadded(month, 2);
    appendPadded(day, 2);
    return stamp;
}

}  // namespace kelvray

// Settings-file reading over in-memory bytes: line ends, Ctrl-Z, how far it reads, byte-order
// marks and UTF-16, failures, and the date stamp.
#include "kelvray/settings_decoder.h"
#include "kelvray/settings_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvray {
namespace {

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// Bytes in memory, handed out at most `chunk` at a time so that a line end can be split across
// two reads. A read that starts at `guardAt` or later is a reader fault (it asked for bytes it
// has no use for); a read that starts at `failAt` or later fails as the OS would.
class MemorySource : public ByteSource {
  public:
    struct Options {
        std::size_t chunk = kUnlimited;
        std::size_t guardAt = kUnlimited;
        std::size_t failAt = kUnlimited;
        int failCode = 0;
    };

    // The bytes are borrowed: they must outlive the source.
    MemorySource(std::string_view bytes, Options options) : bytes_(bytes), options_(options) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        if (position_ >= options_.guardAt) throw std::logic_error("read beyond what was needed");
        if (position_ >= options_.failAt) throw InOutError(options_.failCode);
        const std::size_t count =
            std::min({size, options_.chunk, bytes_.size() - position_, options_.guardAt - position_,
                      options_.failAt - position_});
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

    std::size_t Position() const { return position_; }

  private:
    std::string_view bytes_;
    Options options_;
    std::size_t position_ = 0;
};

using Lines = std::vector<std::string>;

Lines AsLines(const SettingsValues& v) {
    return {v.destinationBase, v.source,           v.backupTime,
            v.shutdownTime,    v.notShutdownAfter, v.exitTime};
}

struct ReadCase {
    const char* name;
    std::string bytes;
    Lines expected;
    // How many bytes the reader may take; a request for more fails the case.
    std::size_t needed = kUnlimited;
};

const std::string kCtrlZ(1, '\x1a');

const ReadCase kReadCases[] = {
    {"six lines with LF", "a\nb\nc\nd\ne\nf\n", {"a", "b", "c", "d", "e", "f"}},
    {"LF and CR LF mixed", "a\r\nb\nc\r\nd\ne\r\nf", {"a", "b", "c", "d", "e", "f"}},
    {"last line without a line end",
     "D:\\Backup\\\nC:\\Work",
     {"D:\\Backup\\", "C:\\Work", "", "", "", ""}},
    {"lone CR dropped", "x\ny\n12\r:30\r\n", {"x", "y", "12:30", "", "", ""}},
    {"CR before CR LF dropped", "ab\r\r\ncd", {"ab", "cd", "", "", "", ""}},
    {"CR at the very end dropped", "ab\r", {"ab", "", "", "", "", ""}},
    {"Ctrl-Z starts line 4", "1\n2\n3\n" + kCtrlZ + "4\n5\n6\n", {"1", "2", "3", "", "", ""}, 7},
    {"Ctrl-Z starts the file", kCtrlZ + "a\nb\nc\n", {"", "", "", "", "", ""}, 1},
    {"Ctrl-Z after the last line end", "a\nb\n" + kCtrlZ, {"a", "b", "", "", "", ""}},
    {"Ctrl-Z inside a line is a byte",
     "a" + kCtrlZ + "b\nc",
     {"a" + kCtrlZ + "b", "c", "", "", "", ""}},
    {"UTF-8 mark dropped from the start",
     "\xEF\xBB\xBF"
     "D:\\B\\\nx",
     {"D:\\B\\", "x", "", "", "", ""}},
    {"UTF-8 mark alone", "\xEF\xBB\xBF", {"", "", "", "", "", ""}},
    {"Ctrl-Z right after the mark ends the file",
     "\xEF\xBB\xBF" + kCtrlZ + "a\nb\n",
     {"", "", "", "", "", ""},
     4},
    {"half a mark is kept", "\xEF\xBB\nx", {"\xEF\xBB", "x", "", "", "", ""}},
    {"a second mark is kept",
     "\xEF\xBB\xBF\xEF\xBB\xBF"
     "d\nx",
     {"\xEF\xBB\xBF"
      "d",
      "x", "", "", "", ""}},
    {"a mark in line 2 is kept",
     "d\n\xEF\xBB\xBFs\n",
     {"d",
      "\xEF\xBB\xBF"
      "s",
      "", "", "", ""}},
    {"three lines", "d\r\ns\r\n12:30\r\n", {"d", "s", "12:30", "", "", ""}},
    {"blanks and tabs kept",
     " d \n\ts\t\n12:30 \nmanual\n",
     {" d ", "\ts\t", "12:30 ", "manual", "", ""}},
    {"empty line 2 does not shift",
     "d\n\n12:30\n18:00\n23:00\n23:30\n",
     {"d", "", "12:30", "18:00", "23:00", "23:30"}},
    {"empty lines", "\n\n\n", {"", "", "", "", "", ""}},
    {"empty file", "", {"", "", "", "", "", ""}},
    {"seventh line not read",
     "1\n2\n3\n4\n5\n6\r\n7 ignored\n8\n",
     {"1", "2", "3", "4", "5", "6"},
     13},
    {"UTF-16 without a mark is read byte for byte",
     std::string("a\0\n\0b\0", 6),
     {std::string("a\0", 2), std::string("\0b\0", 3), "", "", "", ""}},
    {"half a UTF-16 mark is kept", "\xFF\nx", {"\xFF", "x", "", "", "", ""}},
    {"a UTF-16 mark in line 2 is kept", "d\n\xFF\xFEs", {"d", "\xFF\xFEs", "", "", "", ""}},
};

// Whole reads, and reads small enough to split CR LF and to end a read on any byte.
const std::size_t kChunks[] = {1, 2, 3, kUnlimited};

TEST(SettingsFileReadSettings, ReadsLinesByTheFileRules) {
    for (const ReadCase& c : kReadCases) {
        for (std::size_t chunk : kChunks) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            MemorySource source(c.bytes, {chunk, c.needed, kUnlimited, 0});
            EXPECT_EQ(AsLines(ReadSettings(source)), c.expected);
        }
    }
}

// A UTF-16 file's bytes: its mark, then each unit of `text` in the byte order of the mark.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct Utf16ReadCase {
    const char* name;
    std::u16string text;  // after the mark
    Lines expected;       // in UTF-8
    // How many bytes the reader may take, mark included; a request for more fails the case.
    std::size_t needed = kUnlimited;
};

const Utf16ReadCase kUtf16ReadCases[] = {
    {"CR LF, o with umlaut",
     u"D:\\B\\\r\nC:\\J\u00F6rg\r\n12:30\r\n18:00\r\n23:00\r\n23:30\r\n",
     {"D:\\B\\", "C:\\J\xC3\xB6rg", "12:30", "18:00", "23:00", "23:30"}},
    {"LF", u"a\nb\nc\nd\ne\nf", {"a", "b", "c", "d", "e", "f"}},
    {"lone CR dropped", u"x\ny\n12\r:30\r\n", {"x", "y", "12:30", "", "", ""}},
    {"Ctrl-Z starts line 4",
     u"1\n2\n3\n\x1A"
     u"4\n5\n6\n",
     {"1", "2", "3", "", "", ""},
     2 + 14},
    {"Ctrl-Z right after the mark ends the file",
     u"\x1A"
     u"a\nb\n",
     {"", "", "", "", "", ""},
     4},
    {"Ctrl-Z inside a line is a character",
     u"a\x1A"
     u"b\nc",
     {"a\x1A"
      "b",
      "c", "", "", "", ""}},
    {"fewer than six lines", u"D:\\B\\\r\nC:\\w", {"D:\\B\\", "C:\\w", "", "", "", ""}},
    {"mark alone", u"", {"", "", "", "", "", ""}},
    {"three-byte and four-byte characters",
     u"\u20AC\n\U0001F600\n",
     {"\xE2\x82\xAC", "\xF0\x9F\x98\x80", "", "", "", ""}},
    {"the first and last characters past U+FFFF, and those beside the surrogates",
     u"\U00010000\n\U0010FFFF\n\uD7FF\uE000\uFFFF",
     {"\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", "", "", ""}},
    {"seventh line and an odd byte after it not read",
     u"1\n2\n3\n4\n5\n6\r\n7\n",
     {"1", "2", "3", "4", "5", "6"},
     2 + 26},
    {"a NUL is a character",
     std::u16string(u"a\0b", 3),
     {std::string("a\0b", 3), "", "", "", "", ""}},
};

TEST(SettingsFileReadSettings, ReadsUtf16UnitsByTheFileRulesInEitherByteOrder) {
    for (const Utf16ReadCase& c : kUtf16ReadCases) {
        for (const bool bigEndian : {false, true}) {
            // Where the reader stops early, a stray odd byte after the text shows that it
            // never reads it.
            const std::string bytes =
                Utf16File(c.text, bigEndian) + (c.needed == kUnlimited ? "" : "!");
            for (std::size_t chunk : kChunks) {
                SCOPED_TRACE(std::string(c.name) + (bigEndian ? ", BE" : ", LE") + ", chunk " +
                             std::to_string(chunk));
                MemorySource source(bytes, {chunk, c.needed, kUnlimited, 0});
                EXPECT_EQ(AsLines(ReadSettings(source)), c.expected);
            }
        }
    }
}

TEST(SettingsFileReadSettings, Utf16ThatIsNotWellFormedFailsNamingTheEncoding) {
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"odd byte count, LE", Utf16File(u"a\r\nb", false) + "c",
         "dbackcfg.txt starts with the UTF-16 LE byte-order mark but holds an odd number of "
         "bytes"},
        {"the mark and one byte, BE", Utf16File(u"", true) + "c",
         "dbackcfg.txt starts with the UTF-16 BE byte-order mark but holds an odd number of "
         "bytes"},
        {"high surrogate before a line end, LE", Utf16File(u"a\n\xD83D\nb", false),
         "Line 2 of dbackcfg.txt is not UTF-16 LE text: it holds half of a surrogate pair"},
        {"high surrogate at the end of the file, BE", Utf16File(u"a\nb\nc\xD83D", true),
         "Line 3 of dbackcfg.txt is not UTF-16 BE text: it holds half of a surrogate pair"},
        {"low surrogate alone, BE", Utf16File(u"\xDE00x", true),
         "Line 1 of dbackcfg.txt is not UTF-16 BE text: it holds half of a surrogate pair"},
        {"two high surrogates, LE", Utf16File(u"1\n2\n3\n4\n5\n\xD83D\xD83D\xDE00", false),
         "Line 6 of dbackcfg.txt is not UTF-16 LE text: it holds half of a surrogate pair"},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : kChunks) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            MemorySource source(c.bytes, {chunk, kUnlimited, kUnlimited, 0});
            try {
                ReadSettings(source);
                ADD_FAILURE() << "read without a failure";
            } catch (const SettingsEncodingError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

TEST(SettingsFileReadSettings, DoesNotReadAHugeRestAfterLineSix) {
    const std::string sixLines = "1\n2\n3\n4\n5\n6\r\n";
    // Far more than one buffer of bytes after line 6, none of which the reader may ask for.
    const std::string bytes = sixLines + std::string(1u << 20, 'x');
    for (std::size_t chunk : kChunks) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        MemorySource source(bytes, {chunk, sixLines.size(), kUnlimited, 0});
        EXPECT_EQ(AsLines(ReadSettings(source)), (Lines{"1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(source.Position(), sixLines.size());
    }
}

TEST(SettingsFileReadSettings, ReadsVeryLongLinesWhole) {
    // Several megabytes, across many buffer refills, once with lone CRs all along the line.
    std::string plain(6u << 20, 'p');
    for (std::size_t i = 0; i < plain.size(); i += 997) plain[i] = static_cast<char>('a' + i % 26);
    std::string withCarriageReturns;
    std::string withoutThem;
    for (std::size_t i = 0; i < (3u << 20); ++i) {
        const char c = static_cast<char>('a' + i % 26);
        withCarriageReturns += c;
        withoutThem += c;
        if (i % 3 == 0) withCarriageReturns += '\r';
    }
    struct LongCase {
        const char* name;
        std::string bytes;
        Lines expected;
    };
    const LongCase cases[] = {
        {"plain", plain + "\r\nsecond", {plain, "second", "", "", "", ""}},
        {"lone CRs",
         "first\n" + withCarriageReturns + "\nthird",
         {"first", withoutThem, "third", "", "", ""}},
    };
    for (const LongCase& c : cases) {
        for (std::size_t chunk : {std::size_t{4093}, kUnlimited}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            MemorySource source(c.bytes, {chunk, kUnlimited, kUnlimited, 0});
            const Lines lines = AsLines(ReadSettings(source));
            ASSERT_EQ(lines.size(), c.expected.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(lines[i] == c.expected[i])
                    << "line " << i + 1 << " differs, length " << lines[i].size() << " instead of "
                    << c.expected[i].size();
            }
        }
    }
}

TEST(SettingsFileReadSettings, ReadFailurePropagatesWithItsCode) {
    const std::string bytes = "D:\\B\\\r\nC:\\Work\r\n12:30\r\n";
    struct FailCase {
        std::size_t failAt;
        std::size_t chunk;
        int code;
    };
    // At the first read, inside line 1, between its CR and LF, at the end test after line 1,
    // inside line 2, and at the end test for line 4 of this three-line file.
    const FailCase cases[] = {{0, kUnlimited, 5},
                              {3, 1, 5},
                              {6, 1, 3},
                              {7, 2, 32},
                              {12, 1, 4},
                              {bytes.size(), 1, 38},
                              {bytes.size(), kUnlimited, 38}};
    for (const FailCase& c : cases) {
        SCOPED_TRACE("fail at " + std::to_string(c.failAt) + ", chunk " + std::to_string(c.chunk));
        MemorySource source(bytes, {c.chunk, kUnlimited, c.failAt, c.code});
        try {
            ReadSettings(source);
            ADD_FAILURE() << "no failure";
        } catch (const InOutError& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.what(), InOutErrorMessage(c.code));
        }
    }
}

TEST(SettingsFileInOutError, MessageFollowsTheCode) {
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
        {5, "File access denied"}, {32, "I/O error 32"},    {0, "I/O error 0"},
        {1, "I/O error 1"},        {6, "I/O error 6"},      {1392, "I/O error 1392"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InOutErrorMessage(c.code), c.message) << c.code;
        const InOutError error(c.code);
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Stands in for the system's conversion with code page 1252's view of Latin-1: a character up
// to U+00FF becomes its one byte, any other has no place. Records the lines it was asked for.
struct LatinOneConverter {
    std::vector<std::string>* asked;

    std::optional<std::string> operator()(const std::string& utf8) const {
        asked->push_back(utf8);
        std::string out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            if (byte < 0x80) {
                out += static_cast<char>(byte);
            } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
                out += static_cast<char>(((byte & 0x03) << 6) | (utf8[++i] & 0x3F));
            } else {
                return std::nullopt;
            }
        }
        return out;
    }
};

const std::string kJoergUtf8 = "C:\\Users\\J\xC3\xB6rg";
const std::string kJoerg1252 = "C:\\Users\\J\xF6rg";
const std::string kCyrillic = "\xD0\x96";  // U+0416, outside code page 1252

struct DecodeCase {
    const char* name;
    Lines read;
    Lines expected;        // when no line fails
    int failingLine;       // 0 for none
    Lines converterAsked;  // the lines handed to the conversion, in order
};

const DecodeCase kDecodeCases[] = {
    {"ASCII only is left alone",
     {"D:\\B\\", "C:\\w", "12:30", "NO SHUTDOWN", "23:00", ""},
     {"D:\\B\\", "C:\\w", "12:30", "NO SHUTDOWN", "23:00", ""},
     0,
     {}},
    {"UTF-8 line converted, ASCII lines not asked for",
     {"D:\\B\\", kJoergUtf8, "12:30", "", "", ""},
     {"D:\\B\\", kJoerg1252, "12:30", "", "", ""},
     0,
     {kJoergUtf8}},
    {"every line with a byte above 127 converted",
     {kJoergUtf8 + "\\", kJoergUtf8, "", "", "", "\xC2\xA0"},
     {kJoerg1252 + "\\", kJoerg1252, "", "", "", "\xA0"},
     0,
     {kJoergUtf8 + "\\", kJoergUtf8, "\xC2\xA0"}},
    {"code-page file read byte for byte",
     {"D:\\B\\", kJoerg1252, "", "", "", ""},
     {"D:\\B\\", kJoerg1252, "", "", "", ""},
     0,
     {}},
    {"one line not UTF-8 keeps every line byte for byte",
     {kJoergUtf8, kJoerg1252, "", "", "", ""},
     {kJoergUtf8, kJoerg1252, "", "", "", ""},
     0,
     {}},
    {"a character outside the code page names its line",
     {"D:\\B\\", kJoergUtf8, "12:30", "18:00", "x" + kCyrillic, ""},
     {},
     5,
     {kJoergUtf8, "x" + kCyrillic}},
    {"the first line that fails is named",
     {kCyrillic, "", "", kCyrillic, "", ""},
     {},
     1,
     {kCyrillic}},
};

TEST(SettingsFileDecodeSettings, ConvertsUtf8TextAndNamesTheLineThatCannotBe) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        const SettingsValues read{c.read[0], c.read[1], c.read[2], c.read[3], c.read[4], c.read[5]};
        std::vector<std::string> asked;
        try {
            const SettingsValues decoded = DecodeSettings(read, LatinOneConverter{&asked});
            EXPECT_EQ(c.failingLine, 0) << "no failure";
            EXPECT_EQ(AsLines(decoded), c.expected);
        } catch (const SettingsCharacterError& e) {
            EXPECT_EQ(e.Line(), c.failingLine);
            EXPECT_EQ(std::string(e.what()), "Line " + std::to_string(c.failingLine) +
                                                 " of dbackcfg.txt holds a character outside "
                                                 "the system's code page");
        }
        EXPECT_EQ(asked, c.converterAsked);
    }
}

TEST(SettingsFileDecodeSettings, ReadAndDecodedFromBytesWithAMark) {
    // The mark is dropped by the reader, and the rest converted line by line.
    const std::string bytes =
        "\xEF\xBB\xBF"
        "D:\\Sicherung\\\r\n" +
        kJoergUtf8 + "\r\nMANUAL\r\n";
    MemorySource source(bytes, {});
    std::vector<std::string> asked;
    EXPECT_EQ(AsLines(DecodeSettings(ReadSettings(source), LatinOneConverter{&asked})),
              (Lines{"D:\\Sicherung\\", kJoerg1252, "MANUAL", "", "", ""}));
}

TEST(SettingsFileDecodeSettings, Utf16TextIsConvertedAsUtf8TextIs) {
    const struct {
        const char* name;
        std::string bytes;
        Lines expected;   // when no line fails
        int failingLine;  // 0 for none
    } cases[] = {
        {"LE, o with umlaut in the code page",
         Utf16File(u"D:\\B\\\r\nC:\\Users\\J\u00F6rg\r\n", false),
         {"D:\\B\\", kJoerg1252, "", "", "", ""},
         0},
        {"BE, o with umlaut in the code page",
         Utf16File(u"D:\\B\\\nC:\\Users\\J\u00F6rg\n", true),
         {"D:\\B\\", kJoerg1252, "", "", "", ""},
         0},
        {"LE, Cyrillic outside the code page on line 5",
         Utf16File(u"D:\\B\\\r\nC:\\J\u00F6rg\r\n12:30\r\n18:00\r\nx\u0416\r\n", false),
         {},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source(c.bytes, {});
        std::vector<std::string> asked;
        try {
            EXPECT_EQ(AsLines(DecodeSettings(ReadSettings(source), LatinOneConverter{&asked})),
                      c.expected);
            EXPECT_EQ(c.failingLine, 0) << "no failure";
        } catch (const SettingsCharacterError& e) {
            EXPECT_EQ(e.Line(), c.failingLine);
        }
    }
}

}  // namespace
}  // namespace kelvray

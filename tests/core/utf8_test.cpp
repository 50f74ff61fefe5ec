// Well-formed UTF-8 against the boundaries of every sequence length and the forms that are not.
#include "kelvray/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvray {
namespace {

// Runs IsValidUtf8 over a table of byte strings and compares each verdict with the one its row
// expects. Several accepted rows have a rejected neighbour just past the same limit, such as ED 9F
// BF against ED A0 80. A mismatch does not stop the loop, so one run reports every failing row.
TEST(Utf8, TellsWellFormedFromMalformed) {
    const struct {
        const char* name;
        // Held as a std::string so that a row can contain a zero byte: the ASCII row passes its
        // length of 4, because a plain literal would end after the "a".
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with controls", std::string("a\x00\x1a\x7f", 4), true},
        {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", true},
        {"o with umlaut", "J\xC3\xB6rg", true},
        {"three bytes, lowest", "\xE0\xA0\x80", true},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"first after the surrogates", "\xEE\x80\x80", true},
        {"byte-order mark", "\xEF\xBB\xBF", true},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"four bytes, lowest and highest", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},
        {"code-page 1252 o with umlaut", "J\xF6rg", false},
        {"stray continuation byte", "\x80", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong two bytes, C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead byte", "\xF5\x80\x80\x80", false},
        {"FF byte", "\xFF", false},
        {"cut short at the end", "ab\xE6\x97", false},
        {"cut short by ASCII", "\xE6\x97x", false},
        {"lead byte at the very end", "a\xC3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
    }
}

}  // namespace
}  // namespace kelvray

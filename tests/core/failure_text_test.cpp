// The failure report's period rule: appended after any last character above the period's code;
// and the trim of a system message's end.
#include "kelvray/failure_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvray {
namespace {

TEST(FailureReportText, AppendsPeriodAfterCodesAbove46) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"'8h00' is not a valid time", "'8h00' is not a valid time."},
        {"Disk full:", "Disk full:."},
        {"Done.", "Done."},
        {"Done!", "Done!"},
        {"(see above)", "(see above)"},
        {"a-", "a-"},
        {"a,", "a,"},
        {"trailing blank ", "trailing blank "},
        {"slash/", "slash/."},  // '/' is 47, the first code that gets one
        {"", ""},
        {".", "."},
        {"\x01", "\x01"},
        // Bytes of the upper half of the code page are above 46 too.
        {"caf\xe9", "caf\xe9."},
        {"\x80", "\x80."},
        {"\xff", "\xff."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReportText(c.message), c.shown) << "message \"" << c.message << "\"";
    }
}

// Only the end is trimmed, of line ends, spaces and tabs alone: a message's own lines and leading
// blanks stay, and a message of blanks alone leaves nothing.
TEST(WithoutTrailingBlanks, DropsLineEndsAndBlanksAtTheEndOnly) {
    struct Case {
        const char* message;
        const char* trimmed;
    };
    const std::vector<Case> cases = {
        {"Access is denied.\r\n", "Access is denied."},
        {"Access is denied. \t \r\n\n", "Access is denied."},
        {"No line end", "No line end"},
        {"  leading kept\r\n", "  leading kept"},
        {"first line\r\nsecond line\r\n", "first line\r\nsecond line"},
        {"a\fb\v", "a\fb\v"},
        {" \t\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutTrailingBlanks(c.message), c.trimmed) << "message \"" << c.message << "\"";
    }
}

}  // namespace
}  // namespace kelvray

// The failure report's period rule: appended after any last character above the period's code.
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

}  // namespace
}  // namespace kelvray

// The three checks' decisions on tables of field texts and times of day, boundaries included.
#include "kelvray/schedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvray/time_text.h"
#include "time_of_day_printer.h"

namespace kelvray {

// The decisions as a failing assertion prints them, by name.
static void PrintTo(BackupDecision decision, std::ostream* out) {
    const char* const names[] = {"Wait", "Passed", "NothingToBackUp", "Launch"};
    *out << names[static_cast<int>(decision)];
}
static void PrintTo(ShutdownDecision decision, std::ostream* out) {
    const char* const names[] = {"Wait", "SwitchOff", "PowerOff", "HeldForBackup", "Passed"};
    *out << names[static_cast<int>(decision)];
}
static void PrintTo(ExitDecision decision, std::ostream* out) {
    const char* const names[] = {"Wait", "Close"};
    *out << names[static_cast<int>(decision)];
}

namespace {

constexpr TimeOfDay At(int hour, int minute, int second = 0, int millisecond = 0) {
    return TimeOfDay::FromParts(hour, minute, second, millisecond);
}

std::string Describe(std::string_view text, TimeOfDay now) {
    return "field \"" + std::string(text) + "\" at " + ::testing::PrintToString(now);
}

// Expects conversion of the field to fail with the conversion's own message.
template <typename Decide>
void ExpectConvertError(Decide decide, const std::string& invalidText) {
    try {
        decide();
        ADD_FAILURE() << "no TimeTextError for \"" << invalidText << "\"";
    } catch (const TimeTextError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + invalidText + "' is not a valid time");
    }
}

TEST(MatchesKeyword, UpperCasesAsciiLettersAndComparesExactly) {
    struct Case {
        const char* text;
        const char* keyword;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"MANUAL", "MANUAL", true},
        {"manual", "MANUAL", true},
        {"Manual", "MANUAL", true},
        {" MANUAL", "MANUAL", false},
        {"MANUAL ", "MANUAL", false},
        {"MANUA", "MANUAL", false},
        {"MANUALS", "MANUAL", false},
        {"", "MANUAL", false},
        {"No Shutdown", "NO SHUTDOWN", true},
        {"no shutdown", "NO SHUTDOWN", true},
        {"NO  SHUTDOWN", "NO SHUTDOWN", false},
        {"NO\tSHUTDOWN", "NO SHUTDOWN", false},
        // Only a to z are upper-cased: a byte of the ANSI code page stays as it is.
        {"MANU\xc1L", "MANUAL", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesKeyword(c.text, c.keyword), c.matches)
            << "\"" << c.text << "\" against \"" << c.keyword << "\"";
    }
}

// The backup check's decision as the program makes it: the field's backup time, nothing for
// "MANUAL", which switches the check off; then the window's rule for that time.
std::optional<BackupDecision> DecideBackupCheck(std::string_view backupTimeText,
                                                std::string_view source,
                                                std::string_view destination, TimeOfDay now,
                                                const RegionalFormats& formats) {
    const std::optional<TimeOfDay> backupTime = BackupTimeOf(backupTimeText, formats);
    if (!backupTime) return std::nullopt;
    return DecideBackupWindow(*backupTime, source, destination, now);
}

TEST(DecideBackupCheck, Table) {
    struct Case {
        const char* backupTime;
        const char* source;
        const char* destination;
        TimeOfDay now;
        std::optional<BackupDecision> expected;  // nothing: the check is switched off
    };
    using D = BackupDecision;
    const std::vector<Case> cases = {
        // The window runs from B inclusive to B + 3 minutes exclusive.
        {"08:00", "C:\\work", "D:\\b\\day", At(7, 0), D::Wait},
        {"08:00", "C:\\work", "D:\\b\\day", At(7, 59, 59, 999), D::Wait},
        {"08:00", "C:\\work", "D:\\b\\day", At(8, 0), D::Launch},
        {"08:00", "C:\\work", "D:\\b\\day", At(8, 1), D::Launch},
        {"08:00", "C:\\work", "D:\\b\\day", At(8, 2, 59, 999), D::Launch},
        {"08:00", "C:\\work", "D:\\b\\day", At(8, 3), D::Passed},
        {"08:00", "C:\\work", "D:\\b\\day", At(12, 0), D::Passed},
        {" 8 : 00 ", "C:\\work", "D:\\b\\day", At(8, 0), D::Launch},
        {"8:00 pm", "C:\\work", "D:\\b\\day", At(8, 0), D::Wait},
        {"8:00 pm", "C:\\work", "D:\\b\\day", At(20, 2), D::Launch},
        // The keyword switches the check off whatever the time and the other fields.
        {"MANUAL", "C:\\work", "D:\\b\\day", At(8, 0), std::nullopt},
        {"manual", "C:\\work", "D:\\b\\day", At(0, 0), std::nullopt},
        {"Manual", "", "", At(23, 59, 59, 999), std::nullopt},
        // Within the window an empty source or destination leaves nothing to back up; outside
        // it they do not matter. Only length zero is empty.
        {"08:00", "", "D:\\b\\day", At(8, 1), D::NothingToBackUp},
        {"08:00", "C:\\work", "", At(8, 1), D::NothingToBackUp},
        {"08:00", "", "", At(8, 1), D::NothingToBackUp},
        {"08:00", "", "", At(7, 59), D::Wait},
        {"08:00", "", "", At(8, 3), D::Passed},
        {"08:00", " ", " ", At(8, 1), D::Launch},
        // At the end of the day the window ends at midnight: a tick after it is earlier than B.
        {"23:59", "C:\\work", "D:\\b\\day", At(23, 58, 59, 999), D::Wait},
        {"23:59", "C:\\work", "D:\\b\\day", At(23, 59), D::Launch},
        {"23:59", "C:\\work", "D:\\b\\day", At(23, 59, 59, 999), D::Launch},
        {"23:59", "C:\\work", "D:\\b\\day", At(0, 0), D::Wait},
        {"23:59", "C:\\work", "D:\\b\\day", At(0, 1), D::Wait},
        {"23:58", "C:\\work", "D:\\b\\day", At(23, 59, 59, 999), D::Launch},
        {"23:57", "C:\\work", "D:\\b\\day", At(23, 59, 59, 999), D::Launch},
        {"23:56:59.999", "C:\\work", "D:\\b\\day", At(23, 59, 59, 999), D::Passed},
        // 17.30 is 17:00:00.030: the decimal separator follows the hour.
        {"17.30", "C:\\work", "D:\\b\\day", At(17, 0, 0, 29), D::Wait},
        {"17.30", "C:\\work", "D:\\b\\day", At(17, 0, 0, 30), D::Launch},
        {"17.30", "C:\\work", "D:\\b\\day", At(17, 3, 0, 29), D::Launch},
        {"17.30", "C:\\work", "D:\\b\\day", At(17, 3, 0, 30), D::Passed},
        {"17.30", "C:\\work", "D:\\b\\day", At(17, 30), D::Passed},
    };
    const RegionalFormats formats;
    for (const Case& c : cases) {
        EXPECT_EQ(DecideBackupCheck(c.backupTime, c.source, c.destination, c.now, formats),
                  c.expected)
            << Describe(c.backupTime, c.now) << ", source \"" << c.source << "\", destination \""
            << c.destination << "\"";
    }
}

// The window's length is fixed, so a time separator other than ':' still backs up.
TEST(DecideBackupCheck, WindowDoesNotDependOnTheTimeSeparator) {
    RegionalFormats formats;
    formats.timeSeparator = '.';
    formats.decimalSeparator = ',';
    EXPECT_EQ(DecideBackupCheck("08.00", "C:\\work", "D:\\b", At(7, 59), formats),
              std::optional(BackupDecision::Wait));
    EXPECT_EQ(DecideBackupCheck("08.00", "C:\\work", "D:\\b", At(8, 2), formats),
              std::optional(BackupDecision::Launch));
    EXPECT_EQ(DecideBackupCheck("08.00", "C:\\work", "D:\\b", At(8, 3), formats),
              std::optional(BackupDecision::Passed));
}

TEST(DecideBackupCheck, BackupTimeThatIsNotATimeFails) {
    const RegionalFormats formats;
    for (const std::string text : {"", " MANUAL", "MANUAL ", "8h00", "24:00", "08:00\t"}) {
        for (const TimeOfDay now : {At(0, 0), At(8, 1), At(23, 59, 59, 999)}) {
            SCOPED_TRACE(Describe(text, now));
            ExpectConvertError([&] { DecideBackupCheck(text, "C:\\work", "D:\\b", now, formats); },
                               text);
        }
    }
}

TEST(DecideShutdownCheck, Table) {
    struct Case {
        const char* shutdownTime;
        const char* notShutdownAfter;
        TimeOfDay now;
        bool backupPending;
        ShutdownDecision expected;
    };
    using D = ShutdownDecision;
    const std::vector<Case> cases = {
        // Power-off strictly after S and strictly before N.
        {"17:00", "23:00", At(16, 0), false, D::Wait},
        {"17:00", "23:00", At(17, 0), false, D::Wait},
        {"17:00", "23:00", At(17, 0, 0, 1), false, D::PowerOff},
        {"17:00", "23:00", At(17, 5), false, D::PowerOff},
        {"17:00", "23:00", At(22, 59, 59, 999), false, D::PowerOff},
        {"17:00", "23:00", At(23, 0), false, D::Passed},
        {"17:00", "23:00", At(23, 30), false, D::Passed},
        {"5:00 PM", "11:00 PM", At(17, 5), false, D::PowerOff},
        // N not later than S: never.
        {"17:00", "16:00", At(16, 30), false, D::Wait},
        {"17:00", "16:00", At(18, 0), false, D::Passed},
        {"17:00", "17:00", At(17, 0, 0, 1), false, D::Passed},
        // A backup pending (running, owed after a wake, or its failure report open) holds the
        // power-off for a later tick, within the same bounds: held only where it would power off,
        // and past the not-shutdown-after time the day has passed, pending or not.
        {"17:00", "23:00", At(17, 5), true, D::HeldForBackup},
        {"17:00", "23:00", At(17, 0, 0, 1), true, D::HeldForBackup},
        {"17:00", "23:00", At(22, 59, 59, 999), true, D::HeldForBackup},
        {"17:00", "23:00", At(16, 0), true, D::Wait},
        {"17:00", "23:00", At(17, 0), true, D::Wait},
        {"17:00", "23:00", At(23, 0), true, D::Passed},
        {"17:00", "23:00", At(23, 30), true, D::Passed},
        {"17:00", "16:00", At(18, 0), true, D::Passed},
        // The keyword, in any letter case, whatever notShutdownAfterField holds.
        {"NO SHUTDOWN", "23:00", At(17, 5), false, D::SwitchOff},
        {"No Shutdown", "", At(17, 5), false, D::SwitchOff},
        {"no shutdown", "not a time", At(0, 0), true, D::SwitchOff},
        // notShutdownAfterField is converted only once now is past S: an invalid one is harmless
        // until then.
        {"17:00", "not a time", At(16, 0), false, D::Wait},
        {"17:00", "not a time", At(17, 0), false, D::Wait},
        {"17:00", "", At(17, 0), false, D::Wait},
    };
    const RegionalFormats formats;
    for (const Case& c : cases) {
        EXPECT_EQ(DecideShutdownCheck(c.shutdownTime, c.notShutdownAfter, c.now, c.backupPending,
                                      formats),
                  c.expected)
            << Describe(c.shutdownTime, c.now) << ", not after \"" << c.notShutdownAfter
            << "\", backup " << (c.backupPending ? "pending" : "not pending");
    }
}

TEST(DecideShutdownCheck, TextThatIsNotATimeFails) {
    const RegionalFormats formats;
    for (const bool backupPending : {false, true}) {
        SCOPED_TRACE(backupPending ? "backup pending" : "backup not pending");
        // shutdownTimeField is converted at every tick unless the keyword matched.
        for (const std::string text : {"", " NO SHUTDOWN", "NO SHUTDOWN ", "NOSHUTDOWN", "5pm!"}) {
            ExpectConvertError(
                [&] { DecideShutdownCheck(text, "23:00", At(3, 0), backupPending, formats); },
                text);
        }
        // notShutdownAfterField once now is past S.
        for (const std::string text : {"not a time", "", "23:00\t"}) {
            ExpectConvertError(
                [&] {
                    DecideShutdownCheck("17:00", text, At(17, 0, 0, 1), backupPending, formats);
                },
                text);
        }
    }
}

TEST(DecideExitCheck, Table) {
    struct Case {
        const char* exitTime;
        TimeOfDay now;
        ExitDecision expected;
        bool backupPending = false;
    };
    using D = ExitDecision;
    const std::vector<Case> cases = {
        {"18:00", At(17, 59, 59, 999), D::Wait},
        {"18:00", At(18, 0), D::Close},
        {"18:00", At(23, 59, 59, 999), D::Close},
        {"18:00", At(0, 0), D::Wait},
        {" 18:00 ", At(17, 59, 59, 999), D::Wait},
        {" 18:00 ", At(18, 0), D::Close},
        {"0:00", At(0, 0), D::Close},
        // Blank, empty or control characters only: never acts, never fails.
        {"", At(0, 0), D::Wait},
        {"", At(23, 59, 59, 999), D::Wait},
        {"   ", At(12, 0), D::Wait},
        {"\t", At(12, 0), D::Wait},
        {" \r\n\t \x1f", At(12, 0), D::Wait},
        // A backup pending (running, or owed after a wake) holds the exit back to a later tick.
        {"18:00", At(18, 0), D::Wait, true},
        {"18:00", At(23, 59, 59, 999), D::Wait, true},
        {"18:00", At(17, 0), D::Wait, true},
    };
    const RegionalFormats formats;
    for (const Case& c : cases) {
        EXPECT_EQ(DecideExitCheck(c.exitTime, c.now, c.backupPending, formats), c.expected)
            << Describe(c.exitTime, c.now) << (c.backupPending ? ", backup pending" : "");
    }
}

// Trimming only decides whether the field is blank; the conversion gets the text as it stands,
// so a tab beside the time fails at every tick.
TEST(DecideExitCheck, TextThatIsNotATimeFails) {
    const RegionalFormats formats;
    for (const std::string text : {"18:00\t", "\t18:00", "soon", " 18:00 x"}) {
        for (const TimeOfDay now : {At(0, 0), At(18, 0), At(23, 0)}) {
            for (const bool backupPending : {false, true}) {
                SCOPED_TRACE(Describe(text, now) + (backupPending ? ", backup pending" : ""));
                ExpectConvertError([&] { DecideExitCheck(text, now, backupPending, formats); },
                                   text);
            }
        }
    }
}

}  // namespace
}  // namespace kelvray

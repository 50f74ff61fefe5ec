// The scheduled backup's outcome, seen from outside: the status line as "Backup now" shows it,
// one report that names the archiver and the reason when the run fails, with the room left in
// the destination's folder, and a logoff or shutdown refused while the archiver runs.
#include <cctype>
#include <regex>
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

// What Windows (here Wine) says for an error code, without its line end.
std::string SystemMessage(DWORD code) {
    char buffer[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, buffer, sizeof buffer, nullptr);
    while (length > 0 &&
           (buffer[length - 1] == '\r' || buffer[length - 1] == '\n' || buffer[length - 1] == ' '))
        --length;
    return std::string(buffer, length);
}

struct OutcomeCase {
    const char* name;
    bool standIn;       // the stand-in in the folder; without it no 7z.exe is anywhere
    DWORD exitCode;     // the stand-in's exit code
    const char* shown;  // the status line's first word and kind
    const char* colour;
};

const OutcomeCase kOutcomeCases[] = {
    {"EndsWithZero", true, 0, kFinished, "green"},
    {"EndsWithFatalError", true, 2, kFail, "red"},
    {"EndsWithWarnings", true, 1, kFail, "red"},
    {"NoArchiverAnywhere", false, 0, kFail, "red"},
};

std::string ExpectedReport(const OutcomeCase& row) {
    if (!row.standIn) {
        return "The archiver " + std::string(kArchiverProgram) +
               " could not be started: " + SystemMessage(ERROR_FILE_NOT_FOUND);
    }
    switch (row.exitCode) {
        case 1:
            return "The archiver " + std::string(kArchiverProgram) +
                   " ended with exit code 1: warning, some files were not "
                   "read, for example files held open by another program.";
        case 2:
            return "The archiver " + std::string(kArchiverProgram) +
                   " ended with exit code 2: fatal error.";
        default:
            return "";
    }
}

// The sentence that follows the failure: the room left in the test folder, the destination's own
// folder, which Wine answers for (how much is free changes from run to run); it holds no earlier
// archive to name.
::testing::AssertionResult IsFreeSpaceSentence(const std::string& text, const std::string& folder) {
    if (folder.size() < 3 || folder[1] != ':' || folder[2] != '\\')
        return ::testing::AssertionFailure() << "the test folder " << folder << " has no drive";
    const std::regex kSize(R"([0-9]+(\.[1-9])? (bytes?|KB|MB|GB|TB))");
    // The report writes the drive's letter in capitals.
    const std::string named =
        static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0]))) + folder.substr(1) +
        "\\";
    const std::string opening = " " + named + " has ";
    const std::string closing = " free.";
    if (text.size() > opening.size() + closing.size() && text.rfind(opening, 0) == 0 &&
        text.compare(text.size() - closing.size(), closing.size(), closing) == 0 &&
        std::regex_match(text.substr(opening.size(), text.size() - opening.size() - closing.size()),
                         kSize))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" is not the room left in " << named;
}

using BackupOutcomeTest = UnattendedTableTest<OutcomeCase>;

TEST_P(BackupOutcomeTest, StatusLineShowsTheEndAndAFailureIsReportedOnce) {
    const OutcomeCase& row = GetParam();
    if (row.standIn) {
        PutStandIn(StandIn::kEnds, row.exitCode);
    } else {
        ASSERT_NO_FATAL_FAILURE(ExpectNoArchiverAnywhere());
    }
    StartIdle();
    Set(kIdBackupTimeField, ClockText(-1));
    const int from = SecondOfDay();
    TickAndSettle(kBackupCheckTimer);
    if (row.standIn) {
        EXPECT_EQ(WaitForRuns(1).size(), 1u) << "the check did not launch";
    }

    const std::string status = WaitForStatus(kWindowDeadline);
    ASSERT_NE(status, kBlankStatus) << "the status line stayed blank";
    EXPECT_TRUE(IsPrefixAndTimeBetween(status, row.shown, from, SecondOfDay())) << status;

    const std::string expected = ExpectedReport(row);
    if (!expected.empty()) {
        const auto boxes = WaitForReports(program->ProcessId(), 1);
        const std::string report = MessageBoxText(boxes[0]);
        EXPECT_EQ(report.substr(0, expected.size()), expected);
        EXPECT_TRUE(IsFreeSpaceSentence(report.substr(expected.size()), folder.Path()));
        DismissReport(boxes[0]);
    } else {
        Settle();
        EXPECT_TRUE(Reports().empty()) << "a run that ended with 0 was reported";
    }
    // Failed or not, the run spent the day's check: a further tick launches nothing and reports
    // nothing. No report is open, so one more would show (a check keeps one open at a time), and
    // a held stand-in would show a launch as a running archiver.
    if (row.standIn) HoldStandIn(folder.Path());
    TickAndSettle(kBackupCheckTimer);
    EXPECT_TRUE(Reports().empty()) << "the further tick of the spent check reported";
    EXPECT_EQ(Archivers(), 0u) << "the further tick of the spent check launched the archiver";
    EXPECT_EQ(StatusColour(), row.colour);
}

INSTANTIATE_TEST_SUITE_P(Runs, BackupOutcomeTest, ::testing::ValuesIn(kOutcomeCases), RowName());

using SessionEndTest = UnattendedTest;

TEST_F(SessionEndTest, LogoffIsRefusedWhileTheArchiverRunsAndAllowedOnceItEnded) {
    PutStandIn(StandIn::kHeld);
    StartIdle();
    HWND main = program->Main();
    HWND application = ApplicationWindow(program->ProcessId());
    auto query = [](HWND window) {
        DWORD_PTR answer = 99;
        SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000,
                            &answer);
        return answer;
    };
    EXPECT_EQ(query(main), 1u) << "refused with no backup running";

    Set(kIdBackupTimeField, ClockText(-1));
    TickAndSettle(kBackupCheckTimer);
    ASSERT_EQ(Archivers(), 1u);
    EXPECT_EQ(query(main), 0u) << "the main window agreed to end while 7-Zip runs";
    EXPECT_EQ(query(application), 0u) << "the taskbar button's window agreed while 7-Zip runs";
    Settle();
    EXPECT_TRUE(program->Running());

    ReleaseStandIn(folder.Path());
    ASSERT_TRUE(WaitFor([&] { return Archivers() == 0; }, kWindowDeadline));
    ASSERT_NE(WaitForStatus(kWindowDeadline), kBlankStatus);
    EXPECT_EQ(query(main), 1u) << "still refused after the archiver ended";
    EXPECT_EQ(query(application), 1u);
}

}  // namespace
}  // namespace kelvray::e2e

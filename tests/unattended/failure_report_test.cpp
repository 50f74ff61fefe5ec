// A field that is not a valid time, reported by its check at the tick; and one open report per
// check however often it fails, each check reporting again once its report is dismissed.
#include <string>
#include <utility>
#include <vector>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

struct ReportCase {
    const char* name;
    unsigned timer;
    std::vector<std::pair<int, const char*>> fields;  // {-N}: N minutes ago
    int failingField;
};

const ReportCase kReportCases[] = {
    {"InvalidBackupTime", kBackupCheckTimer, {{kIdBackupTimeField, "bogus"}}, kIdBackupTimeField},
    {"BlankBeforeManualIsNoKeyword",
     kBackupCheckTimer,
     {{kIdBackupTimeField, " MANUAL"}},
     kIdBackupTimeField},
    {"EmptyShutdownTime", kShutdownCheckTimer, {{kIdShutdownTimeField, ""}}, kIdShutdownTimeField},
    {"InvalidNotShutdownAfterOnceShutdownTimeHasPassed",
     kShutdownCheckTimer,
     {{kIdShutdownTimeField, "{-2}"}, {kIdNotShutdownAfterField, "later"}},
     kIdNotShutdownAfterField},
    {"TabBeforeExitTime", kExitCheckTimer, {{kIdExitTimeField, "\t{-1}"}}, kIdExitTimeField},
};

using ReportTest = UnattendedTableTest<ReportCase>;

TEST_P(ReportTest, TickShowsTheFieldTextInTheReportAndTheCheckActsOnceCorrected) {
    const ReportCase& row = GetParam();
    PutStandIn(StandIn::kHeld);
    StartIdle();
    for (const auto& [id, text] : row.fields) Set(id, WithClockTexts(text));
    const std::string failing = program->Text(row.failingField);

    program->Tick(row.timer);
    const auto boxes = WaitForReports(program->ProcessId(), 1);
    EXPECT_EQ(MessageBoxText(boxes[0]), "'" + failing + "' is not a valid time.");
    EXPECT_TRUE(HasOkButtonOnly(boxes[0])) << "the report has not the one button OK";
    Settle();
    EXPECT_TRUE(program->Running());
    EXPECT_FALSE(PowerOffAsked());
    DismissReport(boxes[0]);

    if (row.timer == kBackupCheckTimer) {
        // The failure left the check on: once the field is right, it launches.
        Set(kIdBackupTimeField, ClockText(-1));
        TickAndSettle(kBackupCheckTimer);
        EXPECT_EQ(Archivers(), 1u) << "the check did not act once corrected";
    }
    EXPECT_TRUE(Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, ReportTest, ::testing::ValuesIn(kReportCases), RowName());

using OneReportPerCheckTest = UnattendedTest;

TEST_F(OneReportPerCheckTest, RepeatedFailuresKeepOneReportPerCheckAndReportAgainAfterOk) {
    PutStandIn(StandIn::kHeld);
    StartIdle();
    const std::string backupFailure = "'bogus' is not a valid time.";
    Set(kIdBackupTimeField, "bogus");

    for (int tick = 0; tick < 3; ++tick) TickAndSettle(kBackupCheckTimer);
    auto boxes = Reports();
    ASSERT_EQ(boxes.size(), 1u) << "three failing backup ticks opened " << boxes.size()
                                << " reports";
    DismissReport(boxes[0]);
    TickAndSettle(kBackupCheckTimer);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{backupFailure})
        << "the backup check did not report again after OK";

    // Another check that fails meanwhile has a report of its own, once.
    Set(kIdExitTimeField, "\t" + ClockText(-1));
    const std::string exitFailure =
        "'" + program->Text(kIdExitTimeField) + "' is not a valid time.";
    TickAndSettle(kExitCheckTimer);
    TickAndSettle(kExitCheckTimer);
    TickAndSettle(kBackupCheckTimer);
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{exitFailure, backupFailure}));

    // The exit check's report lies on top; once it is dismissed, the exit check reports again
    // while the backup check's report stays open.
    HWND exitBox = nullptr;
    for (HWND box : Reports())
        if (MessageBoxText(box) == exitFailure) exitBox = box;
    ASSERT_NE(exitBox, nullptr);
    DismissReport(exitBox);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{backupFailure});
    TickAndSettle(kExitCheckTimer);
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{exitFailure, backupFailure}));

    // The backup check still runs at every tick: with its report open, a corrected field
    // launches the backup.
    Set(kIdBackupTimeField, ClockText(-1));
    TickAndSettle(kBackupCheckTimer);
    EXPECT_EQ(Archivers(), 1u) << "the corrected backup check did not launch";
    EXPECT_EQ(Reports().size(), 2u);

    // The newest report first, as each lies on top of the one before.
    for (const std::string& text : {exitFailure, backupFailure})
        for (HWND box : Reports())
            if (MessageBoxText(box) == text) DismissReport(box);
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace kelvray::e2e

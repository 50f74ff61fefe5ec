// A run's end with its archive read back, as the main window takes it: "Backup Finished" only for
// a whole archive with a file, with its size and count in the record; otherwise "Backup Fail",
// the scheduled backup's report and the record, in words that tell the user what to do.
#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "archive_verdicts.h"
#include "kelvray/event_record.h"
#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::VerdictOf;

constexpr const char* kArchive = "C:\\backup\\20261215.zip";

const std::string kTorn =
    std::string("7-Zip ended with 0, but ") + kArchive +
    " is not a whole archive: it ends after 347 MB, before its list of files. Move it away, then "
    "press \"Backup now\".";
const std::string kEmpty = std::string("7-Zip ended with 0, but ") + kArchive +
                           " holds no file: nothing matched C:\\work.";
const std::string kMissing = std::string("7-Zip ended with 0, but ") + kArchive + " is not there.";

struct ReadBackCase {
    const char* name;
    bool scheduled;
    ArchiveState state;
    const char* status;                // the status line's prefix
    std::string report;                // the scheduled backup's report, or empty for none
    std::vector<std::string> records;  // the outcome's record, as "type id text"
};

const std::vector<ReadBackCase>& Cases() {
    static const std::vector<ReadBackCase> cases = {
        {"ScheduledWhole",
         true,
         ArchiveState::Whole,
         test::kFinished,
         "",
         {"4 11 Scheduled backup finished: C:\\backup\\20261215.zip, 4.1 GB, 12,345 files"}},
        {"ScheduledTorn",
         true,
         ArchiveState::Torn,
         test::kFail,
         kTorn,
         {"1 12 Scheduled backup failed: " + kTorn}},
        {"ScheduledEmpty",
         true,
         ArchiveState::Empty,
         test::kFail,
         kEmpty,
         {"1 12 Scheduled backup failed: " + kEmpty}},
        {"ScheduledMissing",
         true,
         ArchiveState::Missing,
         test::kFail,
         kMissing,
         {"1 12 Scheduled backup failed: " + kMissing}},
        {"BackupNowWhole",
         false,
         ArchiveState::Whole,
         test::kFinished,
         "",
         {"4 20 Backup now finished: C:\\backup\\20261215.zip, 4.1 GB, 12,345 files"}},
        {"BackupNowTorn",
         false,
         ArchiveState::Torn,
         test::kFail,
         "",
         {"1 21 Backup now failed: " + kTorn}},
        {"BackupNowEmpty",
         false,
         ArchiveState::Empty,
         test::kFail,
         "",
         {"1 21 Backup now failed: " + kEmpty}},
        {"BackupNowMissing",
         false,
         ArchiveState::Missing,
         test::kFail,
         "",
         {"1 21 Backup now failed: " + kMissing}},
    };
    return cases;
}

using test::operator<<;

class ReadBackTest : public test::MainWindowFixture,
                     public ::testing::WithParamInterface<ReadBackCase> {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The runs' ends bring their archives read back from the drives, as the platform's do.
        archiver_.drives = &drives_;
    }
};

TEST_P(ReadBackTest, AfterExitZero) {
    const ReadBackCase& row = GetParam();
    const test::ReportCatcher reports;
    if (row.state != ArchiveState::Missing) drives_.verdicts[kArchive] = VerdictOf(row.state);
    const std::uint32_t run = row.scheduled ? ScheduledRun() : ManualRun();
    EndAt(run, 0, 12, 3, 7);
    EXPECT_EQ(Text(kIdStatusLine), row.status + std::string("12:03:07"));
    Pump();
    if (row.report.empty()) {
        EXPECT_TRUE(reports.Texts().empty());
    } else {
        EXPECT_EQ(reports.Texts(), std::vector<std::string>{row.report});
    }
    EXPECT_EQ(RecordsOf({EventKind::BackupFinished, EventKind::BackupFailed,
                         EventKind::BackupNowFinished, EventKind::BackupNowFailed}),
              row.records);
    // The archive was read back where the command line put it.
    EXPECT_NE(std::find(drives_.questions.begin(), drives_.questions.end(),
                        std::string("read back ") + kArchive),
              drives_.questions.end());
}

INSTANTIATE_TEST_SUITE_P(Runs, ReadBackTest, ::testing::ValuesIn(Cases()), test::RowName());

}  // namespace
}  // namespace kelvray

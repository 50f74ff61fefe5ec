// A start after the backup window (Windows restarted for its updates after the evening's backup)
// with today's archive there: nothing says the backup was missed, nothing is launched, and the
// record names the archive. Without the archive the window is said missed, as at any late start.
#include <ostream>
#include <string>
#include <vector>

#include "blank_status.h"
#include "kelvray/event_record.h"
#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::operator<<;

constexpr std::uint64_t kGb = 1024ull * 1024 * 1024;
using test::kBlankStatus;

struct TodaysArchiveCase {
    const char* name;
    const char* destination;  // the field's text
    const char* file;         // the file there, or null for none
    const char* record;       // the record's text, or null where the window is said missed
};

const TodaysArchiveCase kCases[] = {
    {"ZipAddedAs7ZipAddsIt", "D:\\backup\\day20261215", "D:\\backup\\day20261215.zip",
     "Today's backup is there: D:\\backup\\day20261215.zip, last written 2026-12-15 11:02:03, "
     "4.1 GB"},
    {"PathAsItStands", "D:\\backup\\day20261215", "D:\\backup\\day20261215",
     "Today's backup is there: D:\\backup\\day20261215, last written 2026-12-15 11:02:03, 4.1 GB"},
    {"TypedWithItsExtension", "D:\\backup\\day20261215.zip", "D:\\backup\\day20261215.zip",
     "Today's backup is there: D:\\backup\\day20261215.zip, last written 2026-12-15 11:02:03, "
     "4.1 GB"},
    // A name with an extension gets no ".zip" from 7-Zip: that file is not today's archive.
    {"NoZipAddedToANameWithAnExtension", "D:\\backup\\day.old", "D:\\backup\\day.old.zip", nullptr},
    {"AnotherDaysArchiveIsNotTodays", "D:\\backup\\day20261215", "D:\\backup\\day20261214.zip",
     nullptr},
    {"NoArchive", "D:\\backup\\day20261215", nullptr, nullptr},
};

class TodaysArchiveTest : public test::MainWindowFixture,
                          public ::testing::WithParamInterface<TodaysArchiveCase> {
  protected:
    // The records of today's archive found, by their type and text.
    std::vector<std::string> ArchiveRecords() const {
        std::vector<std::string> found;
        for (const test::RecordingEventLogCalls::Record& record : events_.calls.records) {
            if (record.id != EventOf(EventKind::TodaysArchiveFound).id) continue;
            EXPECT_EQ(record.type, EVENTLOG_INFORMATION_TYPE);
            found.push_back(record.text);
        }
        return found;
    }
};

TEST_P(TodaysArchiveTest, StartAfterTheWindow) {
    const TodaysArchiveCase& row = GetParam();
    const test::ReportCatcher reports;
    if (row.file)
        drives_.files[row.file] =
            FileFacts{4 * kGb + kGb / 8, LocalDateTime{2026, 12, 15, 11, 2, 3}};
    SetText(kIdDestinationField, row.destination);
    ClickHide();
    // The program's first tick at noon, an hour after the backup time.
    SetText(kIdBackupTimeField, "11:00");
    Tick(kBackupCheckTimer);
    // Later ticks neither say it nor record it again.
    SetClock(12, 1, 0);
    Tick(kBackupCheckTimer);

    EXPECT_TRUE(archiver_.commandLines.empty());
    EXPECT_TRUE(reports.Texts().empty());
    if (row.record) {
        EXPECT_EQ(ArchiveRecords(), std::vector<std::string>{row.record});
        EXPECT_EQ(Text(kIdStatusLine), kBlankStatus);
        EXPECT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_ADD}) << "the tip was changed";
    } else {
        EXPECT_TRUE(ArchiveRecords().empty());
        EXPECT_EQ(Text(kIdStatusLine), test::MissedAt("11:00:00"));
        ASSERT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
        EXPECT_EQ(std::string(shell_.calls.back().data.szTip),
                  test::Tip(test::MissedAt("11:00:00")));
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations, TodaysArchiveTest, ::testing::ValuesIn(kCases),
                         test::RowName{});

// Today's archive at a start after the window counts only when it reads back whole with a file:
// a torn one (a run cut off halfway) or one without a file leaves the window missed, and the
// record says what stands there and that a torn one must go before "Backup now" can write.
struct TodaysVerdictCase {
    const char* name;
    ArchiveState state;
    const char* record;  // the record of today's archive found, or of the window missed
};

const TodaysVerdictCase kVerdictCases[] = {
    {"Whole", ArchiveState::Whole,
     "4 15 Today's backup is there: D:\\backup\\day20261215.zip, last written 2026-12-15 "
     "11:02:03, 347 MB"},
    {"Torn", ArchiveState::Torn,
     "2 13 Scheduled backup missed: D:\\backup\\day20261215.zip, last written 2026-12-15 "
     "11:02:03, 347 MB, is not a whole archive: it ends before its list of files. It must be moved "
     "away before \"Backup now\" can write today's archive."},
    {"Empty", ArchiveState::Empty,
     "2 13 Scheduled backup missed: D:\\backup\\day20261215.zip, last written 2026-12-15 "
     "11:02:03, 347 MB, holds no file."},
};

class TodaysArchiveVerdictTest : public test::MainWindowFixture,
                                 public ::testing::WithParamInterface<TodaysVerdictCase> {};

TEST_P(TodaysArchiveVerdictTest, StartAfterTheWindow) {
    const TodaysVerdictCase& row = GetParam();
    const test::ReportCatcher reports;
    const std::string path = "D:\\backup\\day20261215.zip";
    drives_.files[path] = FileFacts{347u * 1024 * 1024, LocalDateTime{2026, 12, 15, 11, 2, 3}};
    ArchiveVerdict verdict;
    verdict.state = row.state;
    verdict.bytes = 347u * 1024 * 1024;
    verdict.files = row.state == ArchiveState::Whole ? 3 : 0;
    verdict.cut = row.state == ArchiveState::Torn;
    drives_.verdicts[path] = verdict;
    SetText(kIdDestinationField, "D:\\backup\\day20261215");
    SetText(kIdBackupTimeField, "11:00");
    Tick(kBackupCheckTimer);

    EXPECT_TRUE(archiver_.commandLines.empty());
    EXPECT_TRUE(reports.Texts().empty());
    EXPECT_EQ(RecordsOf({EventKind::TodaysArchiveFound, EventKind::BackupMissed}),
              std::vector<std::string>{row.record});
    if (row.state == ArchiveState::Whole) {
        EXPECT_EQ(Text(kIdStatusLine), kBlankStatus);
    } else {
        EXPECT_EQ(Text(kIdStatusLine), test::MissedAt("11:00:00"));
    }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, TodaysArchiveVerdictTest, ::testing::ValuesIn(kVerdictCases),
                         test::RowName{});

// A start within the window backs up as always, whatever stands at the destination: 7-Zip adds to
// the archive that is there.
using TodaysArchiveWithinTheWindowTest = test::MainWindowFixture;

TEST_F(TodaysArchiveWithinTheWindowTest, LaunchesWithTodaysArchiveThere) {
    drives_.files["C:\\backup\\20261215.zip"] = FileFacts{kGb, std::nullopt};
    ScheduledRun();
    EXPECT_EQ(archiver_.commandLines.size(), 1u);
    for (const test::RecordingEventLogCalls::Record& record : events_.calls.records)
        EXPECT_NE(record.id, EventOf(EventKind::TodaysArchiveFound).id) << record.text;
}

}  // namespace
}  // namespace kelvray

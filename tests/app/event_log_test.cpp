// The day's record in the Application log, in the day's order, as the main window makes it over
// the program's event log and recording calls: each record's type, id and text for a day whose
// backup finishes, one whose backup fails, a window missed, a power-off that Windows refuses and
// "Backup now"; and a log that refuses to write, which changes nothing of the day.
#include <ostream>
#include <string>
#include <vector>

#include "kelvray/platform/system_message.h"
#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::operator<<;

// Each record as one line: its type as Event Viewer names it, its id and its text.
std::vector<std::string> Lines(const test::RecordingEventLogCalls& calls) {
    std::vector<std::string> lines;
    for (const test::RecordingEventLogCalls::Record& record : calls.records) {
        std::string type = "type " + std::to_string(record.type);
        if (record.type == EVENTLOG_INFORMATION_TYPE) type = "information";
        if (record.type == EVENTLOG_WARNING_TYPE) type = "warning";
        if (record.type == EVENTLOG_ERROR_TYPE) type = "error";
        lines.push_back(type + " " + std::to_string(record.id) + " " + record.text);
    }
    return lines;
}

// Windows' message for an error, without its line end, as the record ends it.
std::string WindowsMessage(std::uint32_t error) {
    std::string message = SystemErrorMessage(error);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

constexpr const char* kStarted = "information 1 kelvray started: C:\\work\\dbackcfg.txt";

class EventLogDayTest : public test::MainWindowFixture {
  protected:
    std::vector<std::string> Records() const { return Lines(events_.calls); }
    // A shutdown window from 12:00 to 12:30 and an exit time of 12:00, for the ticks after the
    // backup.
    void SetPowerOffAndExitTimes() {
        SetText(kIdShutdownTimeField, "12:00");
        SetText(kIdNotShutdownAfterField, "12:30");
        SetText(kIdExitTimeField, "12:00");
    }
};

TEST_F(EventLogDayTest, ADayWhoseBackupFinishesThenPowersOffAndExits) {
    // A password in the source field goes to 7-Zip, and not into the record.
    SetText(kIdSourceField, "C:\\work -p\"my secret\"");
    const std::uint32_t run = ScheduledRun();
    ASSERT_EQ(
        archiver_.commandLines,
        std::vector<std::string>{"7z.exe a -tzip C:\\backup\\20261215 C:\\work -p\"my secret\""});
    EndAt(run, 0, 12, 3, 7);
    SetPowerOffAndExitTimes();
    Tick(kShutdownCheckTimer);
    expectedPowerOffs_ = 1;
    Tick(kExitCheckTimer);
    EXPECT_TRUE(application_->Terminated());

    EXPECT_EQ(Records(),
              (std::vector<std::string>{
                  kStarted,
                  "information 10 Scheduled backup started: 7z.exe a -tzip C:\\backup\\20261215 "
                  "C:\\work -p***",
                  "information 11 Scheduled backup finished.",
                  "information 30 Scheduled power-off asked for.",
                  "information 40 kelvray closed at its exit time.",
              }));
}

// A failed scheduled backup is recorded with the report's text, word for word as the report
// shows it, the room left on the destination's drive included.
TEST_F(EventLogDayTest, ADayWhoseBackupFailsRecordsTheReportsText) {
    const test::ReportCatcher reports;
    drives_.freeBytes["C:\\"] = 212ull << 20;
    const std::uint32_t run = ScheduledRun();
    EndAt(run, 2, 12, 3, 7);
    Pump();
    ASSERT_EQ(reports.Texts(),
              std::vector<std::string>{"The archiver 7z.exe ended with exit code 2: fatal error. "
                                       "C:\\ has 212 MB free."});
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             kStarted,
                             "information 10 Scheduled backup started: 7z.exe a -tzip "
                             "C:\\backup\\20261215 C:\\work",
                             "error 12 Scheduled backup failed: " + reports.Texts()[0],
                         }));
}

// The failures that come before any run: no 7-Zip to start, or a field empty.
TEST_F(EventLogDayTest, AFailureBeforeTheRunIsRecordedAsTheReportShowsIt) {
    struct Case {
        const char* name;
        std::uint32_t launchError;
        const char* source;
        const char* record;  // the record's type, id and lead, which the report's text follows
    };
    const Case cases[] = {
        {"NoArchiverAnywhere", ERROR_FILE_NOT_FOUND, "C:\\work",
         "error 12 Scheduled backup failed: "},
        {"SourceEmpty", 0, "", "error 14 Scheduled backup had nothing to back up: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_.reset();
        application_.reset();
        events_.calls.records.clear();
        Create();
        const test::ReportCatcher reports;
        archiver_.launchError = c.launchError;
        SetText(kIdSourceField, c.source);
        ScheduledRun();
        Pump();
        ASSERT_EQ(reports.Texts().size(), 1u);
        EXPECT_EQ(Records(), (std::vector<std::string>{kStarted, c.record + reports.Texts()[0]}));
    }
    EXPECT_EQ(Lines(events_.calls).back(),
              "error 14 Scheduled backup had nothing to back up: Nothing was backed up: \"What to "
              "backup\" is empty.");
}

// Said once, as the status line says it; the ticks after it add nothing.
TEST_F(EventLogDayTest, AMissedWindowIsAWarningOnce) {
    SetText(kIdBackupTimeField, "11:00");
    Tick(kBackupCheckTimer);
    Tick(kBackupCheckTimer);
    EXPECT_EQ(Text(kIdStatusLine), test::MissedAt("11:00:00"));
    EXPECT_EQ(Records(),
              (std::vector<std::string>{kStarted, "warning 13 Scheduled backup missed."}));
}

// Asked for and refused once a day, with Windows' own words, as the report says it; the ticks that
// ask again add nothing, and the next day's refusal is recorded again.
TEST_F(EventLogDayTest, ARefusedPowerOffIsRecordedOnceADayWithWindowsMessage) {
    const test::ReportCatcher reports;
    powerOff_.calls.initiateShutdownAnswer = test::kAccessDenied;
    powerOff_.calls.exitWindowsAnswer = test::kAccessDenied;
    SetText(kIdShutdownTimeField, "11:58");
    SetText(kIdNotShutdownAfterField, "12:30");
    Tick(kShutdownCheckTimer);
    SetClock(12, 5, 0);
    Tick(kShutdownCheckTimer);
    const std::vector<std::string> oneDay = {
        "information 30 Scheduled power-off asked for.",
        "error 31 Scheduled power-off refused by Windows: " + WindowsMessage(test::kAccessDenied)};
    std::vector<std::string> expected = {kStarted};
    expected.insert(expected.end(), oneDay.begin(), oneDay.end());
    EXPECT_EQ(Records(), expected);

    clock_.now.day = 16;
    SetClock(12, 0, 0);
    Tick(kShutdownCheckTimer);
    expected.insert(expected.end(), oneDay.begin(), oneDay.end());
    EXPECT_EQ(Records(), expected);
    EXPECT_EQ(reports.Texts().size(), 2u);
    expectedPowerOffs_ = 3;
}

// "Backup now" is recorded by its outcome: 7-Zip's exit code, or why it could not start, also
// where the launch failed by an exception.
TEST_F(EventLogDayTest, BackupNowIsRecordedByItsOutcome) {
    const test::ReportCatcher reports;
    EndAt(ManualRun(), 0, 12, 1, 0);
    EndAt(ManualRun(), 2, 12, 2, 0);
    EndAt(ManualRun(), 1, 12, 3, 0);
    archiver_.launchError = ERROR_FILE_NOT_FOUND;
    ManualRun();
    archiver_.launchError = 0;
    archiver_.launchThrows = "Not enough memory for the archiver's command";
    SetClock(12, 4, 0);
    ManualRun();
    EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:04:00"));
    EXPECT_EQ(Records(),
              (std::vector<std::string>{
                  kStarted,
                  "information 20 Backup now finished.",
                  "error 21 Backup now failed: The archiver 7z.exe ended with exit code 2: fatal "
                  "error.",
                  "error 21 Backup now failed: The archiver 7z.exe ended with exit code 1: "
                  "warning, some files were not read, for example files held open by another "
                  "program.",
                  "error 21 Backup now failed: The archiver 7z.exe could not be started: " +
                      WindowsMessage(ERROR_FILE_NOT_FOUND),
                  "error 21 Backup now failed: Not enough memory for the archiver's command.",
              }));
    EXPECT_TRUE(reports.Texts().empty());
}

class SettingsRecordTest : public EventLogDayTest {
  protected:
    void SetUp() override {}  // each test makes the window once its settings are set
};

TEST_F(SettingsRecordTest, ASettingsFileThatCannotBeReadIsRecordedAfterTheStart) {
    settings_.loadError = ERROR_FILE_NOT_FOUND;
    settings_.path = "D:\\Users\\Ann\\kelvray\\dbackcfg.txt";
    const test::ReportCatcher reports;
    Create();
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{"File not found."});
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             "information 1 kelvray started: D:\\Users\\Ann\\kelvray\\dbackcfg.txt",
                             "error 2 The settings file could not be read: File not found.",
                         }));
}

// What the day shows and asks of Windows is the same whether the log writes, refuses each
// report, or could not register its source at all.
struct LogAnswer {
    const char* name;
    bool registerFails;
    bool reportsFail;
};

const LogAnswer kLogAnswers[] = {
    {"Writes", false, false},
    {"RefusesEachReport", false, true},
    {"RefusesTheSource", true, false},
};

class RefusedLogTest : public test::MainWindowFixture,
                       public ::testing::WithParamInterface<LogAnswer> {
  protected:
    void SetUp() override {
        events_.calls.registerFails = GetParam().registerFails;
        events_.calls.reportsFail = GetParam().reportsFail;
        MainWindowFixture::SetUp();
    }
};

TEST_P(RefusedLogTest, ChangesNothingOfTheDay) {
    const test::ReportCatcher reports;
    EndAt(ScheduledRun(), 2, 12, 3, 7);
    Pump();
    EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:03:07"));
    EXPECT_EQ(reports.Texts(),
              std::vector<std::string>{"The archiver 7z.exe ended with exit code 2: fatal error."});
    SetText(kIdShutdownTimeField, "12:00");
    SetText(kIdNotShutdownAfterField, "12:30");
    Tick(kShutdownCheckTimer);
    expectedPowerOffs_ = 1;
    SetText(kIdExitTimeField, "12:00");
    Tick(kExitCheckTimer);
    EXPECT_TRUE(application_->Terminated());
    EXPECT_EQ(archiver_.commandLines.size(), 1u);
    // The records that were asked for, refused or not; none without a source.
    EXPECT_EQ(events_.calls.records.size(), GetParam().registerFails ? 0u : 5u);
}

INSTANTIATE_TEST_SUITE_P(LogAnswers, RefusedLogTest, ::testing::ValuesIn(kLogAnswers),
                         test::RowName{});

}  // namespace
}  // namespace kelvray

// The records that the built program writes to the Application log, as Wine shows them: Wine's
// ReportEventA prints each record's string on its eventlog debug channel (an error as
// err:eventlog, information as trace:eventlog), on the standard error of the Unix process, which
// event_log.sh keeps in the file named by KELVRAY_WINE_DEBUG_LOG. A scheduled backup that
// finishes and one that fails each leave their record after the start's and the launch's, and a
// password in the source field reaches 7-Zip but no record.
#include <ostream>
#include <string>

#include "row_names.h"
#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

using test::operator<<;

// What Wine has printed on its debug channels so far in this run.
std::string WineDebugOutput() {
    const std::string path = Environment("KELVRAY_WINE_DEBUG_LOG");
    if (path.empty())
        throw std::runtime_error("KELVRAY_WINE_DEBUG_LOG is not set: run the test by event_log.sh");
    return ReadWholeFile(WindowsPath(path)).value_or("");
}

// A record's string as Wine's debug channel writes it (L"...", with \ and " escaped); `whole`
// closes it, else the record only begins with `text`.
std::string WineRecord(const char* channel, const std::string& text, bool whole = true) {
    std::string line = std::string(":") + channel + ":eventlog:ReportEventW L\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') line.push_back('\\');
        line.push_back(c);
    }
    if (whole) line.push_back('"');
    return line;
}

struct RecordCase {
    const char* name;
    DWORD exitCode;
    const char* channel;
    const char* text;  // the record of the run's end, or how it begins
    bool whole;
    // Where the record goes on with today's archive: what follows its path (the stand-in writes
    // an archive of one file, as 7-Zip would).
    const char* afterArchive = nullptr;
};

const RecordCase kRecordCases[] = {
    {"Finishes", 0, "trace", "Scheduled backup finished: ", false, ".zip, 130 bytes, 1 file"},
    // The report's text, which goes on with the room left on the drive.
    {"Fails", 2, "err",
     "Scheduled backup failed: The archiver 7z.exe ended with exit code 2: fatal error. ", false},
};

using EventLogTest = UnattendedTableTest<RecordCase>;

TEST_P(EventLogTest, AScheduledBackupLeavesItsRecord) {
    const RecordCase& row = GetParam();
    const std::size_t before = WineDebugOutput().size();
    PutStandIn(StandIn::kEnds, row.exitCode);
    const std::string source = folder.At("data") + " -psecret";
    StartWith(SettingsText(folder.At("day-"), source, DistantClockText()));
    Set(kIdBackupTimeField, ClockText(-1));
    TickAndSettle(kBackupCheckTimer);
    ASSERT_EQ(WaitForRuns(1).size(), 1u) << "the check did not launch";
    const std::string destination = program->Text(kIdDestinationField);
    EXPECT_EQ(Runs()[0], ArchiverCommandLine(destination, source)) << "7-Zip got another line";

    // In the day's order: the start, the launch with its password masked, the end.
    const std::string end = row.afterArchive
                                ? WineRecord(row.channel, row.text + destination + row.afterArchive)
                                : WineRecord(row.channel, row.text, row.whole);
    const std::string records[] = {
        WineRecord("trace", "kelvray started: " + folder.At(kSettingsFile)),
        WineRecord("trace", "Scheduled backup started: " +
                                ArchiverCommandLine(destination, folder.At("data") + " -p***")),
        end,
    };
    std::string output;
    const auto inOrder = [&] {
        output = WineDebugOutput().substr(before);
        std::size_t at = 0;
        for (const std::string& record : records) {
            at = output.find(record, at);
            if (at == std::string::npos) return false;
            at += record.size();
        }
        return true;
    };
    EXPECT_TRUE(WaitFor(inOrder, kWindowDeadline)) << "Wine's debug output:\n" << output;
    EXPECT_EQ(output.find("secret"), std::string::npos) << "the password reached the record";
    if (row.exitCode != 0) DismissReport(WaitForReports(program->ProcessId(), 1)[0]);
}

INSTANTIATE_TEST_SUITE_P(Runs, EventLogTest, ::testing::ValuesIn(kRecordCases), RowName());

// The real 7-Zip's archive of the sample tree, read back: the record names it with its size and
// its number of files.
using RealArchiverEventLogTest = UnattendedTest;

TEST_F(RealArchiverEventLogTest, AFinishedBackupIsRecordedWithItsSizeAndItsFiles) {
    const std::size_t before = WineDebugOutput().size();
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    MakeSampleSource(folder);
    StartWith(SettingsText(folder.At("day-"), folder.At("data"), DistantClockText()));
    Set(kIdBackupTimeField, ClockText(-1));
    TickAndSettle(kBackupCheckTimer);
    const std::string archive = folder.At("day-" + TodayStamp() + ".zip");
    const std::string opening =
        WineRecord("trace", "Scheduled backup finished: " + archive + ", ", false);
    std::string output;
    std::string record;
    ASSERT_TRUE(WaitFor(
        [&] {
            output = WineDebugOutput().substr(before);
            const std::size_t at = output.find(opening);
            if (at == std::string::npos) return false;
            record = output.substr(at, output.find('\n', at) - at);
            return true;
        },
        Milliseconds{60000}))
        << "Wine's debug output:\n"
        << output;
    // Its size as 7-Zip wrote it, and the sample tree's two files (its folder not counted).
    const std::size_t bytes = folder.Read("day-" + TodayStamp() + ".zip").value_or("").size();
    ASSERT_LT(bytes, 1024u) << "the sample tree's archive is written in bytes";
    EXPECT_NE(record.find(", " + std::to_string(bytes) + " bytes, 2 files\""), std::string::npos)
        << record;
}

}  // namespace
}  // namespace kelvray::e2e

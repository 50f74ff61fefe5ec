// The backup check at its tick: the real 7-Zip writing the day's ZIP once with the status line
// turning green, and the ticks that wait, switch the check off or spend it without a launch.
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

using BackupCheckTest = UnattendedTest;

TEST_F(BackupCheckTest, MinuteAgoTheRealArchiverWritesTheZipAndASecondTickDoesNothing) {
    folder.CopyIn(RealArchiverExe(), "7z.exe");
    MakeSampleSource(folder);
    folder.MakeFolder("archives");
    StartWith(folder.At("archives\\day-") + "\r\n" + folder.At("data") + "\r\n" +
              DistantClockText() + "\r\nNO SHUTDOWN\r\n23:00\r\n\r\n");

    Set(kIdEdit1, ClockText(-1));
    TickAndSettle(kTimer3);
    // 7-Zip gives an archive name without an extension the extension of its type.
    const std::string archive = "archives\\day-" + TodayStamp() + ".zip";
    ASSERT_TRUE(
        WaitFor([&] { return folder.Exists(archive) && Archivers() == 0; }, Milliseconds{60000}))
        << archive << " was not written by an archiver that has ended";
    ASSERT_EQ(UnpackArchive(folder, archive), 0u) << "7-Zip cannot extract " << archive;
    EXPECT_EQ(FilesBelow(folder.At("unpacked")), FilesBelow(folder.At("data"), "data"));
    ASSERT_TRUE(WaitFor([&] { return program->Text(kIdLabel7) != kBlankStatus; }, kWindowDeadline));
    EXPECT_EQ(program->Text(kIdLabel7).rfind("Backup Finished ", 0), 0u)
        << program->Text(kIdLabel7);
    EXPECT_EQ(InkColour(program->Control(kIdLabel7), program->Main(), Milliseconds{10000}),
              "green");

    // The check is spent: with a held stand-in in 7-Zip's place, a launch would show as a run.
    PutStandIn(true);
    TickAndSettle(kTimer3);
    EXPECT_EQ(Archivers(), 0u) << "the second tick launched the archiver again";
    EXPECT_TRUE(RecordedRuns(folder).empty());
    EXPECT_TRUE(Reports().empty());
}

struct TickCase {
    const char* name;
    const char* edit1;       // the backup time at the first tick; {-N} is N minutes ago
    int emptiedField;        // a field emptied for the first tick, or 0
    bool laterTickLaunches;  // at a later tick with a time a minute ago and both fields filled
};

const TickCase kTickCases[] = {
    {"FutureTimeWaits", "{+2}", 0, true},
    {"MoreThanThreeMinutesAgoWaits", "{-4}", 0, true},
    {"LowerCaseManualSwitchesTheCheckOff", "manual", 0, false},
    {"EmptySourceSpendsTheCheck", "{-1}", kIdEdit3, false},
    {"EmptyDestinationSpendsTheCheck", "{-1}", kIdEdit4, false},
};

using BackupTickTest = UnattendedTableTest<TickCase>;

TEST_P(BackupTickTest, FirstTickLaunchesNothingAndALaterTickOnlyWhileTheCheckIsOn) {
    const TickCase& row = GetParam();
    PutStandIn(true);
    StartIdle();
    const std::string source = program->Text(kIdEdit3);
    const std::string destination = program->Text(kIdEdit4);

    Set(kIdEdit1, WithClockTexts(row.edit1));
    if (row.emptiedField) Set(row.emptiedField, "");
    TickAndSettle(kTimer3);
    EXPECT_EQ(Archivers(), 0u) << "the first tick launched the archiver";

    Set(kIdEdit1, ClockText(-1));
    Set(kIdEdit3, source);
    Set(kIdEdit4, destination);
    TickAndSettle(kTimer3);
    EXPECT_EQ(Archivers(), row.laterTickLaunches ? 1u : 0u)
        << (row.laterTickLaunches ? "the check did not stay on" : "the check did not go off");
    if (row.laterTickLaunches) {
        const auto runs = WaitForRuns(1);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], ExpectedCommandLine());
    }
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(program->Text(kIdLabel7), kBlankStatus);
}

INSTANTIATE_TEST_SUITE_P(Ticks, BackupTickTest, ::testing::ValuesIn(kTickCases), RowName());

}  // namespace
}  // namespace kelvray::e2e

// The backup check at its tick: the real 7-Zip writing the day's ZIP once with the status line
// turning green. The ticks that wait, switch the check off or spend it are decided with a fixed
// clock in tests/app/checks_test.cpp.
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

}  // namespace
}  // namespace kelvray::e2e

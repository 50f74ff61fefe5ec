// The backup check at its tick: the real 7-Zip writing the day's ZIP once with the status line
// turning green, a wildcard that matches nothing turning it red with a report, and the notification
// icon's tip telling it while the window is hidden. The ticks that wait, switch the check off or
// spend it are decided with a fixed clock in tests/app/checks_test.cpp.
#include <string>

#include "unattended_test.h"

namespace kelvray::e2e {
namespace {

using BackupCheckTest = UnattendedTest;

TEST_F(BackupCheckTest, MinuteAgoTheRealArchiverWritesTheZipAndASecondTickDoesNothing) {
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    MakeSampleSource(folder);
    folder.MakeFolder("archives");
    StartWith(SettingsText(folder.At("archives\\day-"), folder.At("data"), DistantClockText()));
    ASSERT_EQ(ShownNotificationArea(), nullptr) << "another program's icon is shown";
    Hide();

    Set(kIdBackupTimeField, ClockText(-1));
    TickAndSettle(kBackupCheckTimer);
    // 7-Zip gives an archive name without an extension the extension of its type.
    const std::string archive = "archives\\day-" + TodayStamp() + ".zip";
    ASSERT_TRUE(
        WaitFor([&] { return folder.Exists(archive) && Archivers() == 0; }, Milliseconds{60000}))
        << archive << " was not written by an archiver that has ended";
    ASSERT_EQ(UnpackArchive(folder, archive), 0u) << "7-Zip cannot extract " << archive;
    EXPECT_EQ(FilesBelow(folder.At("unpacked")), FilesBelow(folder.At("data"), "data"));
    const std::string status = WaitForStatus(kWindowDeadline);
    ASSERT_NE(status, kBlankStatus);
    EXPECT_TRUE(StartsWith(status, kFinished)) << status;
    // Hidden, the outcome is a hover away on the icon, also after the taskbar restarted.
    EXPECT_EQ(ShownIconTip(kWindowDeadline), "kelvray - " + status);
    ASSERT_TRUE(DeleteIcon(program->Main()));
    PostMessageA(GetWindow(program->Main(), GW_OWNER), RegisterWindowMessageA("TaskbarCreated"), 0,
                 0);
    Settle();
    EXPECT_EQ(ShownIconTip(kWindowDeadline), "kelvray - " + status) << "after the taskbar restart";
    PostIconMessage(WM_LBUTTONDOWN);
    ASSERT_TRUE(
        WaitFor([&] { return IsWindowVisible(program->Main()) != FALSE; }, kWindowDeadline));
    EXPECT_EQ(StatusColour(), "green");

    // The check is spent: with a held stand-in in 7-Zip's place, a launch would show as a run.
    PutStandIn(StandIn::kHeld);
    TickAndSettle(kBackupCheckTimer);
    EXPECT_EQ(Archivers(), 0u) << "the second tick launched the archiver again";
    EXPECT_TRUE(Runs().empty());
    EXPECT_TRUE(Reports().empty());
}

// A source whose wildcard matches nothing: the real 7-Zip ends with 0 and writes an archive of 22
// bytes, the end record alone. That is no backup: "Backup Fail", and the report names the source.
TEST_F(BackupCheckTest, AWildcardThatMatchesNothingIsAFailureThatNamesTheSource) {
    folder.CopyIn(RealArchiverExe(), kArchiverProgram);
    MakeSampleSource(folder);
    folder.MakeFolder("archives");
    const std::string source = folder.At("data\\*.doc");
    StartWith(SettingsText(folder.At("archives\\day-"), source, DistantClockText()));

    Set(kIdBackupTimeField, ClockText(-1));
    TickAndSettle(kBackupCheckTimer);
    const std::string archive = "archives\\day-" + TodayStamp() + ".zip";
    ASSERT_TRUE(
        WaitFor([&] { return folder.Exists(archive) && Archivers() == 0; }, Milliseconds{60000}))
        << archive << " was not written by an archiver that has ended";
    const auto boxes = WaitForReports(program->ProcessId(), 1);
    const std::string report = MessageBoxText(boxes[0]);
    const std::string expected = "7-Zip ended with 0, but " + folder.At(archive) +
                                 " holds no file: nothing matched " + source + ".";
    EXPECT_EQ(report.substr(0, expected.size()), expected) << report;
    EXPECT_EQ(folder.Read(archive).value_or("").size(), 22u) << "7-Zip wrote another archive";
    const std::string status = WaitForStatus(kWindowDeadline);
    EXPECT_TRUE(StartsWith(status, kFail)) << status;
    // The report stands over the status line until it is answered.
    DismissReport(boxes[0]);
    EXPECT_EQ(StatusColour(), "red");
}

}  // namespace
}  // namespace kelvray::e2e

// The double-click's power-off that waits for a "Backup now" run, where another report holds it
// after the run has ended, and what the date change says while a run goes: a wait only where the
// user's "Yes" made one.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kelvray/day.h"

namespace kelvray {
namespace {

// A destination's drive that answers nothing: the runs here end well.
class NoDrives : public DestinationDrives {
  public:
    bool RootMissing(char /*drive*/) const override { return false; }
    bool MappedByUser(char /*drive*/) const override { return false; }
    std::optional<std::uint64_t> FreeBytes(const std::string& /*folder*/) const override {
        return std::nullopt;
    }
    bool Elevated() const override { return false; }
    std::optional<FileFacts> FileAt(const std::string& /*path*/) const override {
        return std::nullopt;
    }
    bool FolderThere(const std::string& /*path*/) const override { return true; }
    std::vector<FoundFile> FilesIn(const std::string& /*folder*/,
                                   const std::string& /*namePrefix*/) const override {
        return {};
    }
    ArchiveVerdict ReadBack(const std::string& /*path*/) const override { return {}; }
};

// The effects that these rules are about, one text each: the power-off asked for, its record,
// the status line and the tip, a check's report.
std::vector<std::string> Said(const Effects& effects) {
    std::vector<std::string> said;
    for (const Effect& effect : effects) {
        if (const auto* record = std::get_if<RecordEffect>(&effect))
            said.push_back("record " + std::to_string(EventOf(record->kind).id));
        if (const auto* powerOff = std::get_if<PowerOffEffect>(&effect))
            said.emplace_back(powerOff->road == PowerOffRoad::ByHand ? "power-off by hand"
                                                                     : "power-off scheduled");
        if (const auto* status = std::get_if<StatusEffect>(&effect))
            said.push_back("status '" + status->text + "'");
        if (const auto* tip = std::get_if<TipEffect>(&effect))
            said.push_back("tip '" + tip->status + "'");
        if (const auto* report = std::get_if<ReportEffect>(&effect))
            said.emplace_back(report->channel == Check::Backup ? "report backup" : "report other");
    }
    return said;
}

// A "Backup now" run going from 23:58 on 15 December 2026, the checks off (MANUAL, NO SHUTDOWN,
// no exit time).
class WaitingPowerOffTest : public ::testing::Test {
  protected:
    WaitingPowerOffTest() {
        fields_.destinationBase = day_.Begin(clock_, "D:\\backup\\day");
        fields_.source = "C:\\work";
        fields_.backupTime = "MANUAL";
        fields_.shutdownTime = "NO SHUTDOWN";
        const Effects launch = day_.BackupNow(Now(), fields_.destinationBase, fields_.source);
        EXPECT_EQ(launch.size(), 1u);
        day_.RunStarted(RunOrigin::BackupNow, 1, {});
        running_ = true;
    }
    Reading Now() const { return {clock_, running_}; }
    void At(int day, int hour, int minute) {
        clock_.day = day;
        clock_.hour = hour;
        clock_.minute = minute;
    }
    Effects Tick(Check check) { return day_.Tick(check, Now(), fields_); }
    Effects EndRun() {
        running_ = false;
        return day_.RunEnded(RunOrigin::BackupNow, 1, 0, Now(), fields_.destinationBase);
    }

    RegionalFormats formats_;
    NoDrives drives_;
    LocalDateTime clock_{2026, 12, 15, 23, 58, 0, 0};
    Day day_{
        clock_, std::chrono::minutes{1}, formats_, drives_, {"What to backup", "Where to keep"}};
    SettingsValues fields_;
    bool running_ = false;
};

using Lines = std::vector<std::string>;

// "Yes" while the run goes; the backup check's report (a backup time that is not a time) opens
// while it goes, and the run ends well while that report is open: the power-off waits for the
// answer, which asks for it, once.
TEST_F(WaitingPowerOffTest, RunEndedWhileAReportIsOpenPowersOffOnceAtTheAnswer) {
    EXPECT_EQ(Said(day_.DoubleClickYes(Now())),
              (Lines{"record 34", "status 'Power-off waits; double-click cancels'",
                     "tip 'Power-off waits; double-click cancels'"}));
    fields_.backupTime = "soon";
    EXPECT_EQ(Said(Tick(Check::Backup)), Lines{"report backup"});
    EXPECT_TRUE(Said(day_.AfterTick(Now())).empty()) << "powered off while 7-Zip writes";

    At(15, 23, 59);
    EXPECT_EQ(Said(EndRun()), (Lines{"status 'Backup Finished 23:59:00'",
                                     "tip 'Backup Finished 23:59:00'", "record 20"}))
        << "powered off over the open report";
    EXPECT_TRUE(Said(day_.AfterTick(Now())).empty()) << "powered off over the open report";
    EXPECT_TRUE(day_.PowerOffWaitsForRun());

    // The run made the backup that the power-off waited for: the answer lets it go, once.
    EXPECT_EQ(Said(day_.ReportAnswered(Check::Backup, Now())),
              (Lines{"record 33", "power-off by hand"}));
    EXPECT_FALSE(day_.PowerOffWaitsForRun());
    EXPECT_TRUE(Said(Tick(Check::Exit)).empty());
    EXPECT_TRUE(Said(day_.AfterTick(Now())).empty()) << "asked for twice";
}

// The run goes over midnight without a "Yes": the first tick of the new day, whichever check's
// it is, clears yesterday's status line and tip, and says no wait.
class DateChangeDuringRunTest : public WaitingPowerOffTest,
                                public ::testing::WithParamInterface<Check> {};

TEST_P(DateChangeDuringRunTest, WithoutAYesSaysNoWait) {
    At(15, 23, 59);
    EndRun();
    day_.BackupNow(Now(), fields_.destinationBase, fields_.source);
    day_.RunStarted(RunOrigin::BackupNow, 2, {});
    running_ = true;

    At(16, 0, 1);
    const Lines said = Said(Tick(GetParam()));
    EXPECT_EQ(said, (Lines{"status ''", "tip ''"}));
    EXPECT_EQ(day_.TipStatus(), "");
    EXPECT_FALSE(day_.PowerOffWaitsForRun());
    At(16, 0, 2);
    EXPECT_TRUE(Said(day_.AfterTick(Now())).empty());
}

INSTANTIATE_TEST_SUITE_P(FirstTick, DateChangeDuringRunTest,
                         ::testing::Values(Check::Shutdown, Check::Backup, Check::Exit),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Check::Shutdown:
                                     return std::string("Shutdown");
                                 case Check::Backup:
                                     return std::string("Backup");
                                 case Check::Exit:
                                     return std::string("Exit");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace kelvray

// The day's rules as tables of event sequences and the effects each event gives: the three checks
// at their ticks, the runs' ends with their records and reports, the reports that hold the
// power-off and the exit, the power-off's roads and refusals, the double-click's power-off that
// waits for a run, the wake, and the date change. Each step is one event, with the effects it
// gives written as the window would carry them out.
#include "kelvray/day.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "archive_verdicts.h"
#include "kelvray/archiver_program.h"

namespace kelvray {
namespace {

// The destination's drive as a test sets it: a root that is there or not, the room left, and
// today's archive where there is one.
class StubDrives : public DestinationDrives {
  public:
    bool rootMissing = false;
    std::optional<std::uint64_t> freeBytes;
    std::map<std::string, FileFacts> files;

    bool RootMissing(char /*drive*/) const override { return rootMissing; }
    bool MappedByUser(char /*drive*/) const override { return false; }
    std::optional<std::uint64_t> FreeBytes(const std::string& /*folder*/) const override {
        return freeBytes;
    }
    bool Elevated() const override { return false; }
    std::optional<FileFacts> FileAt(const std::string& path) const override {
        const auto file = files.find(path);
        if (file == files.end()) return std::nullopt;
        return file->second;
    }
    bool FolderThere(const std::string& /*path*/) const override { return true; }
    std::vector<FoundFile> FilesIn(const std::string& /*folder*/,
                                   const std::string& /*namePrefix*/) const override {
        return {};
    }
    // The verdict given for the path; otherwise a file there reads back whole with one file.
    ArchiveVerdict ReadBack(const std::string& path) const override {
        return test::StandInReadBack(verdicts, files, path);
    }
    std::map<std::string, ArchiveVerdict> verdicts;
};

const char* NameOf(Check check) {
    switch (check) {
        case Check::Shutdown:
            return "shutdown";
        case Check::Backup:
            return "backup";
        case Check::Exit:
            return "exit";
    }
    return "?";
}

// An effect as the window carries it out; a tip that only repeats the status line before it is
// left out.
std::string Described(const Effect& effect) {
    if (const auto* launch = std::get_if<LaunchEffect>(&effect))
        return std::string(launch->origin == RunOrigin::BackupNow ? "launch now: "
                                                                  : "launch check: ") +
               launch->command.arguments;
    if (const auto* record = std::get_if<RecordEffect>(&effect)) {
        std::string text = "record " + std::to_string(EventOf(record->kind).id);
        if (!record->detail.empty()) text += ": " + record->detail;
        return text;
    }
    if (const auto* status = std::get_if<StatusEffect>(&effect))
        return "status " + status->text +
               (status->colour == StatusColour::Green ? " green" : " red");
    if (const auto* tip = std::get_if<TipEffect>(&effect)) return "tip " + tip->status;
    if (const auto* report = std::get_if<ReportEffect>(&effect))
        return std::string("report ") + (report->channel ? NameOf(*report->channel) : "general") +
               ": " + report->text;
    if (const auto* powerOff = std::get_if<PowerOffEffect>(&effect))
        return powerOff->road == PowerOffRoad::Scheduled ? "power-off scheduled"
                                                         : "power-off by hand";
    if (std::holds_alternative<ExitEffect>(effect)) return "exit";
    if (const auto* off = std::get_if<SwitchOffEffect>(&effect))
        return std::string("switch off ") + NameOf(off->check);
    if (const auto* destination = std::get_if<DestinationEffect>(&effect))
        return "destination " + destination->text;
    return "?";
}

std::string Described(const Effects& effects) {
    std::string text;
    std::string status;
    for (const Effect& effect : effects) {
        if (const auto* tip = std::get_if<TipEffect>(&effect)) {
            if (tip->status == status) continue;
        }
        if (const auto* shown = std::get_if<StatusEffect>(&effect)) status = shown->text;
        if (!text.empty()) text += " | ";
        text += Described(effect);
    }
    return text;
}

// The world the day lives in: the fields as the user left them, the clock, whether 7-Zip runs.
// The program starts on 15 December 2026 at 12:00 with the destination's base D:\backup\day,
// source C:\work, and every check off until a row types its time.
struct World {
    RegionalFormats formats;
    StubDrives drives;
    LocalDateTime clock{2026, 12, 15, 12, 0, 0, 0};
    Day day{clock, std::chrono::minutes{1}, formats, drives, {"What to backup", "Where to keep"}};
    SettingsValues fields;
    bool running = false;

    World() {
        fields.destinationBase = day.Begin(clock, "D:\\backup\\day");
        fields.source = "C:\\work";
        fields.backupTime = "MANUAL";
        fields.shutdownTime = "NO SHUTDOWN";
    }
    Reading Now() const { return {clock, running}; }
    void SetClock(int day, int hour, int minute) {
        clock.day = day;
        clock.hour = hour;
        clock.minute = minute;
        clock.second = 0;
    }
};

// One event, and the effects that it gives.
using Event = std::function<Effects(World&)>;
struct Step {
    Event event;
    std::string effects;
};

// The events, each at hh:mm of 15 December unless a day is given.
Event Type(std::string SettingsValues::*field, std::string text) {
    return [field, text](World& world) {
        world.fields.*field = text;
        return Effects{};
    };
}
Event TickAt(Check check, int hour, int minute, int day = 15) {
    return [=](World& world) {
        world.SetClock(day, hour, minute);
        Effects effects = world.day.Tick(check, world.Now(), world.fields);
        // The window puts the renewed destination into its field.
        for (const Effect& effect : effects) {
            if (const auto* destination = std::get_if<DestinationEffect>(&effect))
                world.fields.destinationBase = destination->text;
        }
        return effects;
    };
}
Event AfterTick() {
    return [](World& world) { return world.day.AfterTick(world.Now()); };
}
Event Started(RunOrigin origin, std::uint32_t run) {
    return [=](World& world) {
        world.running = true;
        return world.day.RunStarted(
            origin, run, BackupCommand(world.fields.destinationBase, world.fields.source));
    };
}
Event LaunchFails(RunOrigin origin, const char* failure) {
    return [=](World& world) { return world.day.LaunchFailed(origin, world.Now(), failure); };
}
Event EndedAt(RunOrigin origin, std::uint32_t run, std::uint32_t exitCode, int hour, int minute,
              int day = 15) {
    return [=](World& world) {
        world.SetClock(day, hour, minute);
        world.running = false;
        return world.day.RunEnded(origin, run, exitCode, world.Now(), world.fields.destinationBase);
    };
}
Event BackupNowYes() {
    return [](World& world) {
        return world.day.BackupNow(world.Now(), world.fields.destinationBase, world.fields.source);
    };
}
Event DoubleClickYes() {
    return [](World& world) { return world.day.DoubleClickYes(world.Now()); };
}
Event Answered(Check channel) {
    return [=](World& world) { return world.day.ReportAnswered(channel, world.Now()); };
}
Event PowerOffAnswer(PowerOffRoad road, std::uint32_t refusal) {
    return [=](World& world) {
        return world.day.PowerOffAnswered(road, refusal, refusal ? "Access is denied.\r\n" : "");
    };
}
Event CallOffYes() {
    return [](World& world) { return world.day.CallOffYes(); };
}
Event Closing(CloseCause cause) {
    return [=](World& world) { return world.day.Closing(cause); };
}
// The double-click's question at this moment; no event.
Event Asks(std::string question) {
    return [question](World& world) {
        EXPECT_EQ(world.day.DoubleClickQuestion(), question);
        return Effects{};
    };
}
Event ReportsUnseen() {
    return [](World& world) {
        world.day.ReportsUnseen();
        return Effects{};
    };
}
Event WakeAt(int hour, int minute) {
    return [=](World& world) {
        world.SetClock(15, hour, minute);
        world.day.Wake(world.clock);
        return Effects{};
    };
}
Event EscapedFailure(Check channel) {
    return [=](World& world) {
        Effects effects;
        if (world.day.ReportOpened(channel)) effects.emplace_back(ReportEffect{channel, "escaped"});
        return effects;
    };
}

const auto kNow = RunOrigin::BackupNow;
const auto kCheck = RunOrigin::BackupCheck;
const auto kShutdown = Check::Shutdown;
const auto kBackup = Check::Backup;
const auto kExit = Check::Exit;
const std::string kArgs = "a -tzip D:\\backup\\day20261215 C:\\work";
const std::string kWaits = "status Power-off waits; double-click cancels green";
// Event 32's words for each cause, with the not-shutdown-after time.
std::string HeldByRun(const char* time) {
    return std::string("record 32: the backup went on past the not-shutdown-after time ") + time;
}
std::string HeldByReport(const char* time) {
    return std::string(
               "record 32: the failed backup's report was left open past the not-shutdown-after "
               "time ") +
           time;
}
std::string HeldByOwedBackup(const char* time) {
    return std::string(
               "record 32: the day's backup was still owed at the not-shutdown-after time ") +
           time;
}

struct DayCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const DayCase& row, std::ostream* out) {
    *out << row.name;
}

class DayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayTest, EachEventGivesItsEffects) {
    World world;
    int number = 0;
    for (const Step& step : GetParam().steps) {
        ++number;
        EXPECT_EQ(Described(step.event(world)), step.effects) << "step " << number;
    }
}

// The backup check: one launch a date, nothing to back up reported, a missed window said once,
// today's archive found at a start, MANUAL, a text that is not a time, the date change.
const DayCase kBackupCheckCases[] = {
    {"LaunchesInTheWindowOnceAndRecordsTheCommand",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 7), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {TickAt(kBackup, 12, 1), ""},
      {EndedAt(kCheck, 7, 0, 12, 2), "status Backup Finished 12:02:00 green | record 11"},
      {TickAt(kBackup, 12, 3), ""}}},
    {"LaunchWaitsForARunningBackupNowAndItCountsAsTheDays",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 3), ""},
      {Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), ""},
      {TickAt(kBackup, 12, 5), ""},
      {EndedAt(kNow, 3, 0, 12, 6), "status Backup Finished 12:06:00 green | record 20"}}},
    {"NothingToBackUpIsShownRecordedAndReportedOnce",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {Type(&SettingsValues::source, ""), ""},
      {TickAt(kBackup, 12, 0),
       "status Backup Fail 12:00:00 red | record 14: Nothing was backed up: \"What to backup\" is "
       "empty. | report backup: Nothing was backed up: \"What to backup\" is empty"},
      {TickAt(kBackup, 12, 1), ""}}},
    {"BothFieldsEmptyAreNamed",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {Type(&SettingsValues::source, ""), ""},
      {Type(&SettingsValues::destinationBase, ""), ""},
      {TickAt(kBackup, 12, 0),
       "status Backup Fail 12:00:00 red | record 14: Nothing was backed up: \"What to backup\" and "
       "\"Where to keep\" are empty. | report backup: Nothing was backed up: \"What to backup\" "
       "and \"Where to keep\" are empty"}}},
    {"StartAfterTheWindowIsMissedOnce",
     {{Type(&SettingsValues::backupTime, "11:00"), ""},
      {TickAt(kBackup, 12, 0), "status Backup Missed 11:00:00 red | record 13"},
      {TickAt(kBackup, 12, 1), ""}}},
    {"StartAfterTheWindowWithTodaysArchiveThereRecordsIt",
     {{[](World& world) {
           world.drives.files["D:\\backup\\day20261215.zip"] = FileFacts{5000, std::nullopt};
           world.fields.backupTime = "11:00";
           return Effects{};
       },
       ""},
      {TickAt(kBackup, 12, 0), "record 15: D:\\backup\\day20261215.zip, 4.8 KB"}}},
    {"ManualLaunchesNothing", {{TickAt(kBackup, 12, 0), ""}, {TickAt(kBackup, 12, 1), ""}}},
    {"NotATimeIsReportedOnTheChecksChannelOnceWhileOpen",
     {{Type(&SettingsValues::backupTime, "soon"), ""},
      {TickAt(kBackup, 12, 0), "report backup: 'soon' is not a valid time"},
      {TickAt(kBackup, 12, 1), ""},
      {Answered(kBackup), ""},
      {TickAt(kBackup, 12, 2), "report backup: 'soon' is not a valid time"}}},
    {"LaunchThatFailsIsShownAtTheTickRecordedAndReportedWithTheRoomLeft",
     {{[](World& world) {
           world.drives.freeBytes = 212u * 1024 * 1024;
           world.fields.backupTime = "11:59";
           return Effects{};
       },
       ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {LaunchFails(kCheck, "The archiver could not be started"),
       "status Backup Fail 12:00:00 red | record 12: The archiver could not be started. "
       "D:\\backup\\ has 212 MB free. | report backup: The archiver could not be started. "
       "D:\\backup\\ has 212 MB free."}}},
    {"RunThatEndsWithTwoOnAMissingDriveSaysSo",
     {{[](World& world) {
           world.drives.rootMissing = true;
           world.fields.backupTime = "11:59";
           return Effects{};
       },
       ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {EndedAt(kCheck, 1, 2, 12, 1),
       "status Backup Fail 12:01:00 red | record 12: The archiver " +
           std::string(kArchiverProgram) +
           " ended with exit code 2: fatal error. The destination's drive D: is not there. Is its "
           "disk connected? Once it is, \"Backup now\" makes the backup. | report backup: The "
           "archiver " +
           std::string(kArchiverProgram) +
           " ended with exit code 2: fatal error. The destination's drive D: is not there. Is its "
           "disk connected? Once it is, \"Backup now\" makes the backup."}}},
    {"NextDateRenewsTheStampClearsTheStatusAndLaunchesAgain",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {EndedAt(kCheck, 1, 0, 12, 2), "status Backup Finished 12:02:00 green | record 11"},
      {TickAt(kExit, 0, 1, 16), "destination D:\\backup\\day20261216 | status  green"},
      {TickAt(kBackup, 11, 59, 16), ""},
      {TickAt(kBackup, 12, 0, 16), "launch check: a -tzip D:\\backup\\day20261216 C:\\work"}}},
    {"DestinationThatTheUserTypedStaysOverTheDateChange",
     {{Type(&SettingsValues::destinationBase, "E:\\mine"), ""},
      {TickAt(kShutdown, 0, 1, 16), "status  green | switch off shutdown"}}},
};
INSTANTIATE_TEST_SUITE_P(BackupCheck, DayTest, ::testing::ValuesIn(kBackupCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shutdown and exit checks, and what holds them: a run, the backup check's report (not
// another check's), an owed backup after a wake; the hold past the not-shutdown-after time said
// once a day; refusals.
const DayCase kShutdownAndExitCases[] = {
    {"PowerOffDueIsRecordedThenAskedForAtEveryTick",
     {{Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {TickAt(kShutdown, 11, 55), ""},
      {TickAt(kShutdown, 12, 0), "record 30 | power-off scheduled"},
      {PowerOffAnswer(PowerOffRoad::Scheduled, 0), ""},
      {TickAt(kShutdown, 12, 5), "record 30 | power-off scheduled"}}},
    {"NoShutdownSwitchesTheCheckOff", {{TickAt(kShutdown, 12, 0), "switch off shutdown"}}},
    {"NotShutdownAfterReadOnlyOncePastTheShutdownTime",
     {{Type(&SettingsValues::shutdownTime, "13:00"), ""},
      {Type(&SettingsValues::notShutdownAfter, "later"), ""},
      {TickAt(kShutdown, 12, 0), ""},
      {TickAt(kShutdown, 13, 5), "report shutdown: 'later' is not a valid time"}}},
    {"RefusalIsSaidOnceADayAndTheTipKeepsIt",
     {{Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {TickAt(kShutdown, 12, 0), "record 30 | power-off scheduled"},
      {PowerOffAnswer(PowerOffRoad::Scheduled, 5),
       "record 31: Access is denied.\r\n | tip Not powered off | report shutdown: The computer "
       "could not be powered off: Access is denied."},
      {Answered(kShutdown), ""},
      {TickAt(kShutdown, 12, 5), "power-off scheduled"},
      {PowerOffAnswer(PowerOffRoad::Scheduled, 5), ""},
      {TickAt(kShutdown, 12, 0, 16),
       "destination D:\\backup\\day20261216 | status  green | record 30 | power-off scheduled"},
      {PowerOffAnswer(PowerOffRoad::Scheduled, 5),
       "record 31: Access is denied.\r\n | tip Not powered off | report shutdown: The computer "
       "could not be powered off: Access is denied."}}},
    {"RunningArchiverHoldsThePowerOffToTheFirstTickAfterItsEnd",
     {{Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {TickAt(kShutdown, 12, 0), ""},
      {EndedAt(kNow, 1, 0, 12, 3), "status Backup Finished 12:03:00 green | record 20"},
      {TickAt(kShutdown, 12, 5), "record 30 | power-off scheduled"}}},
    {"HeldPastTheNotShutdownAfterTimeIsSaidOnceADay",
     {{Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {Started(kNow, 1), ""},
      {TickAt(kShutdown, 12, 5), ""},
      {TickAt(kShutdown, 12, 30), HeldByRun("12:30:00")},
      {TickAt(kShutdown, 12, 35), ""},
      {Type(&SettingsValues::notShutdownAfter, "13:00"), ""},
      {TickAt(kShutdown, 12, 50), ""},
      {TickAt(kShutdown, 13, 0), ""},
      {TickAt(kShutdown, 12, 5, 16), "destination D:\\backup\\day20261216 | status  green"},
      {TickAt(kShutdown, 13, 0, 16), HeldByRun("13:00:00")}}},
    {"HeldIntoTheNextDayIsSaidAtTheDateChange",
     {{Type(&SettingsValues::shutdownTime, "23:00"), ""},
      {Type(&SettingsValues::notShutdownAfter, "23:59"), ""},
      {Started(kNow, 1), ""},
      {TickAt(kShutdown, 23, 55), ""},
      {TickAt(kShutdown, 0, 0, 16),
       "destination D:\\backup\\day20261216 | " + HeldByRun("23:59:00") + " | status  green"},
      {TickAt(kShutdown, 0, 5, 16), ""}}},
    {"HoldThatEndsInThePowerOffSaysNothing",
     {{Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {Started(kNow, 1), ""},
      {TickAt(kShutdown, 12, 5), ""},
      {EndedAt(kNow, 1, 0, 12, 7), "status Backup Finished 12:07:00 green | record 20"},
      {TickAt(kShutdown, 12, 10), "record 30 | power-off scheduled"},
      {TickAt(kShutdown, 12, 35), ""}}},
    {"ExitAtItsTimeRecordsThenEnds",
     {{Type(&SettingsValues::exitTime, "11:59"), ""},
      {TickAt(kExit, 11, 55), ""},
      {TickAt(kExit, 12, 0), "record 40 | exit"}}},
    {"BlankExitTimeNeverEnds",
     {{Type(&SettingsValues::exitTime, " \t"), ""}, {TickAt(kExit, 23, 55), ""}}},
    {"ExitTimeNotATimeIsReportedOnItsChannel",
     {{Type(&SettingsValues::exitTime, "soon"), ""},
      {TickAt(kExit, 12, 0), "report exit: 'soon' is not a valid time"}}},
    {"AnotherChecksReportHoldsNothing",
     {{Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {Type(&SettingsValues::exitTime, "soon"), ""},
      {TickAt(kExit, 12, 0), "report exit: 'soon' is not a valid time"},
      {TickAt(kShutdown, 12, 0), "record 30 | power-off scheduled"},
      {Type(&SettingsValues::exitTime, "11:59"), ""},
      {Type(&SettingsValues::notShutdownAfter, "later"), ""},
      {TickAt(kShutdown, 12, 5), "report shutdown: 'later' is not a valid time"},
      {TickAt(kExit, 12, 5), "record 40 | exit"}}},
    {"WindowSleptThroughHoldsThePowerOffAndTheExitUntilItsLaunch",
     {{Type(&SettingsValues::backupTime, "12:30"), ""},
      {Type(&SettingsValues::shutdownTime, "12:00"), ""},
      {Type(&SettingsValues::notShutdownAfter, "23:00"), ""},
      {Type(&SettingsValues::exitTime, "12:00"), ""},
      {TickAt(kBackup, 12, 10), ""},
      {WakeAt(13, 0), ""},
      {TickAt(kShutdown, 13, 0), ""},
      {TickAt(kExit, 13, 0), ""},
      {TickAt(kBackup, 13, 0), ""},
      {TickAt(kShutdown, 13, 0), ""},
      {TickAt(kBackup, 13, 1), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {EndedAt(kCheck, 1, 0, 13, 3), "status Backup Finished 13:03:00 green | record 11"},
      {TickAt(kExit, 13, 5), "record 40 | exit"}}},
};
INSTANTIATE_TEST_SUITE_P(ShutdownAndExit, DayTest, ::testing::ValuesIn(kShutdownAndExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How the backup check's report holds the power-off and the exit: for each failure that opens
// it, nothing while it waits, the next tick after the answer acts; answered past the
// not-shutdown-after time, the day goes without a power-off, said once.
struct FailureRow {
    const char* name;
    std::vector<Step> failure;  // from the backup time 11:59, at 12:00 (a run's end at 12:01)
};
const FailureRow kFailures[] = {
    {"LaunchFails",
     {{TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {LaunchFails(kCheck, "not started"),
       "status Backup Fail 12:00:00 red | record 12: not started. | report backup: not "
       "started"}}},
    {"EndsWith1",
     {{TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {EndedAt(kCheck, 1, 1, 12, 1),
       "status Backup Fail 12:01:00 red | record 12: The archiver " +
           std::string(kArchiverProgram) +
           " ended with exit code 1: warning, some files were not read, for example files held "
           "open by another program. | report backup: The archiver " +
           std::string(kArchiverProgram) +
           " ended with exit code 1: warning, some files were not read, for example files held "
           "open by another program"}}},
    {"NothingToBackUp",
     {{Type(&SettingsValues::source, ""), ""},
      {TickAt(kBackup, 12, 0),
       "status Backup Fail 12:00:00 red | record 14: Nothing was backed up: \"What to backup\" is "
       "empty. | report backup: Nothing was backed up: \"What to backup\" is empty"}}},
    {"EscapedTheLaunch",
     {{TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {EscapedFailure(kBackup), "report backup: escaped"}}},
};

struct HoldRoad {
    const char* name;
    std::vector<Step> whileOpen;
    std::vector<Step> afterAnswer;
};
const HoldRoad kHoldRoads[] = {
    {"ShutdownTick",
     {{TickAt(kShutdown, 12, 5), ""}, {TickAt(kBackup, 12, 5), ""}, {TickAt(kExit, 12, 5), ""}},
     {{TickAt(kShutdown, 12, 15), "record 30 | power-off scheduled"}}},
    {"ExitTick",
     {{TickAt(kExit, 12, 5), ""}, {TickAt(kExit, 12, 10), ""}},
     {{TickAt(kExit, 12, 15), "record 40 | exit"}}},
    {"ShutdownTickAnsweredLate",
     {{TickAt(kShutdown, 12, 5), ""},
      {TickAt(kShutdown, 12, 25), ""},
      {TickAt(kShutdown, 12, 30), HeldByReport("12:30:00")},
      {TickAt(kShutdown, 12, 35), ""}},
     {{TickAt(kShutdown, 12, 45), ""}}},
};

class ReportHoldTest
    : public ::testing::TestWithParam<std::tuple<const FailureRow*, const HoldRoad*>> {};

TEST_P(ReportHoldTest, NothingWhileTheReportIsOpenThenTheNextTickActs) {
    const FailureRow& failure = *std::get<0>(GetParam());
    const HoldRoad& road = *std::get<1>(GetParam());
    World world;
    world.fields.backupTime = "11:59";
    world.fields.shutdownTime = "11:58";
    world.fields.notShutdownAfter = "12:30";
    world.fields.exitTime = "11:59";
    if (std::string(road.name) != "ExitTick") world.fields.exitTime = "";
    if (std::string(road.name) == "ExitTick") world.fields.shutdownTime = "NO SHUTDOWN";
    std::vector<Step> steps = failure.failure;
    steps.insert(steps.end(), road.whileOpen.begin(), road.whileOpen.end());
    steps.push_back({Answered(kBackup), ""});
    steps.insert(steps.end(), road.afterAnswer.begin(), road.afterAnswer.end());
    int number = 0;
    for (Step& step : steps) {
        ++number;
        // The shutdown check switched off at the exit's road is not part of the rule.
        const std::string effects = Described(step.event(world));
        if (effects == "switch off shutdown") continue;
        EXPECT_EQ(effects, step.effects) << "step " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, ReportHoldTest,
                         ::testing::Combine(::testing::Values(&kFailures[0], &kFailures[1],
                                                              &kFailures[2], &kFailures[3]),
                                            ::testing::Values(&kHoldRoads[0], &kHoldRoads[1],
                                                              &kHoldRoads[2])),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    std::get<1>(info.param)->name;
                         });

// The double-click's "Yes": at once without a run; with a run, said and shown, kept over the date
// change, asked for once the run's end is shown and, for a failed scheduled run, its report
// answered; a refusal said each time.
const DayCase kDoubleClickCases[] = {
    {"WithoutARunPowersOffAtOnce",
     {{DoubleClickYes(), "record 33 | power-off by hand"},
      {PowerOffAnswer(PowerOffRoad::ByHand, 0), ""}}},
    {"RefusalIsSaidEachTime",
     {{DoubleClickYes(), "record 33 | power-off by hand"},
      {PowerOffAnswer(PowerOffRoad::ByHand, 5),
       "report general: The computer could not be powered off: Access is denied."},
      {DoubleClickYes(), "record 33 | power-off by hand"},
      {PowerOffAnswer(PowerOffRoad::ByHand, 5),
       "report general: The computer could not be powered off: Access is denied."}}},
    // "Yes" during a run waits for that run only: its backup made, the power-off goes; it fails,
    // the power-off is called off and nothing follows the answer of its report; a second
    // double-click asks whether to call it off; the date change calls it off.
    {"YesDuringARunThatFinishesPowersOffAtItsEnd",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {Asks(PowerOffNowQuestion()), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {AfterTick(), ""},
      {EndedAt(kNow, 1, 0, 12, 1),
       "status Backup Finished 12:01:00 green | record 20 | record 33 | power-off by hand"},
      {AfterTick(), ""}}},
    {"YesDuringABackupNowRunThatFailsIsCalledOff",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {EndedAt(kNow, 1, 2, 12, 1),
       "status Backup Fail 12:01:00; no power-off red | record 35: the backup that it waited for "
       "failed | record 21: The archiver " +
           std::string(kArchiverProgram) + " ended with exit code 2: fatal error."},
      {AfterTick(), ""},
      {Asks(PowerOffNowQuestion()), ""}}},
    {"YesDuringAScheduledRunThatFailsIsCalledOffAndItsReportsAnswerPowersNothingOff",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {EndedAt(kCheck, 1, 7, 12, 1),
       "status Backup Fail 12:01:00; no power-off red | record 35: the backup that it waited for "
       "failed | record 12: The archiver " +
           std::string(kArchiverProgram) +
           " ended with exit code 7: command-line error. | report backup: The archiver " +
           std::string(kArchiverProgram) + " ended with exit code 7: command-line error"},
      {TickAt(kBackup, 12, 2), ""},
      {AfterTick(), ""},
      {Answered(kBackup), ""},
      {AfterTick(), ""}}},
    {"SecondDoubleClickYesCallsItOff",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {Asks(CallOffWaitingPowerOffQuestion()), ""},
      {CallOffYes(), "record 35: the user called it off | status  green"},
      {Asks(PowerOffNowQuestion()), ""},
      {CallOffYes(), ""},
      {EndedAt(kNow, 1, 0, 12, 1), "status Backup Finished 12:01:00 green | record 20"},
      {AfterTick(), ""}}},
    {"SecondDoubleClickNoKeepsItWaiting",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {Asks(CallOffWaitingPowerOffQuestion()), ""},  // answered No: no event
      {AfterTick(), ""},
      {EndedAt(kNow, 1, 0, 12, 1),
       "status Backup Finished 12:01:00 green | record 20 | record 33 | power-off by hand"}}},
    {"CallOffAnsweredAfterThePowerOffWentDoesNothing",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {EndedAt(kNow, 1, 0, 12, 1),
       "status Backup Finished 12:01:00 green | record 20 | record 33 | power-off by hand"},
      {CallOffYes(), ""}}},
    {"TheDateChangeCallsItOff",
     {{TickAt(kExit, 23, 58), ""},
      {BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {TickAt(kBackup, 0, 1, 16),
       "destination D:\\backup\\day20261216 | record 35: the date changed while it waited for "
       "the backup | status  green"},
      {AfterTick(), ""},
      {EndedAt(kNow, 1, 0, 0, 2, 16), "status Backup Finished 0:02:00 green | record 20"},
      {AfterTick(), ""}}},
    {"WaitsForItsRunNotTheNextOne",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {DoubleClickYes(), ""},
      {EndedAt(kNow, 1, 3, 12, 1),
       "status Backup Fail 12:01:00; no power-off red | record 35: the backup that it waited for "
       "failed | record 21: The archiver " +
           std::string(kArchiverProgram) + " ended with exit code 3."},
      {BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {EndedAt(kNow, 2, 0, 12, 3), "status Backup Finished 12:03:00 green | record 20"}}},
    {"ItsRunSucceededWhileABackupReportIsOpenGoesAtTheAnswer",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {Type(&SettingsValues::backupTime, "soon"), ""},
      {TickAt(kBackup, 12, 0), "report backup: 'soon' is not a valid time"},
      {EndedAt(kNow, 1, 0, 12, 1), "status Backup Finished 12:01:00 green | record 20"},
      {AfterTick(), ""},
      {Asks(CallOffWaitingPowerOffQuestion()), ""},
      {Answered(kBackup), "record 33 | power-off by hand"}}},
    {"EndNotYetTakenLetsTheTickGoOnWaiting",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {AfterTick(), ""},
      {[](World& world) {
           world.running = false;  // ended, its end not taken yet
           return Effects{};
       },
       ""},
      {EndedAt(kNow, 1, 0, 12, 1),
       "status Backup Finished 12:01:00 green | record 20 | record 33 | power-off by hand"},
      {AfterTick(), ""}}},
    {"BackupNowThatCannotStartShowsItOnly",
     {{BackupNowYes(), "launch now: " + kArgs},
      {LaunchFails(kNow, "The archiver could not be started: not found"),
       "status Backup Fail 12:00:00 red | record 21: The archiver could not be started: not "
       "found."}}},
    {"BackupNowWithAnEmptyFieldOrARunLaunchesNothing",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {BackupNowYes(), ""},
      {EndedAt(kNow, 1, 255, 12, 3), "status Backup Fail 12:03:00 red | record 21: The archiver " +
                                         std::string(kArchiverProgram) +
                                         " ended with exit code 255: stopped by the user."},
      {Type(&SettingsValues::source, ""), ""},
      {BackupNowYes(), ""}}},
};
INSTANTIATE_TEST_SUITE_P(DoubleClickAndBackupNow, DayTest, ::testing::ValuesIn(kDoubleClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run's end with its archive read back, as the platform reads it after the run: the verdict
// that the drives give today's archive, and the disk as it stood then.
Event ReadBackEndedAt(RunOrigin origin, std::uint32_t run, std::uint32_t exitCode, int hour,
                      int minute) {
    return [=](World& world) {
        world.SetClock(15, hour, minute);
        world.running = false;
        const ReadBack readBack =
            ReadBackOfRun(BackupCommand(world.fields.destinationBase, world.fields.source),
                          exitCode, world.drives);
        return world.day.RunEnded(origin, run, exitCode, world.Now(), world.fields.destinationBase,
                                  readBack);
    };
}
// Today's archive, D:\backup\day20261215.zip, reads back as `state`.
Event ArchiveIs(ArchiveState state) {
    return [=](World& world) {
        const ArchiveVerdict verdict = test::VerdictOf(state);
        if (state != ArchiveState::Missing)
            world.drives.files["D:\\backup\\day20261215.zip"] = FileFacts{verdict.bytes, {}};
        world.drives.verdicts["D:\\backup\\day20261215.zip"] = verdict;
        return Effects{};
    };
}
Event FreeSpace(std::uint64_t bytes) {
    return [=](World& world) {
        world.drives.freeBytes = bytes;
        return Effects{};
    };
}

const std::string kArchive = "D:\\backup\\day20261215.zip";
const std::string kTorn = "7-Zip ended with 0, but " + kArchive +
                          " is not a whole archive: it ends after 347 MB, before its list of "
                          "files. Move it away, then press \"Backup now\".";
const std::string kEmpty =
    "7-Zip ended with 0, but " + kArchive + " holds no file: nothing matched C:\\work.";
const std::string kMissing = "7-Zip ended with 0, but " + kArchive + " is not there.";
const std::string kFinished = kArchive + ", 4.1 GB, 12,345 files";

// "Backup Finished" only for an archive that reads back whole with a file; otherwise a failure
// in words the user can act on, reported where the backup check started the run, with the disk
// as it stood after the run. A start after the window counts today's archive only when whole.
const DayCase kReadBackCases[] = {
    {"ScheduledWholeIsFinishedWithItsSizeAndCount",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {ArchiveIs(ArchiveState::Whole), ""},
      {ReadBackEndedAt(kCheck, 1, 0, 12, 1),
       "status Backup Finished 12:01:00 green | record 11: " + kFinished}}},
    {"ScheduledTornFailsAndIsReportedWithTheRoomLeftAfterTheRun",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {ArchiveIs(ArchiveState::Torn), ""},
      {FreeSpace(212u * 1024 * 1024), ""},
      {ReadBackEndedAt(kCheck, 1, 0, 12, 1),
       "status Backup Fail 12:01:00 red | record 12: " + kTorn +
           " D:\\backup\\ has 212 MB free. | report backup: " + kTorn +
           " D:\\backup\\ has 212 MB free."},
      {Answered(kBackup), ""}}},
    {"ScheduledEmptyFailsNamingTheSource",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {ArchiveIs(ArchiveState::Empty), ""},
      {ReadBackEndedAt(kCheck, 1, 0, 12, 1),
       "status Backup Fail 12:01:00 red | record 12: " + kEmpty + " | report backup: " + kEmpty}}},
    {"ScheduledMissingFails",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {ReadBackEndedAt(kCheck, 1, 0, 12, 1), "status Backup Fail 12:01:00 red | record 12: " +
                                                 kMissing + " | report backup: " + kMissing}}},
    {"ScheduledReadThatGetsNoAnswerSaysSo",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {Started(kCheck, 1), "record 10: " + std::string(kArchiverProgram) + " " + kArgs},
      {ArchiveIs(ArchiveState::NoAnswer), ""},
      {ReadBackEndedAt(kCheck, 1, 0, 12, 1),
       "status Backup Fail 12:01:00 red | record 12: 7-Zip ended with 0, but " + kArchive +
           " could not be read back: its drive or share did not answer within 60 seconds. | "
           "report backup: 7-Zip ended with 0, but " +
           kArchive +
           " could not be read back: its drive or share did not answer within 60 seconds."}}},
    {"BackupNowWholeWhoseFlushFailedIsNoBackup",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Whole), ""},
      {[](World& world) {
           ArchiveVerdict& verdict = world.drives.verdicts["D:\\backup\\day20261215.zip"];
           verdict.flushed = false;
           verdict.flushFailed = true;
           verdict.flushMessage = "Delayed Write Failed.";
           return Effects{};
       },
       ""},
      {ReadBackEndedAt(kNow, 2, 0, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: 7-Zip ended with 0, but " + kArchive +
           " could not be flushed to its drive: Delayed Write Failed. Move it away, then press "
           "\"Backup now\"."}}},
    {"BackupNowWholeIsFinishedWithItsSizeAndCount",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Whole), ""},
      {ReadBackEndedAt(kNow, 2, 0, 12, 3),
       "status Backup Finished 12:03:00 green | record 20: " + kFinished}}},
    {"BackupNowTornFailsWithoutAReport",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Torn), ""},
      {ReadBackEndedAt(kNow, 2, 0, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: " + kTorn}}},
    {"BackupNowEmptyFails",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Empty), ""},
      {ReadBackEndedAt(kNow, 2, 0, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: " + kEmpty}}},
    {"BackupNowMissingFails",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ReadBackEndedAt(kNow, 2, 0, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: " + kMissing}}},
    {"ExitOneWithAnEmptyArchiveSaysNothingWasRead",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Empty), ""},
      {ReadBackEndedAt(kNow, 2, 1, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: The archiver " +
           std::string(kArchiverProgram) + " ended with exit code 1: nothing was read from " +
           "C:\\work, so " + kArchive +
           " holds no file. Check that the source is there and that this user may read it."}}},
    {"ExitOneWithAWholeArchiveIsTheWarningItWas",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Whole), ""},
      {ReadBackEndedAt(kNow, 2, 1, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: The archiver " +
           std::string(kArchiverProgram) +
           " ended with exit code 1: warning, some files were not read, for example files held "
           "open by another program."}}},
    {"ExitTwoOnATornArchiveSaysToMoveItAway",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 2), ""},
      {ArchiveIs(ArchiveState::Torn), ""},
      {ReadBackEndedAt(kNow, 2, 2, 12, 3),
       "status Backup Fail 12:03:00 red | record 21: The archiver " +
           std::string(kArchiverProgram) + " ended with exit code 2: fatal error. " + kArchive +
           ", 347 MB, is not a whole archive: it ends before its list of files, and 7-Zip cannot "
           "add to it. Move it away, then press \"Backup now\"."}}},
    {"StartAfterTheWindowWithATornArchiveIsMissedAndSaysWhatWasFound",
     {{ArchiveIs(ArchiveState::Torn), ""},
      {Type(&SettingsValues::backupTime, "11:00"), ""},
      {TickAt(kBackup, 12, 0),
       "status Backup Missed 11:00:00 red | record 13: " + kArchive +
           ", 347 MB, is not a whole archive: it ends before its list of files. It must be moved "
           "away before \"Backup now\" can write today's archive."},
      {TickAt(kBackup, 12, 1), ""}}},
    {"StartAfterTheWindowWithAnEmptyArchiveIsMissed",
     {{ArchiveIs(ArchiveState::Empty), ""},
      {Type(&SettingsValues::backupTime, "11:00"), ""},
      {TickAt(kBackup, 12, 0), "status Backup Missed 11:00:00 red | record 13: " + kArchive +
                                   ", 22 bytes, holds no file."}}},
    {"StartAfterTheWindowWithAWholeArchiveRecordsIt",
     {{ArchiveIs(ArchiveState::Whole), ""},
      {Type(&SettingsValues::backupTime, "11:00"), ""},
      {TickAt(kBackup, 12, 0), "record 15: " + kArchive + ", 4.1 GB"}}},
};
INSTANTIATE_TEST_SUITE_P(ReadBack, DayTest, ::testing::ValuesIn(kReadBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A close of kelvray, a sign-out or Windows' end of the session never leads into a power-off: the
// power-off that waits is dropped with its record saying why, and no later event gives one, not
// the answer of a report whose loop the quit message ended, not a run's end, not a tick.
struct CloseRow {
    const char* name;
    CloseCause cause;
    const char* why;  // what the record of the dropped power-off says
};
const CloseRow kCloses[] = {
    {"Close", CloseCause::Close, "kelvray was closed"},
    {"Logoff", CloseCause::Logoff, "the user signed out"},
    {"SessionEnd", CloseCause::SessionEnd, "Windows shut down or restarted"},
};
struct OpenRow {
    const char* name;
    std::vector<Step> before;  // at 12:00 with the power-off due from 11:58 to 12:30
    bool waits;                // a power-off waits at the close
    std::vector<Step> after;   // what comes after the close, each giving no power-off
};
const OpenRow kOpenAtClose[] = {
    {"ReportOpen",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {LaunchFails(kCheck, "not started"),
       "status Backup Fail 12:00:00 red | record 12: not started. | report backup: not "
       "started"}},
     false,
     {{Answered(kBackup), ""},
      {TickAt(kShutdown, 12, 5), ""},
      {DoubleClickYes(), ""},
      {AfterTick(), ""}}},
    {"PowerOffWaiting",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits}},
     true,
     {{EndedAt(kNow, 1, 0, 12, 1), "status Backup Finished 12:01:00 green | record 20"},
      {AfterTick(), ""},
      {TickAt(kShutdown, 12, 5), ""}}},
    {"Both",
     {{BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {DoubleClickYes(), "record 34 | " + kWaits},
      {EscapedFailure(kBackup), "report backup: escaped"},
      {EndedAt(kNow, 1, 0, 12, 1), "status Backup Finished 12:01:00 green | record 20"}},
     true,
     {{Answered(kBackup), ""}, {AfterTick(), ""}, {TickAt(kShutdown, 12, 5), ""}}},
};

class ClosingTest : public ::testing::TestWithParam<std::tuple<const CloseRow*, const OpenRow*>> {};

TEST_P(ClosingTest, NoPowerOffAfterTheClose) {
    const CloseRow& close = *std::get<0>(GetParam());
    const OpenRow& open = *std::get<1>(GetParam());
    World world;
    world.fields.shutdownTime = "11:58";
    world.fields.notShutdownAfter = "12:30";
    std::vector<Step> steps = open.before;
    steps.push_back(
        {Closing(close.cause), open.waits ? std::string("record 35: ") + close.why : ""});
    steps.push_back({Closing(close.cause), ""});
    steps.insert(steps.end(), open.after.begin(), open.after.end());
    int number = 0;
    for (Step& step : steps) {
        ++number;
        EXPECT_EQ(Described(step.event(world)), step.effects) << "step " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Closes, ClosingTest,
    ::testing::Combine(::testing::Values(&kCloses[0], &kCloses[1], &kCloses[2]),
                       ::testing::Values(&kOpenAtClose[0], &kOpenAtClose[1], &kOpenAtClose[2])),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param)->name;
    });

// A report holds the power-off and the exit of its own day only; the exit that it held goes at
// the first exit tick after the answer, after midnight too; what held the power-off past the
// not-shutdown-after time is what its record says; a copy whose reports nobody can see records
// them and holds nothing.
const DayCase kHoldOverDaysCases[] = {
    {"ReportLeftOpenOverTheDateChangeHoldsNothingOfTheNextDay",
     {{Type(&SettingsValues::backupTime, "11:59"), ""},
      {Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {Type(&SettingsValues::exitTime, "12:10"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {LaunchFails(kCheck, "not started"),
       "status Backup Fail 12:00:00 red | record 12: not started. | report backup: not "
       "started"},
      {TickAt(kShutdown, 12, 5), ""},
      {TickAt(kExit, 12, 15), ""},
      {TickAt(kShutdown, 12, 30), HeldByReport("12:30:00")},
      {TickAt(kExit, 0, 5, 16), "destination D:\\backup\\day20261216 | status  green"},
      {TickAt(kBackup, 11, 57, 16), ""},  // a day's gap: a wake, and the network's wait
      {TickAt(kBackup, 11, 58, 16), ""},
      {TickAt(kBackup, 12, 0, 16), "launch check: a -tzip D:\\backup\\day20261216 C:\\work"},
      {Started(kCheck, 2),
       "record 10: " + std::string(kArchiverProgram) + " a -tzip D:\\backup\\day20261216 C:\\work"},
      {TickAt(kShutdown, 12, 1, 16), ""},
      {EndedAt(kCheck, 2, 0, 12, 2, 16), "status Backup Finished 12:02:00 green | record 11"},
      {TickAt(kShutdown, 12, 5, 16), "record 30 | power-off scheduled"},
      {TickAt(kExit, 12, 15, 16), "record 40 | exit"}}},
    {"ExitHeldByTheReportGoesAtTheFirstTickAfterAnAnswerPastMidnight",
     {{Type(&SettingsValues::backupTime, "22:58"), ""},
      {Type(&SettingsValues::exitTime, "23:00"), ""},
      {TickAt(kBackup, 22, 56), ""},  // hours since the start: a wake, and the network's wait
      {TickAt(kBackup, 22, 57), ""},
      {TickAt(kBackup, 22, 58), "launch check: " + kArgs},
      {LaunchFails(kCheck, "not started"),
       "status Backup Fail 22:58:00 red | record 12: not started. | report backup: not "
       "started"},
      {TickAt(kExit, 23, 0), ""},
      {TickAt(kExit, 23, 55), ""},
      {TickAt(kExit, 0, 5, 16), "destination D:\\backup\\day20261216 | status  green"},
      {TickAt(kExit, 0, 10, 16), ""},
      {Answered(kBackup), ""},
      {TickAt(kExit, 0, 15, 16), "record 40 | exit"}}},
    {"ExitHeldByARunGoesAtTheFirstTickAfterItsEndPastMidnight",
     {{Type(&SettingsValues::exitTime, "23:00"), ""},
      {TickAt(kExit, 22, 55), ""},
      {BackupNowYes(), "launch now: " + kArgs},
      {Started(kNow, 1), ""},
      {TickAt(kExit, 23, 0), ""},
      {TickAt(kExit, 0, 5, 16), "destination D:\\backup\\day20261216 | status  green"},
      {EndedAt(kNow, 1, 0, 0, 7, 16), "status Backup Finished 0:07:00 green | record 20"},
      {TickAt(kExit, 0, 10, 16), "record 40 | exit"}}},
    {"OwedBackupPastTheNotShutdownAfterTimeIsSaidSo",
     {{Type(&SettingsValues::backupTime, "12:30"), ""},
      {Type(&SettingsValues::shutdownTime, "12:00"), ""},
      {Type(&SettingsValues::notShutdownAfter, "13:30"), ""},
      {TickAt(kBackup, 12, 10), ""},
      {WakeAt(13, 0), ""},
      {TickAt(kShutdown, 13, 0), ""},
      {TickAt(kShutdown, 13, 30), HeldByOwedBackup("13:30:00")}}},
    {"ReportsNobodyCanSeeAreRecordedAndHoldNothing",
     {{ReportsUnseen(), ""},
      {Type(&SettingsValues::backupTime, "11:59"), ""},
      {Type(&SettingsValues::shutdownTime, "11:58"), ""},
      {Type(&SettingsValues::notShutdownAfter, "12:30"), ""},
      {TickAt(kBackup, 12, 0), "launch check: " + kArgs},
      {LaunchFails(kCheck, "not started"),
       "status Backup Fail 12:00:00 red | record 12: not started."},
      {TickAt(kShutdown, 12, 5), "record 30 | power-off scheduled"},
      {EscapedFailure(kBackup), ""},
      {[](World& world) { return world.day.ReportEscaped(Check::Backup, "escaped"); },
       "record 3: escaped."},
      {Type(&SettingsValues::exitTime, "soon"), ""},
      {TickAt(kExit, 12, 10), "record 3: 'soon' is not a valid time."},
      {PowerOffAnswer(PowerOffRoad::Scheduled, 5),
       "record 31: Access is denied.\r\n | tip Not "
       "powered off; Backup Fail 12:00:00"}}},
};
INSTANTIATE_TEST_SUITE_P(HoldOverDays, DayTest, ::testing::ValuesIn(kHoldOverDaysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tip: the status after the title, with the refusal first once the day's power-off was
// refused, until the next date.
TEST(DayTipTest, FollowsTheStatusAndTheDaysRefusal) {
    World world;
    EXPECT_EQ(world.day.TipStatus(), "");
    world.fields.shutdownTime = "11:58";
    world.fields.notShutdownAfter = "12:30";
    world.day.Tick(Check::Shutdown, world.Now(), world.fields);
    world.day.PowerOffAnswered(PowerOffRoad::Scheduled, 5, "Access is denied.");
    EXPECT_EQ(world.day.TipStatus(), "Not powered off");
    world.day.BackupNow(world.Now(), world.fields.destinationBase, world.fields.source);
    world.day.RunStarted(RunOrigin::BackupNow, 1, {});
    world.day.RunEnded(RunOrigin::BackupNow, 1, 0, world.Now(), world.fields.destinationBase);
    EXPECT_EQ(world.day.TipStatus(), "Not powered off; Backup Finished 12:00:00");
    world.SetClock(16, 0, 1);
    world.day.Tick(Check::Exit, world.Now(), world.fields);
    EXPECT_EQ(world.day.TipStatus(), "");
}

}  // namespace
}  // namespace kelvray

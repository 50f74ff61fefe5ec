// The program's day as one state machine: everything that the day's rules remember (today's date
// and the backup window's day, an owed backup and the wake, the runs going and their origin, the
// check reports that wait for the user, the power-off's hold, its refusal today, a power-off that
// waits for a run, and what was said today) and the rules themselves. It takes plain events, each
// with what the window read for it (the clock, the six fields' texts, whether 7-Zip runs), and
// answers with effects for the window to carry out in their order: launch, record, show, report,
// power off, exit. It knows no window and no Windows type.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kelvray/backup_command.h"
#include "kelvray/backup_day.h"
#include "kelvray/backup_texts.h"
#include "kelvray/destination_on_disk.h"
#include "kelvray/drive_questions.h"
#include "kelvray/event_record.h"
#include "kelvray/power_off_text.h"
#include "kelvray/regional_formats.h"
#include "kelvray/run_outcome.h"
#include "kelvray/schedule.h"
#include "kelvray/settings_values.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

// The periodic checks; each reports its failures on a channel of its own.
enum class Check { Shutdown, Backup, Exit };

// Who started a run: "Backup now" shows its outcome in the status line only; the backup check
// also reports a failure, as nobody may be watching the window.
enum class RunOrigin { BackupNow, BackupCheck };

enum class StatusColour { Green, Red };

// The shutdown check's power-off, or the one that the user asked for by the double-click.
enum class PowerOffRoad { Scheduled, ByHand };

// The effects, each a plain value.
struct LaunchEffect {  // start 7-Zip with this command; tell the day RunStarted or LaunchFailed
    RunOrigin origin = RunOrigin::BackupNow;
    ArchiverCommand command;
};
struct RecordEffect {  // a record in the event log
    EventKind kind = EventKind::Started;
    std::string detail;
};
struct StatusEffect {  // the status line's text and colour
    std::string text;
    StatusColour colour = StatusColour::Green;
};
struct TipEffect {  // the notification icon's tip: the title, then this (NotificationTipText)
    std::string status;
};
struct ReportEffect {  // the failure report; on the check's channel, or the general one
    std::optional<Check> channel;
    std::string text;  // tell the day ReportAnswered once a check's report is answered
};
struct PowerOffEffect {  // ask Windows to power off; tell the day PowerOffAnswered
    PowerOffRoad road = PowerOffRoad::Scheduled;
};
struct ExitEffect {};
struct SwitchOffEffect {  // the check's timer off for the rest of the run
    Check check = Check::Shutdown;
};
struct DestinationEffect {  // the destination field's new text
    std::string text;
};
using Effect = std::variant<LaunchEffect, RecordEffect, StatusEffect, TipEffect, ReportEffect,
                            PowerOffEffect, ExitEffect, SwitchOffEffect, DestinationEffect>;
using Effects = std::vector<Effect>;

// What the window reads for an event: the clock (read once; at a tick, the tick's reading) and
// whether an archiver that the program started still runs.
struct Reading {
    LocalDateTime clock;
    bool archiverRunning = false;
};

// How the program's run ends other than by its exit time: kelvray closed (its close button, the
// taskbar's Close, taskkill without /f, a quit message that ended a modal loop), the user signing
// out, or Windows shutting down or restarting.
enum class CloseCause { Close, Logoff, SessionEnd };

class Day {
  public:
    // The two fields' labels that the report of an empty field names.
    struct FieldLabels {
        std::string_view source;
        std::string_view destination;
    };
    // Started at `startedAt`; the backup check ticks every `backupCheckInterval`. `formats` and
    // `drives` are read at each event, and outlive the day.
    Day(const LocalDateTime& startedAt, std::chrono::milliseconds backupCheckInterval,
        const RegionalFormats& formats, const DestinationDrives& drives, const FieldLabels& labels);

    // The settings loaded at `now`: the backup's day begins with line 1 as the destination's
    // base; returns the destination field's first text, the base with today's stamp.
    const std::string& Begin(const LocalDateTime& now, std::string destinationBase);

    // A check's tick, with the six fields' texts as they stand (destinationBase holding the
    // destination field's text). The date is looked at first: a new date renews the day. A text
    // that the check needs and that is not a time is reported on the check's channel.
    Effects Tick(Check check, const Reading& at, const SettingsValues& fields);
    // The end of every tick, its check's effects carried out and the ended runs taken: the
    // power-off that waits for a run goes once none runs and no report holds it.
    Effects AfterTick(const Reading& at);

    // "Yes" to "Backup now", with the two fields' texts then.
    Effects BackupNow(const Reading& at, std::string_view destination, std::string_view source);
    // A launch of LaunchEffect: started as run `runId`, or failed with `failure` (the system's
    // words, or what escaped the launch).
    Effects RunStarted(RunOrigin origin, std::uint32_t runId, const ArchiverCommand& command);
    Effects LaunchFailed(RunOrigin origin, const Reading& at, std::string_view failure);
    // A run's end, with the destination field's text at that moment and what the archive's
    // read-back found: "Backup Finished" only for a whole archive with a file (OutcomeOfRun). The
    // failure report's word on the destination is the read-back's, found after the run; without a
    // read-back, the exit code alone tells, and the destination is asked of the drives.
    Effects RunEnded(RunOrigin origin, std::uint32_t runId, std::uint32_t exitCode,
                     const Reading& at, std::string_view destination,
                     const std::optional<ReadBack>& readBack = std::nullopt);

    // A failure that escaped a check's handler opens a report on its channel: whether to show it
    // (not while that check's report is open already, nor where nobody can see it), which then
    // holds as the day's own do.
    bool ReportOpened(Check channel);
    // The same failure as an event: its report on the check's channel, or its record where no
    // report can be seen.
    Effects ReportEscaped(Check channel, std::string_view text);
    // The copy runs where no report can be seen (a window station without a visible desktop):
    // from now on no report opens, so none holds anything; a failure that only a report would
    // have said is recorded instead.
    void ReportsUnseen() { reportsSeen_ = false; }
    // A check's report answered by the user.
    Effects ReportAnswered(Check channel, const Reading& at);

    // Windows' answer to PowerOffEffect: 0 where it accepted, else the error and its message.
    Effects PowerOffAnswered(PowerOffRoad road, std::uint32_t refusal,
                             std::string_view systemMessage);
    // The question that the shutdown time's double-click asks now: the power-off, or, while the
    // power-off that the user asked for waits, whether to call it off.
    std::string DoubleClickQuestion() const;
    // "Yes" to the power-off's question (PowerOffNowQuestion).
    Effects DoubleClickYes(const Reading& at);
    // "Yes" to the question whether to call the waiting power-off off; nothing where it went or
    // was called off meanwhile.
    Effects CallOffYes();
    // The program is about to end for `cause`: a power-off that waits is dropped with its record,
    // and from now on no event gives a power-off, whatever ends a report's or a question's loop.
    Effects Closing(CloseCause cause);
    // Windows told of a resume from sleep or hibernation at `at`.
    void Wake(const LocalDateTime& at);

    // The power-off that the user asked for waits: for its run, or for the backup check's report
    // that was open at the run's successful end.
    bool PowerOffWaitsForRun() const { return powerOffWaits_; }
    // The tip's text after the title, as TipEffect carries it.
    std::string TipStatus() const;

  private:
    struct Run {
        std::uint32_t id;
        RunOrigin origin;
    };
    // The fields' times, each read once at the tick.
    struct Times {
        FieldTime backup;
        FieldTime shutdown;
        FieldTime notShutdownAfter;
        FieldTime exit;
    };

    void RenewDay(const Reading& at, std::string_view destinationField, Effects& effects);
    void ShutdownCheck(const Reading& at, const Times& times, Effects& effects);
    void BackupCheck(const Reading& at, const SettingsValues& fields, const Times& times,
                     Effects& effects);
    void ExitCheck(const Reading& at, const Times& times, Effects& effects);

    // The day's backup still to come after a wake, an archiver of the program's own still
    // running, or the backup check's failure report of `day` waiting for the user: the power-off
    // and the exit of `day` wait for it. A report of an earlier day holds nothing.
    std::optional<PowerOffHold> BackupPending(const Reading& at, const FieldTime& backupTime,
                                              const CalendarDate& day) const;
    bool ReportIsOpen(Check channel) const;
    // A failure of the backup check: recorded with the report's text, and reported on the
    // check's channel, since nobody may be watching the window; whether the report opened.
    bool ReportBackupCheckFailure(EventKind kind, const std::string& report, Effects& effects);
    // The report on a check's channel, unless that check's report is open; where no report can
    // be seen, the record of an unseen failure instead, unless `recorded` says the failure has
    // its record already.
    bool Report(Check channel, std::string text, Effects& effects, bool recorded = false);
    void SetStatus(BackupStatus status, TimeOfDay time, Effects& effects);
    void ShowStatus(std::string text, StatusColour colour, Effects& effects);
    void RecordNoPowerOffToday(Effects& effects);
    void PowerOffByHand(Effects& effects);
    void PowerOffAfterRun(const Reading& at, Effects& effects);
    // The power-off that waits dropped, with its record.
    void CallOffWaitingPowerOff(CallOff why, Effects& effects);
    // The program ends: the power-off that waits is dropped, and none comes any more.
    void EndPowerOffs(CloseCause cause, Effects& effects);

    const RegionalFormats& formats_;
    const DestinationDrives& drives_;
    FieldLabels labels_;
    std::chrono::milliseconds backupCheckInterval_;
    BackupDay backup_;
    // The clock and the destination as the latest backup check's tick read them: what a launch
    // that failed at that tick says.
    LocalDateTime tickClock_;
    std::string tickDestination_;
    std::vector<Run> runs_;  // started, their ends not taken yet
    std::vector<Check> openReports_;
    // The status line's text; empty until a backup, a missed window or a power-off that waits for
    // the run.
    std::string status_;
    bool powerOffRefusedToday_ = false;  // the shutdown check's power-off refused and said today
    // The not-shutdown-after time of the last tick today that held the power-off for the backup,
    // and what held it, until a power-off is asked for or the day is said to go without one.
    std::optional<TimeOfDay> powerOffHeldUntil_;
    PowerOffHold powerOffHeldBy_ = PowerOffHold::Run;
    bool noPowerOffSaidToday_ = false;
    // The day's date, as the latest tick renewed it; the date on which the backup check's report
    // opened; the date whose exit was due and held (by a run, an owed backup or that date's
    // report), which goes at the next exit tick that nothing holds, after midnight too.
    CalendarDate date_;
    CalendarDate backupReportDate_;
    std::optional<CalendarDate> exitHeldOn_;
    // "Yes" to the double-click came while 7-Zip ran: the power-off waits for that run (its id,
    // where the day knew of it), and once it succeeded, for the backup check's report then open.
    bool powerOffWaits_ = false;
    std::optional<std::uint32_t> waitedRun_;
    bool powerOffAfterAnswer_ = false;
    bool reportsSeen_ = true;
    bool closing_ = false;  // the program ends: no power-off any more
};

}  // namespace kelvray

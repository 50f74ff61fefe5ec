// The day's rules: the three checks at their ticks, the runs' launches and ends, the reports that
// hold the power-off and the exit, the power-off's roads, and the date change.
#include "kelvray/day.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "kelvray/archive_texts.h"
#include "kelvray/backup_texts.h"
#include "kelvray/destination_on_disk.h"
#include "kelvray/failure_text.h"
#include "kelvray/password_switch.h"
#include "kelvray/power_off_text.h"
#include "kelvray/time_text.h"

namespace kelvray {

Day::Day(const LocalDateTime& startedAt, std::chrono::milliseconds backupCheckInterval,
         const RegionalFormats& formats, const DestinationDrives& drives, const FieldLabels& labels)
    : formats_(formats),
      drives_(drives),
      labels_(labels),
      backupCheckInterval_(backupCheckInterval),
      backup_(startedAt, std::string(), backupCheckInterval),
      tickClock_(startedAt),
      date_(DateOf(startedAt)) {}

const std::string& Day::Begin(const LocalDateTime& now, std::string destinationBase) {
    backup_ = BackupDay(now, std::move(destinationBase), backupCheckInterval_);
    date_ = DateOf(now);
    return backup_.Destination();
}

Effects Day::Tick(Check check, const Reading& at, const SettingsValues& fields) {
    Effects effects;
    SettingsValues now = fields;
    // Every tick first looks at the date: a PC that sleeps or stays on lives through it. The
    // check then sees the destination that the renewal put into the field.
    RenewDay(at, fields.destinationBase, effects);
    for (const Effect& effect : effects) {
        if (const auto* destination = std::get_if<DestinationEffect>(&effect))
            now.destinationBase = destination->text;
    }
    const Times times{ReadFieldTime(now.backupTime, kManualKeyword, formats_),
                      ReadFieldTime(now.shutdownTime, kNoShutdownKeyword, formats_),
                      ReadFieldTime(now.notShutdownAfter, {}, formats_),
                      ReadFieldTime(now.exitTime, {}, formats_)};
    try {
        switch (check) {
            case Check::Shutdown:
                ShutdownCheck(at, times, effects);
                break;
            case Check::Backup:
                BackupCheck(at, now, times, effects);
                break;
            case Check::Exit:
                ExitCheck(at, times, effects);
                break;
        }
    } catch (const std::exception& failure) {
        // A field that is not a time: the check's report says it as it escaped the check.
        Report(check, failure.what(), effects);
    }
    return effects;
}

Effects Day::AfterTick(const Reading& at) {
    Effects effects;
    if (powerOffWaits_) PowerOffAfterRun(at, effects);
    return effects;
}

void Day::RenewDay(const Reading& at, std::string_view destinationField, Effects& effects) {
    const std::optional<BackupDay::Renewal> renewal = backup_.Renew(at.clock, destinationField);
    if (!renewal) return;
    date_ = DateOf(at.clock);
    if (renewal->destination) effects.emplace_back(DestinationEffect{*renewal->destination});
    // The day that ended with the power-off still held for the backup went without one.
    RecordNoPowerOffToday(effects);
    powerOffHeldUntil_.reset();
    noPowerOffSaidToday_ = false;
    // The user who said "Yes" yesterday may be back this morning: a power-off that still waits
    // for its run would come under them.
    if (powerOffWaits_) CallOffWaitingPowerOff(CallOff::DateChange, effects);
    // Yesterday's outcome does not describe today; a power-off refused on the new day is said
    // again.
    powerOffRefusedToday_ = false;
    ShowStatus(std::string(), StatusColour::Green, effects);
}

void Day::ShutdownCheck(const Reading& at, const Times& times, Effects& effects) {
    const std::optional<PowerOffHold> hold = BackupPending(at, times.backup, date_);
    const ShutdownDecision decision = DecideShutdownCheck(
        times.shutdown, times.notShutdownAfter, CurrentTimeOfDay(at.clock), hold.has_value());
    switch (decision) {
        case ShutdownDecision::Wait:
            return;
        case ShutdownDecision::SwitchOff:
            effects.emplace_back(SwitchOffEffect{Check::Shutdown});
            return;
        case ShutdownDecision::PowerOff:
            if (closing_) return;
            powerOffHeldUntil_.reset();
            // Recorded first: a power-off that Windows accepts may end the program before the
            // call returns. A refusal that stands is recorded once a day, as it is said once.
            if (!powerOffRefusedToday_)
                effects.emplace_back(RecordEffect{EventKind::PowerOffRequested, {}});
            effects.emplace_back(PowerOffEffect{PowerOffRoad::Scheduled});
            return;
        case ShutdownDecision::HeldForBackup:
            // The decision has just read the time.
            powerOffHeldUntil_ = times.notShutdownAfter.time;
            powerOffHeldBy_ = *hold;
            return;
        case ShutdownDecision::Passed:
            RecordNoPowerOffToday(effects);
            return;
    }
}

void Day::BackupCheck(const Reading& at, const SettingsValues& fields, const Times& times,
                      Effects& effects) {
    const std::string& source = fields.source;
    const std::string& destination = fields.destinationBase;
    tickClock_ = at.clock;
    tickDestination_ = destination;
    const BackupCheckOutcome outcome =
        backup_.Check(times.backup, source, destination, at.clock, at.archiverRunning);
    switch (outcome.step) {
        case BackupStep::None:
            return;
        case BackupStep::Missed: {
            // A start after Windows restarted for its updates past the backup: nothing was
            // missed, and the status line stays as at any start.
            // It counts where it reads back whole with a file: a run cut off halfway leaves a
            // torn file at today's name, a wildcard that matched nothing an empty one.
            std::string found;
            if (const std::optional<FoundArchive> archive = TodaysArchive(destination, drives_)) {
                const ArchiveVerdict verdict = drives_.ReadBack(archive->path);
                if (verdict.state == ArchiveState::Whole) {
                    effects.emplace_back(RecordEffect{
                        EventKind::TodaysArchiveFound,
                        TodaysArchiveFoundText(archive->path, archive->facts.lastWritten,
                                               archive->facts.bytes)});
                    return;
                }
                found =
                    TodaysArchiveNotWholeText(archive->path, archive->facts.lastWritten, verdict);
            }
            // Said, not reported: starting late can be the user's daily habit.
            SetStatus(BackupStatus::Missed, outcome.backupTime, effects);
            effects.emplace_back(RecordEffect{EventKind::BackupMissed, std::move(found)});
            return;
        }
        case BackupStep::NothingToBackUp: {
            // Shown as "Backup now" shows a failure, and reported: nobody may be watching.
            SetStatus(BackupStatus::Fail, CurrentTimeOfDay(at.clock), effects);
            std::vector<std::string_view> empty;
            if (source.empty()) empty.push_back(labels_.source);
            if (destination.empty()) empty.push_back(labels_.destination);
            ReportBackupCheckFailure(EventKind::NothingToBackUp, NothingToBackUpText(empty),
                                     effects);
            return;
        }
        case BackupStep::Launch:
            effects.emplace_back(
                LaunchEffect{RunOrigin::BackupCheck, BackupCommand(destination, source)});
            return;
    }
}

void Day::ExitCheck(const Reading& at, const Times& times, Effects& effects) {
    const bool due =
        DecideExitCheck(times.exit, CurrentTimeOfDay(at.clock), false) == ExitDecision::Close;
    // An exit held on an earlier date (a report answered after midnight, a run that went on past
    // it) goes at the first exit tick that nothing holds, not at the next evening's exit time.
    const bool heldBefore = exitHeldOn_ && *exitHeldOn_ != date_;
    if (!due && !heldBefore) return;
    const CalendarDate day = due ? date_ : *exitHeldOn_;
    if (BackupPending(at, times.backup, day)) {
        exitHeldOn_ = day;
        return;
    }
    exitHeldOn_.reset();
    EndPowerOffs(CloseCause::Close, effects);
    effects.emplace_back(RecordEffect{EventKind::ExitAtExitTime, {}});
    effects.emplace_back(ExitEffect{});
}

Effects Day::BackupNow(const Reading& at, std::string_view destination, std::string_view source) {
    Effects effects;
    // A run that started while the question was open is writing the archive already. The status
    // line waits for the archiver's end: only its exit code tells whether the archive was
    // written.
    if (source.empty() || destination.empty() || at.archiverRunning) return effects;
    effects.emplace_back(LaunchEffect{RunOrigin::BackupNow, BackupCommand(destination, source)});
    return effects;
}

Effects Day::RunStarted(RunOrigin origin, std::uint32_t runId, const ArchiverCommand& command) {
    Effects effects;
    runs_.push_back({runId, origin});
    // The fields reach 7-Zip as written, a password switch included: not the record.
    if (origin == RunOrigin::BackupCheck)
        effects.emplace_back(
            RecordEffect{EventKind::BackupLaunched, MaskPasswordSwitches(CommandLine(command))});
    return effects;
}

Effects Day::LaunchFailed(RunOrigin origin, const Reading& at, std::string_view failure) {
    Effects effects;
    if (origin == RunOrigin::BackupNow) {
        SetStatus(BackupStatus::Fail, CurrentTimeOfDay(at.clock), effects);
        effects.emplace_back(RecordEffect{EventKind::BackupNowFailed, FailureReportText(failure)});
    } else {
        SetStatus(BackupStatus::Fail, CurrentTimeOfDay(tickClock_), effects);
        ReportBackupCheckFailure(EventKind::BackupFailed,
                                 BackupFailureText(failure, tickDestination_, drives_), effects);
    }
    return effects;
}

Effects Day::RunEnded(RunOrigin origin, std::uint32_t runId, std::uint32_t exitCode,
                      const Reading& at, std::string_view destination,
                      const std::optional<ReadBack>& readBack) {
    Effects effects;
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(),
                               [runId](const Run& run) { return run.id == runId; }),
                runs_.end());
    const RunOutcome outcome = OutcomeOfRun(exitCode, readBack);
    // "Yes" during a run asked for the power-off after that run's backup: without it, the PC
    // stays on, with the failure shown and reported as at any run's end.
    const bool waitedFor =
        powerOffWaits_ && !powerOffAfterAnswer_ && (!waitedRun_ || *waitedRun_ == runId);
    const bool callOff = waitedFor && !outcome.finished;
    const BackupStatus status = outcome.finished ? BackupStatus::Finished : BackupStatus::Fail;
    std::string statusText =
        BackupStatusText(status, LongTimeText(CurrentTimeOfDay(at.clock), formats_));
    if (callOff) statusText = NoPowerOffAfterFailureText(statusText);
    ShowStatus(std::move(statusText),
               status == BackupStatus::Finished ? StatusColour::Green : StatusColour::Red, effects);
    if (callOff) CallOffWaitingPowerOff(CallOff::RunFailed, effects);
    if (origin == RunOrigin::BackupNow) {
        if (outcome.finished) {
            effects.emplace_back(RecordEffect{EventKind::BackupNowFinished, outcome.words});
        } else {
            effects.emplace_back(
                RecordEffect{EventKind::BackupNowFailed, FailureReportText(outcome.words)});
        }
    } else if (outcome.finished) {
        effects.emplace_back(RecordEffect{EventKind::BackupFinished, outcome.words});
    } else {
        ReportBackupCheckFailure(
            EventKind::BackupFailed,
            readBack ? BackupFailureText(outcome.words, readBack->destination, readBack->disk)
                     : BackupFailureText(outcome.words, destination, drives_),
            effects);
    }
    if (waitedFor && !callOff) {
        // The outcome shown, the power-off goes; a backup check's report still open is answered
        // first.
        waitedRun_.reset();
        powerOffAfterAnswer_ = true;
        PowerOffAfterRun(at, effects);
    }
    return effects;
}

bool Day::ReportOpened(Check channel) {
    if (!reportsSeen_ || ReportIsOpen(channel)) return false;
    openReports_.push_back(channel);
    if (channel == Check::Backup) backupReportDate_ = date_;
    return true;
}

Effects Day::ReportEscaped(Check channel, std::string_view text) {
    Effects effects;
    Report(channel, std::string(text), effects);
    return effects;
}

Effects Day::ReportAnswered(Check channel, const Reading& at) {
    Effects effects;
    const auto open = std::find(openReports_.begin(), openReports_.end(), channel);
    if (open != openReports_.end()) openReports_.erase(open);
    if (channel == Check::Backup) PowerOffAfterRun(at, effects);
    return effects;
}

Effects Day::PowerOffAnswered(PowerOffRoad road, std::uint32_t refusal,
                              std::string_view systemMessage) {
    Effects effects;
    if (refusal == 0) return effects;
    // The user who asked is there: a refusal of the double-click's power-off is said at once,
    // each time.
    if (road == PowerOffRoad::ByHand) {
        if (reportsSeen_) {
            effects.emplace_back(ReportEffect{std::nullopt, PowerOffRefusedText(systemMessage)});
        } else {
            effects.emplace_back(RecordEffect{
                EventKind::FailureUnseen, FailureReportText(PowerOffRefusedText(systemMessage))});
        }
        return effects;
    }
    // The check asks again at every tick, and a refusal that stands would be said every five
    // minutes: once a day is enough to tell the user, who left the PC to power itself off.
    if (powerOffRefusedToday_) return effects;
    powerOffRefusedToday_ = true;
    effects.emplace_back(RecordEffect{EventKind::PowerOffRefused, std::string(systemMessage)});
    effects.emplace_back(TipEffect{TipStatus()});
    Report(Check::Shutdown, PowerOffRefusedText(systemMessage), effects, true);
    return effects;
}

std::string Day::DoubleClickQuestion() const {
    return powerOffWaits_ ? CallOffWaitingPowerOffQuestion() : PowerOffNowQuestion();
}

Effects Day::DoubleClickYes(const Reading& at) {
    Effects effects;
    if (closing_) return effects;
    if (at.archiverRunning) {
        if (powerOffWaits_ && !powerOffAfterAnswer_) return effects;  // it waits already
        // Forced, the power-off would end 7-Zip halfway and leave a broken archive: it is asked
        // for once this run has ended with its backup made, and its outcome is shown.
        powerOffWaits_ = true;
        powerOffAfterAnswer_ = false;
        waitedRun_.reset();
        if (!runs_.empty()) waitedRun_ = runs_.back().id;
        effects.emplace_back(RecordEffect{EventKind::PowerOffWaitsForBackup, {}});
        ShowStatus(PowerOffWaitsForBackupText(), StatusColour::Green, effects);
        return effects;
    }
    PowerOffByHand(effects);
    return effects;
}

Effects Day::CallOffYes() {
    Effects effects;
    if (!powerOffWaits_) return effects;
    CallOffWaitingPowerOff(CallOff::ByTheUser, effects);
    // The line no longer promises a power-off; a run's outcome shown there stays.
    if (status_ == PowerOffWaitsForBackupText())
        ShowStatus(std::string(), StatusColour::Green, effects);
    return effects;
}

Effects Day::Closing(CloseCause cause) {
    Effects effects;
    EndPowerOffs(cause, effects);
    return effects;
}

void Day::EndPowerOffs(CloseCause cause, Effects& effects) {
    if (closing_) return;
    closing_ = true;
    if (!powerOffWaits_) return;
    CallOffWaitingPowerOff(cause == CloseCause::Logoff       ? CallOff::Logoff
                           : cause == CloseCause::SessionEnd ? CallOff::SessionEnd
                                                             : CallOff::Close,
                           effects);
}

void Day::Wake(const LocalDateTime& at) {
    backup_.MarkWake(at);
}

std::string Day::TipStatus() const {
    return powerOffRefusedToday_ ? PowerOffRefusedTipStatus(status_) : status_;
}

std::optional<PowerOffHold> Day::BackupPending(const Reading& at, const FieldTime& backupTime,
                                               const CalendarDate& day) const {
    if (at.archiverRunning) return PowerOffHold::Run;
    // The report may be the only word of a failed backup: a power-off or an exit would close it
    // unread. Left open over the night, it holds nothing of the days after: its failure is in
    // the event log, and each day's backup, power-off and exit go as on any day.
    if (ReportIsOpen(Check::Backup) && backupReportDate_ == day) return PowerOffHold::Report;
    if (backup_.Owes(backupTime, at.clock)) return PowerOffHold::OwedBackup;
    return std::nullopt;
}

bool Day::ReportIsOpen(Check channel) const {
    return std::find(openReports_.begin(), openReports_.end(), channel) != openReports_.end();
}

bool Day::ReportBackupCheckFailure(EventKind kind, const std::string& report, Effects& effects) {
    // Recorded first: the report waits for the user in a loop of its own.
    effects.emplace_back(RecordEffect{kind, FailureReportText(report)});
    return Report(Check::Backup, report, effects, true);
}

bool Day::Report(Check channel, std::string text, Effects& effects, bool recorded) {
    // Nobody could answer it: the failure goes to the event log, and nothing waits for it.
    if (!reportsSeen_) {
        if (!recorded)
            effects.emplace_back(RecordEffect{EventKind::FailureUnseen, FailureReportText(text)});
        return false;
    }
    // A check keeps at most one report open: while it waits, the check's failures are not shown
    // again.
    if (!ReportOpened(channel)) return false;
    effects.emplace_back(ReportEffect{channel, std::move(text)});
    return true;
}

void Day::SetStatus(BackupStatus status, TimeOfDay time, Effects& effects) {
    ShowStatus(BackupStatusText(status, LongTimeText(time, formats_)),
               status == BackupStatus::Finished ? StatusColour::Green : StatusColour::Red, effects);
}

void Day::ShowStatus(std::string text, StatusColour colour, Effects& effects) {
    status_ = std::move(text);
    effects.emplace_back(StatusEffect{status_, colour});
    effects.emplace_back(TipEffect{TipStatus()});
}

void Day::RecordNoPowerOffToday(Effects& effects) {
    // An unattended PC left on all night is told of once, not at every later tick.
    if (!powerOffHeldUntil_ || noPowerOffSaidToday_) return;
    noPowerOffSaidToday_ = true;
    effects.emplace_back(RecordEffect{EventKind::NoPowerOffToday,
                                      NoPowerOffTodayText(powerOffHeldBy_, *powerOffHeldUntil_)});
    powerOffHeldUntil_.reset();
}

void Day::PowerOffByHand(Effects& effects) {
    if (closing_) return;
    powerOffWaits_ = false;
    powerOffAfterAnswer_ = false;
    waitedRun_.reset();
    effects.emplace_back(RecordEffect{EventKind::PowerOffByHand, {}});
    effects.emplace_back(PowerOffEffect{PowerOffRoad::ByHand});
}

void Day::PowerOffAfterRun(const Reading& at, Effects& effects) {
    // Only once the run that it waited for made its backup; a forced power-off would cut another
    // run halfway, and would not let the user read the backup check's report.
    if (!powerOffWaits_ || !powerOffAfterAnswer_ || at.archiverRunning ||
        ReportIsOpen(Check::Backup))
        return;
    PowerOffByHand(effects);
}

void Day::CallOffWaitingPowerOff(CallOff why, Effects& effects) {
    powerOffWaits_ = false;
    powerOffAfterAnswer_ = false;
    waitedRun_.reset();
    effects.emplace_back(RecordEffect{EventKind::PowerOffCalledOff, PowerOffCalledOffText(why)});
}

}  // namespace kelvray

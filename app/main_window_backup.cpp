// The main window's backups: "Backup now", the backup check and its day, the end of a run, and
// the status line with the icon's tip that follows it.
#include "main_window.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "kelvray/backup_command.h"
#include "kelvray/failure_text.h"
#include "kelvray/password_switch.h"
#include "kelvray/time_text.h"

namespace kelvray {

void MainWindow::OnBackupNow() {
    if (application_.Confirm("To process backup") != ConfirmAnswer::Yes) return;
    const std::string destination = WindowText(controls_.destinationField);
    const std::string source = WindowText(controls_.sourceField);
    // A run that started while the question was open is writing the archive already.
    if (source.empty() || destination.empty() || runs_.AnyRunning()) return;
    try {
        // The status line waits for the archiver's end: only its exit code tells whether the
        // archive was written.
        if (!runs_.Launch(BackupRuns::Origin::BackupNow, BackupCommand(destination, source))) {
            SetStatus(BackupStatus::Fail, TimeOfDayNow());
            services_.events.Record(EventKind::BackupNowFailed,
                                    FailureReportText(runs_.LaunchFailureText()));
        }
    } catch (const std::exception& failure) {
        SetStatus(BackupStatus::Fail, TimeOfDayNow());
        services_.events.Record(EventKind::BackupNowFailed, FailureReportText(failure.what()));
    }
    FollowRuns();
}

void MainWindow::OnBackupCheck() {
    const std::string source = WindowText(controls_.sourceField);
    const std::string destination = WindowText(controls_.destinationField);
    const BackupCheckOutcome outcome =
        day_.Check(WindowText(controls_.backupTimeField), source, destination, tickClock_,
                   runs_.AnyRunning(), application_.Formats());
    switch (outcome.step) {
        case BackupStep::None:
            return;
        case BackupStep::Missed:
            // A start after Windows restarted for its updates past the backup: nothing was
            // missed, and the status line stays as at any start.
            if (const std::optional<FoundArchive> archive =
                    TodaysArchive(destination, services_.drives)) {
                services_.events.Record(
                    EventKind::TodaysArchiveFound,
                    TodaysArchiveFoundText(archive->path, archive->facts.lastWritten,
                                           archive->facts.bytes));
                return;
            }
            // Said, not reported: starting late can be the user's daily habit.
            SetStatus(BackupStatus::Missed, outcome.backupTime);
            services_.events.Record(EventKind::BackupMissed);
            return;
        case BackupStep::NothingToBackUp:
            // Shown as "Backup now" shows a failure, and reported: nobody may be watching.
            SetStatus(BackupStatus::Fail, TickTime());
            ReportBackupCheckFailure(EventKind::NothingToBackUp,
                                     NothingToBackUpText(EmptyFieldLabels(source, destination)));
            return;
        case BackupStep::Launch: {
            const ArchiverCommand command = BackupCommand(destination, source);
            if (runs_.Launch(BackupRuns::Origin::BackupCheck, command)) {
                // The fields reach 7-Zip as written, a password switch included: not the record.
                services_.events.Record(EventKind::BackupLaunched,
                                        MaskPasswordSwitches(CommandLine(command)));
                return;
            }
            SetStatus(BackupStatus::Fail, TickTime());
            ReportBackupCheckFailure(
                EventKind::BackupFailed,
                BackupFailureText(runs_.LaunchFailureText(), destination, services_.drives));
            return;
        }
    }
}

bool MainWindow::BackupPending() const {
    // The report may be the only word of a failed backup: a power-off or an exit would close it
    // unread.
    return runs_.AnyRunning() || application_.ReportOpen(kBackupCheckChannel) ||
           day_.Owes(WindowText(controls_.backupTimeField), tickClock_, application_.Formats());
}

void MainWindow::OnArchiverEnded(WPARAM runId, LPARAM /*unused*/) {
    const std::optional<BackupRuns::End> end =
        runs_.TakeEndedRun(static_cast<std::uint32_t>(runId));
    FollowRuns();
    if (!end) return;
    SetStatus(end->exitCode == 0 ? BackupStatus::Finished : BackupStatus::Fail, TimeOfDayNow());
    if (end->origin == BackupRuns::Origin::BackupNow) {
        if (end->exitCode == 0) {
            services_.events.Record(EventKind::BackupNowFinished);
        } else {
            services_.events.Record(EventKind::BackupNowFailed,
                                    FailureReportText(ArchiverExitFailureText(end->exitCode)));
        }
    } else if (end->exitCode == 0) {
        services_.events.Record(EventKind::BackupFinished);
    } else {
        ReportBackupCheckFailure(
            EventKind::BackupFailed,
            BackupFailureText(ArchiverExitFailureText(end->exitCode),
                              WindowText(controls_.destinationField), services_.drives));
    }
    // The outcome shown and its report answered, the power-off that waited for the run goes.
    PowerOffAfterBackup();
}

void MainWindow::ReportBackupCheckFailure(EventKind kind, const std::string& report) {
    // Recorded first: the report waits for the user in a loop of its own.
    services_.events.Record(kind, FailureReportText(report));
    application_.ShowFailure(kBackupCheckChannel, report);
}

void MainWindow::SetStatus(BackupStatus status, TimeOfDay time) {
    ShowStatus(BackupStatusText(status, LongTimeText(time, application_.Formats())),
               status == BackupStatus::Finished ? MainWindowLook::StatusColour::Green
                                                : MainWindowLook::StatusColour::Red);
}

void MainWindow::ShowStatus(std::string text, MainWindowLook::StatusColour colour) {
    status_ = std::move(text);
    look_.SetStatus(controls_.statusLine, colour, status_);
    notificationIcon_.SetTip(TipText());
}

void MainWindow::RenewDay() {
    const std::optional<BackupDay::Renewal> renewal =
        day_.Renew(tickClock_, WindowText(controls_.destinationField));
    if (!renewal) return;
    if (renewal->destination)
        SetWindowTextA(controls_.destinationField, renewal->destination->c_str());
    // The day that ended with the power-off still held for the backup went without one.
    RecordNoPowerOffToday();
    powerOffHeldUntil_.reset();
    noPowerOffSaidToday_ = false;
    // Yesterday's outcome does not describe today, unlike a power-off that still waits for the
    // run; a power-off refused on the new day is said again.
    powerOffRefusedToday_ = false;
    ShowStatus(powerOffWaitsForBackup_ && runs_.AnyRunning() ? PowerOffWaitsForBackupText()
                                                             : std::string(),
               MainWindowLook::StatusColour::Green);
}

void MainWindow::FollowRuns() {
    runs_.FollowRuns();
    // One archiver at a time: two writing one archive make one of them fail.
    EnableWindow(controls_.backupNowButton, !runs_.AnyRunning());
}

std::vector<std::string_view> MainWindow::EmptyFieldLabels(const std::string& source,
                                                           const std::string& destination) {
    std::vector<std::string_view> labels;
    if (source.empty()) labels.emplace_back(LayoutText(kIdSourceLabel));
    if (destination.empty()) labels.emplace_back(LayoutText(kIdDestinationLabel));
    return labels;
}

}  // namespace kelvray

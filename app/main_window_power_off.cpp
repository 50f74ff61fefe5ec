// The main window's power-off: the double-click's, asked for at once or once the running backup
// has ended; the shutdown check's, held for the backup until the not-shutdown-after time; and a
// power-off that Windows refused, said once a day.
#include "main_window.h"

#include <cstdint>
#include <string>

#include "kelvray/platform/system_message.h"
#include "kelvray/power_off_text.h"
#include "kelvray/schedule.h"
#include "kelvray/time_text.h"

namespace kelvray {

void MainWindow::OnShutdownTimeDoubleClick() {
    if (application_.Confirm("To shutdown computer now") != ConfirmAnswer::Yes) return;
    if (runs_.AnyRunning()) {
        // Forced, the power-off would end 7-Zip halfway and leave a broken archive: it is asked
        // for once the run has ended and its outcome is shown.
        powerOffWaitsForBackup_ = true;
        services_.events.Record(EventKind::PowerOffWaitsForBackup);
        ShowStatus(PowerOffWaitsForBackupText(), MainWindowLook::StatusColour::Green);
        return;
    }
    PowerOffByHand();
}

void MainWindow::PowerOffByHand() {
    services_.events.Record(EventKind::PowerOffByHand);
    // The user who asked is there: a refusal is said at once, each time.
    const std::uint32_t refusal = services_.powerOff.PowerOffComputer();
    if (refusal != 0)
        application_.ShowFailure(ReportChannel::General,
                                 PowerOffRefusedText(SystemErrorMessage(refusal)));
}

void MainWindow::PowerOffAfterBackup() {
    if (!powerOffWaitsForBackup_ || runs_.AnyRunning() ||
        application_.ReportOpen(kBackupCheckChannel))
        return;
    powerOffWaitsForBackup_ = false;
    PowerOffByHand();
}

void MainWindow::OnShutdownCheck() {
    const std::string notShutdownAfter = WindowText(controls_.notShutdownAfterField);
    const ShutdownDecision decision =
        DecideShutdownCheck(WindowText(controls_.shutdownTimeField), notShutdownAfter, TickTime(),
                            BackupPending(), application_.Formats());
    if (decision == ShutdownDecision::SwitchOff) {
        timers_.SwitchOff(hwnd_, kShutdownCheckTimer);
    } else if (decision == ShutdownDecision::PowerOff) {
        powerOffHeldUntil_.reset();
        // Recorded first: a power-off that Windows accepts may end the program before the call
        // returns. A refusal that stands is recorded once a day, as it is said once a day.
        if (!powerOffRefusedToday_) services_.events.Record(EventKind::PowerOffRequested);
        ReportRefusedPowerOff(services_.powerOff.PowerOffComputer());
    } else {
        FollowPowerOffHold(decision, notShutdownAfter);
    }
}

void MainWindow::FollowPowerOffHold(ShutdownDecision decision,
                                    const std::string& notShutdownAfter) {
    // The decision has just read the time from the same text.
    if (decision == ShutdownDecision::HeldForBackup)
        powerOffHeldUntil_ = ConvertTimeText(notShutdownAfter, application_.Formats());
    if (decision == ShutdownDecision::Passed) RecordNoPowerOffToday();
}

void MainWindow::RecordNoPowerOffToday() {
    // An unattended PC left on all night is told of once, not at every later tick.
    if (!powerOffHeldUntil_ || noPowerOffSaidToday_) return;
    noPowerOffSaidToday_ = true;
    services_.events.Record(EventKind::NoPowerOffToday,
                            LongTimeText(*powerOffHeldUntil_, application_.Formats()));
    powerOffHeldUntil_.reset();
}

void MainWindow::ReportRefusedPowerOff(std::uint32_t refusal) {
    // The check asks again at every tick, and a refusal that stands would be said every five
    // minutes: once a day is enough to tell the user, who left the PC to power itself off.
    if (refusal == 0 || powerOffRefusedToday_) return;
    powerOffRefusedToday_ = true;
    services_.events.Record(EventKind::PowerOffRefused, SystemErrorMessage(refusal));
    notificationIcon_.SetTip(TipText());
    application_.ShowFailure(kShutdownCheckChannel,
                             PowerOffRefusedText(SystemErrorMessage(refusal)));
}

}  // namespace kelvray

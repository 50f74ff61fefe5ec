// The backup check's day: renewed at the date change, at most one launch a date.
#include "kelvray/backup_day.h"

#include <algorithm>
#include <utility>

#include "kelvray/schedule.h"
#include "kelvray/settings_file.h"

namespace kelvray {

CalendarDate DateOf(const LocalDateTime& clock) {
    return {clock.year, clock.month, clock.day};
}

BackupDay::BackupDay(const LocalDateTime& today, std::string destinationBase)
    : destinationBase_(std::move(destinationBase)), date_(DateOf(today)) {
    destination_ = destinationBase_ + DateStamp(date_.year, date_.month, date_.day);
}

std::optional<BackupDay::Renewal> BackupDay::Renew(const LocalDateTime& now,
                                                   std::string_view destinationField) {
    const CalendarDate date = DateOf(now);
    if (date == date_) return std::nullopt;
    date_ = date;
    checkOn_ = true;
    missedSaid_ = false;
    waitedForRun_ = false;
    Renewal renewal;
    // A destination that the user typed is the user's: it stays, and is backed up into.
    if (destinationField == destination_) {
        destination_ = destinationBase_ + DateStamp(date.year, date.month, date.day);
        renewal.destination = destination_;
    }
    return renewal;
}

BackupStep BackupDay::Check(std::string_view backupTimeText, std::string_view source,
                            std::string_view destination, TimeOfDay now, bool archiverRunning,
                            const RegionalFormats& formats) {
    if (!checkOn_) return BackupStep::None;
    switch (DecideBackupCheck(backupTimeText, source, destination, now, formats)) {
        case BackupDecision::Wait:
            return BackupStep::None;
        case BackupDecision::SwitchOff:
            checkOn_ = false;
            return BackupStep::None;
        case BackupDecision::NothingToBackUp:
            SpendToday(false);
            return BackupStep::NothingToBackUp;
        case BackupDecision::Launch:
            // The clock set back to a date that had its backup: not a second one.
            if (LaunchedOn(date_)) {
                SpendToday(false);
                return BackupStep::None;
            }
            // Two 7-Zips writing one archive make one of them fail: the next tick tries again.
            if (archiverRunning) {
                waitedForRun_ = true;
                return BackupStep::None;
            }
            SpendToday(true);
            return BackupStep::Launch;
        case BackupDecision::Passed:
            // A run that went on over the window's end is the day's backup.
            if (waitedForRun_ || archiverRunning || LaunchedOn(date_)) {
                SpendToday(false);
                return BackupStep::None;
            }
            if (missedSaid_) return BackupStep::None;
            missedSaid_ = true;  // the check stays on: a later backup time typed today still acts
            return BackupStep::Missed;
    }
    return BackupStep::None;
}

bool BackupDay::LaunchedOn(const CalendarDate& date) const {
    return std::find(launchDates_.begin(), launchDates_.end(), date) != launchDates_.end();
}

void BackupDay::SpendToday(bool launched) {
    checkOn_ = false;
    if (!launched) return;
    if (launchDates_.size() == kLaunchDatesKept) launchDates_.erase(launchDates_.begin());
    launchDates_.push_back(date_);
}

}  // namespace kelvray

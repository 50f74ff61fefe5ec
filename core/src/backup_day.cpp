// The backup check's day: renewed at the date change, a window slept through made up after the
// wake, at most one launch a date.
#include "kelvray/backup_day.h"

#include <algorithm>
#include <utility>

#include "kelvray/number_text.h"
#include "kelvray/schedule.h"
#include "kelvray/time_text.h"

namespace kelvray {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysSinceEpoch(const CalendarDate& date) {
    const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear =
        (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The wall clock's reading as one count of milliseconds, so that two readings a night or a few
// days apart can be subtracted.
std::int64_t MomentOf(const CalendarDate& date, TimeOfDay time) {
    return DaysSinceEpoch(date) * TimeOfDay::kMillisecondsPerDay + time.Milliseconds();
}

std::int64_t MomentOf(const LocalDateTime& clock) {
    return MomentOf(DateOf(clock), CurrentTimeOfDay(clock));
}

constexpr std::int64_t kWakeNetworkWaitMilliseconds =
    std::chrono::duration_cast<std::chrono::milliseconds>(kWakeNetworkWait).count();

}  // namespace

std::string DateStamp(int year, int month, int day) {
    std::string stamp;
    AppendZeroPadded(stamp, year, 4);
    AppendZeroPadded(stamp, month, 2);
    AppendZeroPadded(stamp, day, 2);
    return stamp;
}

CalendarDate DateOf(const LocalDateTime& clock) {
    return {clock.year, clock.month, clock.day};
}

BackupDay::BackupDay(const LocalDateTime& startedAt, std::string destinationBase,
                     std::chrono::milliseconds checkInterval)
    : destinationBase_(std::move(destinationBase)),
      checkInterval_(checkInterval),
      date_(DateOf(startedAt)),
      previousTick_(MomentOf(startedAt)) {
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
    owed_ = false;
    Renewal renewal;
    // A destination that the user typed is the user's: it stays, and is backed up into.
    if (destinationField == destination_) {
        destination_ = destinationBase_ + DateStamp(date.year, date.month, date.day);
        renewal.destination = destination_;
    }
    return renewal;
}

BackupCheckOutcome BackupDay::Check(std::string_view backupTimeText, std::string_view source,
                                    std::string_view destination, const LocalDateTime& now,
                                    bool archiverRunning, const RegionalFormats& formats) {
    return Check(ReadFieldTime(backupTimeText, kManualKeyword, formats), source, destination, now,
                 archiverRunning);
}

BackupCheckOutcome BackupDay::Check(const FieldTime& backupTimeField, std::string_view source,
                                    std::string_view destination, const LocalDateTime& now,
                                    bool archiverRunning) {
    const std::int64_t moment = MomentOf(now);
    const std::int64_t previousTick = previousTick_;
    previousTick_ = moment;
    const bool late = LateTick(previousTick, moment);
    // A resume notice since the tick before marked this wake already, and sooner.
    if (late && !(wake_ && *wake_ > previousTick)) wake_ = moment;

    if (!checkOn_) return {};
    const std::optional<TimeOfDay> backupTime = BackupTimeOf(backupTimeField);
    if (!backupTime) {
        checkOn_ = false;
        return {};
    }
    // Today's window began between the tick before and this late one: no tick saw it, though
    // the program ran. A start after the window has no tick before it, and is only said.
    const std::int64_t windowBegins = MomentOf(DateOf(now), *backupTime);
    if (late && previousTick < windowBegins && windowBegins <= moment) owed_ = true;

    BackupDecision decision =
        DecideBackupWindow(*backupTime, source, destination, CurrentTimeOfDay(now));
    // A window made up late is the day's backup in every way, also when there is nothing to
    // back up; a run that the window saw going was the day's backup already.
    if (decision == BackupDecision::Passed && owed_ && !waitedForRun_) {
        decision = source.empty() || destination.empty() ? BackupDecision::NothingToBackUp
                                                         : BackupDecision::Launch;
    }
    switch (decision) {
        case BackupDecision::Wait:
            return {};
        case BackupDecision::NothingToBackUp:
            SpendToday(false);
            return {BackupStep::NothingToBackUp, *backupTime};
        case BackupDecision::Launch:
            // The clock set back to a date that had its backup: not a second one.
            if (LaunchedOn(date_)) {
                SpendToday(false);
                return {};
            }
            // Two 7-Zips writing one archive make one of them fail: the next tick tries again.
            if (archiverRunning) {
                waitedForRun_ = true;
                return {};
            }
            // Started at once after a wake, a backup to a network folder would find no network;
            // a later tick makes it, inside the window or after it.
            if (WaitingForNetwork(moment)) {
                owed_ = true;
                return {};
            }
            SpendToday(true);
            return {BackupStep::Launch, *backupTime};
        case BackupDecision::Passed:
            // A run that went on over the window's end is the day's backup.
            if (waitedForRun_ || archiverRunning || LaunchedOn(date_)) {
                SpendToday(false);
                return {};
            }
            if (missedSaid_) return {};
            missedSaid_ = true;  // the check stays on: a later backup time typed today still acts
            return {BackupStep::Missed, *backupTime};
    }
    return {};
}

void BackupDay::MarkWake(const LocalDateTime& at) {
    const std::int64_t moment = MomentOf(at);
    // One wake told twice (resumed, then resumed by the user; or the late tick came first)
    // does not start the wait again.
    if (WaitingForNetwork(moment)) return;
    wake_ = moment;
}

bool BackupDay::Owes(std::string_view backupTimeText, const LocalDateTime& now,
                     const RegionalFormats& formats) const {
    return Owes(ReadFieldTime(backupTimeText, kManualKeyword, formats), now);
}

bool BackupDay::Owes(const FieldTime& backupTimeField, const LocalDateTime& now) const {
    if (!checkOn_ || LaunchedOn(date_)) return false;
    // "MANUAL", or a text that is not a time, which the backup check reports.
    if (backupTimeField.keyword || !backupTimeField.time) return false;
    const std::optional<TimeOfDay> backupTime = backupTimeField.time;
    const std::int64_t moment = MomentOf(now);
    const std::int64_t windowBegins = MomentOf(DateOf(now), *backupTime);
    const std::int64_t windowEnds =
        windowBegins + std::chrono::duration_cast<std::chrono::milliseconds>(kBackupWindow).count();
    const bool inWindow = windowBegins <= moment && moment < windowEnds;
    // Owed at an earlier tick: made at a later one, unless a run that the window saw going was
    // the day's backup.
    if (owed_) return !waitedForRun_ || inWindow;
    // All timers fall due at once on waking: the backup check's tick after the wake may come
    // after the others, which wait for what it will find.
    if (LateTick(previousTick_, moment) && previousTick_ < windowBegins && windowBegins <= moment)
        return true;
    // A sleep too short for the clock to show, told by the resume notice: the launch will wait.
    return inWindow && WaitingForNetwork(moment);
}

bool BackupDay::LateTick(std::int64_t previousTick, std::int64_t moment) const {
    return moment - previousTick > kLateTickIntervals * checkInterval_.count();
}

bool BackupDay::WaitingForNetwork(std::int64_t moment) const {
    return wake_ && moment >= *wake_ && moment - *wake_ < kWakeNetworkWaitMilliseconds;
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

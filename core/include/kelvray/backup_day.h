// The backup check's day: the date that the destination's stamp was built for, and what the
// check did on that date. A PC that sleeps through the night or never powers off still gets a
// backup every day, or a word why not: the date change renews the destination's stamp and
// switches the check on again, a window slept through is made up after the wake, and a window
// that passed without a launch is said.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvray/regional_formats.h"
#include "kelvray/schedule.h"
#include "kelvray/time_of_day.h"

namespace kelvray {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate& a, const CalendarDate& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }
    friend bool operator!=(const CalendarDate& a, const CalendarDate& b) { return !(a == b); }
};

CalendarDate DateOf(const LocalDateTime& clock);

// A date as yyyymmdd, from the date's own parts, whatever the regional date format: the stamp
// that the destination's base gets for each day's archive.
std::string DateStamp(int year, int month, int day);

// After a wake the network (Wi-Fi, a VPN) needs a while before a network folder can be written
// to: no scheduled backup starts sooner than this after it.
inline constexpr std::chrono::seconds kWakeNetworkWait{60};
// A backup-check tick that comes later than this many check intervals after the one before it
// marks a wake: the PC slept or hibernated, or the clock was set forward.
inline constexpr int kLateTickIntervals = 2;

// What the backup check does at its tick, beyond nothing.
enum class BackupStep {
    None,
    Launch,           // launch the backup
    NothingToBackUp,  // within the window with an empty source or destination: say which
    Missed            // the window passed today without a launch: say so, once
};

struct BackupCheckOutcome {
    BackupStep step = BackupStep::None;
    TimeOfDay backupTime;  // the backup time as the check read it: what "Missed" says
};

class BackupDay {
  public:
    // Started at `startedAt`, with line 1 of the settings file as the destination's base; the
    // destination field's first text is Destination(). The backup check ticks every
    // `checkInterval`, which tells a late tick from one on time.
    BackupDay(const LocalDateTime& startedAt, std::string destinationBase,
              std::chrono::milliseconds checkInterval);

    // The destination that the program put into the field: the base and the day's stamp.
    const std::string& Destination() const { return destination_; }

    struct Renewal {
        // The field's new text; nothing when the user had edited the field, which keeps its text.
        std::optional<std::string> destination;
    };
    // At every check's tick: when `now` is no longer on the day's date (the night passed, days
    // of sleep, or the clock set forward or back), the day renews: the check is switched on
    // again and the destination renewed where `destinationField` still holds the program's text.
    // Nothing when the date is the same.
    std::optional<Renewal> Renew(const LocalDateTime& now, std::string_view destinationField);

    // The backup check at its tick, read from the clock at `now`, and from the fields' texts:
    // at most one launch a date, never while an archiver of the program's own still runs (the
    // next tick in the window tries again, and a run that spans the window's end counts as the
    // day's backup), and a window that passed without a launch said once a day. A window that
    // began while the program ran but that no tick saw (the PC slept, or the clock was set
    // forward) is made up late; a start after the window is only said. After a wake, no launch
    // comes before kWakeNetworkWait has passed. Throws TimeTextError for a backup time that is
    // not a valid time (unless the check is off).
    BackupCheckOutcome Check(std::string_view backupTimeText, std::string_view source,
                             std::string_view destination, const LocalDateTime& now,
                             bool archiverRunning, const RegionalFormats& formats);
    // The same for the backup time read once at the tick (ReadFieldTime with kManualKeyword).
    BackupCheckOutcome Check(const FieldTime& backupTime, std::string_view source,
                             std::string_view destination, const LocalDateTime& now,
                             bool archiverRunning);

    // Windows told of a resume from sleep or hibernation at `at`: the wake that a late tick
    // would mark, known sooner; the same wake told again does not start the wait again.
    void MarkWake(const LocalDateTime& at);

    // Whether the day's backup is owed at `now`, asked after Renew at the same tick, also before
    // the backup check's own tick has come: a window that no tick saw (the gap since the
    // backup check's last tick held it), or a launch that waits for the network after a wake.
    // Nothing is owed while the check is off, for "MANUAL", for a backup time that is not a valid
    // time (the backup check reports that), or on a date that had its backup. The power-off and
    // the exit wait while it is owed.
    bool Owes(std::string_view backupTimeText, const LocalDateTime& now,
              const RegionalFormats& formats) const;
    // The same for the backup time read once at the tick.
    bool Owes(const FieldTime& backupTime, const LocalDateTime& now) const;

  private:
    // A tick at `moment` after the one at `previousTick` comes too late to be on time: a wake.
    bool LateTick(std::int64_t previousTick, std::int64_t moment) const;
    // Within the network's wait after the latest wake.
    bool WaitingForNetwork(std::int64_t moment) const;
    bool LaunchedOn(const CalendarDate& date) const;
    void SpendToday(bool launched);

    std::string destinationBase_;
    std::string destination_;
    std::chrono::milliseconds checkInterval_;
    CalendarDate date_;
    bool checkOn_ = true;
    bool missedSaid_ = false;    // today's missed window was said
    bool waitedForRun_ = false;  // today's window came while a run was going
    // Today's window began unseen while the program ran, or its launch waited for the network:
    // the backup is made late.
    bool owed_ = false;
    // Milliseconds of the wall clock (MomentOf): the previous backup-check tick, or the start;
    // and the latest wake, if any.
    std::int64_t previousTick_;
    std::optional<std::int64_t> wake_;
    // The dates of the latest launches, so that a clock set back to one of them starts no
    // second backup on that date; a few are enough.
    std::vector<CalendarDate> launchDates_;
    static constexpr std::size_t kLaunchDatesKept = 16;
};

}  // namespace kelvray

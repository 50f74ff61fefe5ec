// The backup check's day: the date that the destination's stamp was built for, and what the
// check did on that date. A PC that sleeps through the night or never powers off still gets a
// backup every day, or a word why not: the date change renews the destination's stamp and
// switches the check on again, and a window that passed without a launch is said.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvray/regional_formats.h"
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

// What the backup check does at its tick, beyond nothing.
enum class BackupStep {
    None,
    Launch,           // launch the backup
    NothingToBackUp,  // within the window with an empty source or destination: say which
    Missed            // the window passed today without a launch: say so, once
};

class BackupDay {
  public:
    // Started on `today`, with line 1 of the settings file as the destination's base; the
    // destination field's first text is Destination().
    BackupDay(const LocalDateTime& today, std::string destinationBase);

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

    // The backup check at its tick, from the fields' texts: at most one launch a date, never
    // while an archiver of the program's own still runs (the next tick in the window tries
    // again, and a run that spans the window's end counts as the day's backup), and a window
    // that passed without a launch said once a day. Throws EConvertError for a backup time that
    // is not a valid time (unless the check is off).
    BackupStep Check(std::string_view backupTimeText, std::string_view source,
                     std::string_view destination, TimeOfDay now, bool archiverRunning,
                     const RegionalFormats& formats);

    // Whether the check still acts today: off after "MANUAL", a launch, nothing to back up, or
    // a window that a running backup covered.
    bool CheckOn() const { return checkOn_; }

  private:
    bool LaunchedOn(const CalendarDate& date) const;
    void SpendToday(bool launched);

    std::string destinationBase_;
    std::string destination_;
    CalendarDate date_;
    bool checkOn_ = true;
    bool missedSaid_ = false;    // today's missed window was said
    bool waitedForRun_ = false;  // today's window came while a run was going
    // The dates of the latest launches, so that a clock set back to one of them starts no
    // second backup on that date; a few are enough.
    std::vector<CalendarDate> launchDates_;
    static constexpr std::size_t kLaunchDatesKept = 16;
};

}  // namespace kelvray

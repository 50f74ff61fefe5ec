// What the program records in Windows' Application log: each kind of outcome with its event id,
// its type and the words its record begins with, in one table. The build writes the message
// table that the program carries from this table (cmake/event_messages.cmake), so that Event
// Viewer shows a record's text once the source is registered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvray {

// The Application log's source that the program writes under.
inline constexpr const char* kEventSource = "kelvray";

// The record's type, as Event Viewer shows it.
enum class EventType { Information, Warning, Error };

enum class EventKind {
    Started,             // the program started, with the settings file's path
    SettingsUnreadable,  // the settings file could not be read: the report's text
    FailureUnseen,       // a failure that a copy without a visible desktop could not report
    BackupLaunched,      // the scheduled backup started 7-Zip: its command line
    BackupFinished,      // the scheduled backup's 7-Zip ended with 0
    BackupFailed,        // the scheduled backup failed: the report's text
    BackupMissed,        // today's window passed without a backup
    NothingToBackUp,     // the scheduled backup found a field empty: the report's text
    TodaysArchiveFound,  // a start after the window found today's archive: path, time, size
    BackupNowFinished,   // "Backup now"'s 7-Zip ended with 0
    BackupNowFailed,     // "Backup now" could not start 7-Zip, or it ended with another code
    PowerOffRequested,   // the shutdown check asked Windows to power off
    PowerOffRefused,     // Windows refused the shutdown check's power-off: its message
    NoPowerOffToday,  // the backup ran, was owed or was reported past the not-shutdown-after time
    PowerOffByHand,   // the double-click's power-off asked for, after "Yes"
    PowerOffWaitsForBackup,  // "Yes" to the double-click while 7-Zip runs: asked for after it
    PowerOffCalledOff,       // the power-off that waited for the backup dropped: why
    ExitAtExitTime,          // the exit check closed the program
    Count  // not a kind: the number of kinds, last, so that a kind appended needs its row
};

struct EventRow {
    EventKind kind;
    std::uint16_t id;  // the event id and the message table's MessageId
    EventType type;
    const char* lead;  // what the record's text begins with
};

// One row a kind, in the order of EventKind; the ids are grouped: the start, the backup check,
// "Backup now", the power-off, the exit. The build reads each row's kind and id from its first
// line, written as "{EventKind::Kind, id, EventType::Type," (cmake/event_messages.cmake).
inline constexpr EventRow kEvents[] = {
    {EventKind::Started, 1, EventType::Information, "kelvray started"},
    {EventKind::SettingsUnreadable, 2, EventType::Error, "The settings file could not be read"},
    {EventKind::FailureUnseen, 3, EventType::Error,
     "A failure that no report could show (no visible desktop)"},
    {EventKind::BackupLaunched, 10, EventType::Information, "Scheduled backup started"},
    {EventKind::BackupFinished, 11, EventType::Information, "Scheduled backup finished"},
    {EventKind::BackupFailed, 12, EventType::Error, "Scheduled backup failed"},
    {EventKind::BackupMissed, 13, EventType::Warning, "Scheduled backup missed"},
    {EventKind::NothingToBackUp, 14, EventType::Error, "Scheduled backup had nothing to back up"},
    {EventKind::TodaysArchiveFound, 15, EventType::Information, "Today's backup is there"},
    {EventKind::BackupNowFinished, 20, EventType::Information, "Backup now finished"},
    {EventKind::BackupNowFailed, 21, EventType::Error, "Backup now failed"},
    {EventKind::PowerOffRequested, 30, EventType::Information, "Scheduled power-off asked for"},
    {EventKind::PowerOffRefused, 31, EventType::Error, "Scheduled power-off refused by Windows"},
    {EventKind::NoPowerOffToday, 32, EventType::Warning, "No power-off today"},
    {EventKind::PowerOffByHand, 33, EventType::Information, "Power-off asked for by the user"},
    {EventKind::PowerOffWaitsForBackup, 34, EventType::Information,
     "Power-off asked for by the user waits for the running backup"},
    {EventKind::PowerOffCalledOff, 35, EventType::Warning,
     "Power-off asked for by the user called off"},
    {EventKind::ExitAtExitTime, 40, EventType::Information, "kelvray closed at its exit time"},
};

// The row of `kind`.
constexpr const EventRow& EventOf(EventKind kind) {
    for (const EventRow& row : kEvents) {
        if (row.kind == kind) return row;
    }
    throw std::logic_error("an event kind without a row");
}

// Each kind has its row at its own place, and no two rows share an id.
constexpr bool EventTableHoldsEachKindOnce() {
    constexpr std::size_t kCount = sizeof kEvents / sizeof kEvents[0];
    for (std::size_t i = 0; i < kCount; ++i) {
        if (static_cast<std::size_t>(kEvents[i].kind) != i || kEvents[i].id == 0) return false;
        for (std::size_t j = i + 1; j < kCount; ++j) {
            if (kEvents[i].id == kEvents[j].id) return false;
        }
    }
    return static_cast<std::size_t>(EventKind::Count) == kCount;
}
static_assert(EventTableHoldsEachKindOnce(), "each event kind has one row, in order, with an id");

// The record's text: the kind's lead, then ": " and the detail without its trailing line ends and
// blanks, or a period where there is none.
std::string EventText(EventKind kind, std::string_view detail);

}  // namespace kelvray

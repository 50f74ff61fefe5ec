// The decisions of the backup, shutdown and exit checks from the field texts and "now".
#include "kelvray/schedule.h"

#include <cstdint>

#include "kelvray/ascii_case.h"
#include "kelvray/time_text.h"

namespace kelvray {
namespace {

// Blanks and control characters: every code up to and including the space.
bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimBlanksAndControls(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool MatchesKeyword(std::string_view fieldText, std::string_view keyword) {
    if (fieldText.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < fieldText.size(); ++i) {
        if (AsciiUpper(fieldText[i]) != keyword[i]) return false;
    }
    return true;
}

TimeOfDay TimeOf(const FieldTime& field) {
    if (!field.time) throw TimeTextError(field.error);
    return *field.time;
}

FieldTime ReadFieldTime(std::string_view text, std::string_view keyword,
                        const RegionalFormats& formats) {
    FieldTime field;
    field.keyword = !keyword.empty() && MatchesKeyword(text, keyword);
    field.blank = TrimBlanksAndControls(text).empty();
    if (field.keyword) return field;
    try {
        field.time = ConvertTimeText(text, formats);
    } catch (const TimeTextError& error) {
        field.error = error.what();
    }
    return field;
}

std::optional<TimeOfDay> BackupTimeOf(const FieldTime& backupTime) {
    if (backupTime.keyword) return std::nullopt;
    return TimeOf(backupTime);
}

std::optional<TimeOfDay> BackupTimeOf(std::string_view backupTimeText,
                                      const RegionalFormats& formats) {
    return BackupTimeOf(ReadFieldTime(backupTimeText, kManualKeyword, formats));
}

BackupDecision DecideBackupWindow(TimeOfDay backupTime, std::string_view source,
                                  std::string_view destination, TimeOfDay now) {
    if (now < backupTime) return BackupDecision::Wait;
    // The end of the window may lie past midnight; "now" never does, so the window then simply
    // ends with the day. A fixed length, so that no regional setting can break it.
    const std::int64_t windowEnd =
        static_cast<std::int64_t>(backupTime.Milliseconds()) +
        std::chrono::duration_cast<std::chrono::milliseconds>(kBackupWindow).count();
    if (now.Milliseconds() >= windowEnd) return BackupDecision::Passed;
    if (source.empty() || destination.empty()) return BackupDecision::NothingToBackUp;
    return BackupDecision::Launch;
}

ShutdownDecision DecideShutdownCheck(const FieldTime& shutdownTime,
                                     const FieldTime& notShutdownAfter, TimeOfDay now,
                                     bool backupPending) {
    if (shutdownTime.keyword) return ShutdownDecision::SwitchOff;
    if (now <= TimeOf(shutdownTime)) return ShutdownDecision::Wait;
    if (now >= TimeOf(notShutdownAfter)) return ShutdownDecision::Passed;
    // A forced power-off cannot be refused by the archiver, and would leave its archive broken;
    // a backup owed after a wake is what the PC was left on for, and a failure report that it
    // closed unread would leave nobody told. The next tick decides again.
    if (backupPending) return ShutdownDecision::HeldForBackup;
    return ShutdownDecision::PowerOff;
}

ShutdownDecision DecideShutdownCheck(std::string_view shutdownTimeText,
                                     std::string_view notShutdownAfterText, TimeOfDay now,
                                     bool backupPending, const RegionalFormats& formats) {
    return DecideShutdownCheck(ReadFieldTime(shutdownTimeText, kNoShutdownKeyword, formats),
                               ReadFieldTime(notShutdownAfterText, {}, formats), now,
                               backupPending);
}

ExitDecision DecideExitCheck(const FieldTime& exitTime, TimeOfDay now, bool backupPending) {
    if (exitTime.blank) return ExitDecision::Wait;
    // The time was read from the text as it stands: a tab beside the time makes it invalid.
    if (now < TimeOf(exitTime)) return ExitDecision::Wait;
    // Ended first, the program would leave the owed backup unmade, a running one unreported, or
    // the report of a failed one closed unread.
    if (backupPending) return ExitDecision::Wait;
    return ExitDecision::Close;
}

ExitDecision DecideExitCheck(std::string_view exitTimeText, TimeOfDay now, bool backupPending,
                             const RegionalFormats& formats) {
    return DecideExitCheck(ReadFieldTime(exitTimeText, {}, formats), now, backupPending);
}

}  // namespace kelvray

// The text of a record in the event log: its kind's lead, and the detail after it, closed off so
// that Event Viewer shows no empty line under it.
#include "kelvray/event_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvray {
namespace {

TEST(EventText, LeadThenTheDetailWithoutItsLineEndOrAPeriodWithoutOne) {
    struct Case {
        EventKind kind;
        const char* detail;
        const char* text;
    };
    const std::vector<Case> cases = {
        {EventKind::BackupFinished, "", "Scheduled backup finished."},
        {EventKind::Started, "C:\\work\\dbackcfg.txt", "kelvray started: C:\\work\\dbackcfg.txt"},
        // Windows' own message, as FormatMessageA gives it, with its line end.
        {EventKind::PowerOffRefused, "Access denied.\r\n",
         "Scheduled power-off refused by Windows: Access denied."},
        {EventKind::BackupFailed, "Fatal error. \t\n", "Scheduled backup failed: Fatal error."},
        // A detail of nothing but a line end is none.
        {EventKind::ExitAtExitTime, "\r\n", "kelvray closed at its exit time."},
        // Blanks inside and in front are the detail's own.
        {EventKind::BackupLaunched, " 7z.exe a  -tzip",
         "Scheduled backup started:  7z.exe a  -tzip"},
    };
    for (const Case& c : cases) EXPECT_EQ(EventText(c.kind, c.detail), c.text) << c.detail;
}

}  // namespace
}  // namespace kelvray

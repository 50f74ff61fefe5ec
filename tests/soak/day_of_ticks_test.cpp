// A whole day of schedule-check ticks posted to one running kelvray, with fields that fail and
// fields that act, and its handles, GDI and USER objects and memory compared before and after.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "day_plan.h"
#include "kelvray_test.h"
#include "process_footprint.h"

namespace kelvray::soak {
namespace {

using e2e::kWindowDeadline;

// Times that stay on one side of now for the whole run, which is kept clear of midnight: it
// starts once the scheduled backup's time a minute back and the run's length ahead (some three
// minutes here; eight leave room for a machine more than twice as slow) both fit into the day.
constexpr const char* kAhead = "23:59:59";
constexpr const char* kLongPast = "00:00:01";
constexpr const char* kPastToo = "00:00:02";
constexpr std::chrono::minutes kRoomBefore{2};
constexpr std::chrono::minutes kRoomAfter{8};

// Texts that are not times, taken in turn. A blank exitTimeField is not a failure, so it has its
// own.
const char* const kBadTimes[] = {"25:61", "soon", "", "7 o'clock"};
const char* const kBadExitTimes[] = {"\t18:00\t", "soon", "25:61"};

constexpr const char* kFiguresFile = "day-of-ticks.txt";

std::string ReportText(const std::string& text) {
    return "'" + text + "' is not a valid time.";
}

std::string TimeText(int secondOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60,
                  secondOfDay % 60);
    return text;
}

class DayOfTicksTest : public e2e::KelvrayTest {
  protected:
    void SetUp() override { e2e::WaitForClockRoom(kRoomBefore, kRoomAfter); }

    // ---- The program's state as the day sees it ----

    std::string ExitTimeDefault(int minute) const {
        return minute < kMinutesPerDay / 2 ? "" : kAhead;
    }

    void RestoreFields(int minute) {
        program->SetText(kIdBackupTimeField, kAhead);
        program->SetText(kIdShutdownTimeField, kAhead);
        program->SetText(kIdNotShutdownAfterField, kPastToo);
        program->SetText(kIdExitTimeField, ExitTimeDefault(minute));
    }

    std::vector<HWND> Dialogs(const char* caption) const {
        std::vector<HWND> found;
        for (HWND box : e2e::TopLevelWindows(program->ProcessId(), "#32770")) {
            char text[256] = {};
            GetWindowTextA(box, text, sizeof text);
            if (caption == std::string(text)) found.push_back(box);
        }
        return found;
    }

    // ---- Ticks ----

    // The minute's ticks, delivered as sent (notify) messages rather than posted ones: sent
    // messages are handled in the order given, also by the loop of a report that one of them
    // opens, so once Settle has returned every tick has run. The real timers keep ticking too;
    // each step is laid out so that a real tick between them changes no outcome.
    void Tick(unsigned timerId) {
        if (!SendNotifyMessageA(program->Main(), WM_TIMER, timerId, 0))
            throw std::runtime_error("the tick could not be sent");
    }

    // The ticks of every check due at the end of `minute`, but for `leftOut`'s.
    void TickMinute(int minute, unsigned leftOut = 0) {
        for (const CheckRow& row : MainWindow::kChecks) {
            if (row.timer == leftOut || !TicksAt(row, minute)) continue;
            Tick(row.timer);
            ++ticks[row.timer];
        }
        Settle();
    }

    // Answers every failure report that the last ticks opened, the newest first (the older ones
    // are disabled under it), and checks their texts against `expected`.
    void AnswerReports(std::vector<std::string> expected, int minute) {
        std::vector<std::string> seen;
        std::vector<HWND> answered;
        // Ends when no report is open any more and at least the expected ones were seen; a
        // report that does not come shows in the comparison below.
        e2e::WaitFor(
            [&] {
                const auto boxes = Dialogs(kApplicationTitle);
                if (boxes.empty()) return seen.size() >= expected.size();
                for (HWND box : boxes) {
                    if (!IsWindowVisible(box) || !IsWindowEnabled(box)) continue;
                    if (std::find(answered.begin(), answered.end(), box) != answered.end())
                        continue;
                    seen.push_back(e2e::MessageBoxText(box));
                    answered.push_back(box);
                    e2e::PostClick(GetDlgItem(box, IDOK));
                }
                return false;
            },
            kWindowDeadline);
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected) << "failure reports at minute " << minute;
        reportsAnswered += seen.size();
    }

    // Nothing is left open and the program answers.
    void ExpectSettled(int minute, Episode episode) {
        Settle();
        EXPECT_TRUE(Dialogs(kApplicationTitle).empty())
            << "a failure report is open after minute " << minute << " (" << EpisodeName(episode)
            << ")";
        EXPECT_TRUE(Dialogs(kConfirmCaption).empty())
            << "a confirmation is open after minute " << minute;
    }

    void WaitForArchiversToEnd() {
        e2e::WaitOrThrow([&] { return e2e::RunningArchivers(program->ProcessId()) == 0; },
                         kWindowDeadline, "the archiver runs to end");
    }

    // ---- Episodes ----

    const char* NextBadTime() { return kBadTimes[badTimeTurn++ % std::size(kBadTimes)]; }

    void RunEpisode(int minute, Episode episode) {
        std::vector<std::string> reports;
        switch (episode) {
            case Episode::kQuiet:
                TickMinute(minute);
                break;
            case Episode::kBadBackupTime:
            case Episode::kRepeatedFailure: {
                const std::string bad = NextBadTime();
                program->SetText(kIdBackupTimeField, bad);
                // A second failure while the first report is open opens no second one.
                for (int covered = minute; covered < minute + SpanOf(episode); ++covered)
                    TickMinute(covered);
                reports.push_back(ReportText(bad));
                break;
            }
            case Episode::kBadShutdownTime: {
                const std::string bad = NextBadTime();
                program->SetText(kIdShutdownTimeField, bad);
                TickMinute(minute);
                reports.push_back(ReportText(bad));
                break;
            }
            case Episode::kBadNotAfterTime: {
                const std::string bad = NextBadTime();
                program->SetText(kIdShutdownTimeField, kLongPast);
                program->SetText(kIdNotShutdownAfterField, bad);
                TickMinute(minute);
                reports.push_back(ReportText(bad));
                break;
            }
            case Episode::kShutdownWindowOver:
                program->SetText(kIdShutdownTimeField, kLongPast);
                TickMinute(minute);
                break;
            case Episode::kBadExitTime: {
                const std::string bad = kBadExitTimes[badExitTurn++ % std::size(kBadExitTimes)];
                program->SetText(kIdExitTimeField, bad);
                TickMinute(minute);
                reports.push_back(ReportText(bad));
                break;
            }
            case Episode::kBlankExitTime:
                program->SetText(kIdExitTimeField, "   ");
                TickMinute(minute);
                break;
            case Episode::kTwoChecksFail: {
                const std::string bad = NextBadTime();
                const std::string badExit = kBadExitTimes[badExitTurn++ % std::size(kBadExitTimes)];
                program->SetText(kIdBackupTimeField, bad);
                program->SetText(kIdExitTimeField, badExit);
                TickMinute(minute);
                reports = {ReportText(bad), ReportText(badExit)};
                break;
            }
            case Episode::kBackupNow:
                BackupNow(minute);
                break;
            case Episode::kHideAndShow:
                HideAndShow(minute);
                break;
            case Episode::kBackupCheckActs: {
                const std::size_t before = Runs().size();
                e2e::SetStandInExitCode(folder.Path(), 0);
                program->SetText(kIdBackupTimeField, TimeText(e2e::SecondOfDay() - 60));
                TickMinute(minute);
                e2e::WaitOrThrow([&] { return Runs().size() == before + 1; }, kWindowDeadline,
                                 "the scheduled archiver run");
                WaitForArchiversToEnd();
                Settle();
                EXPECT_TRUE(e2e::StartsWith(program->Text(kIdStatusLine), e2e::kFinished))
                    << "the scheduled backup's end is not in the status line";
                break;
            }
            case Episode::kNoShutdown:
                program->SetText(kIdShutdownTimeField, "No Shutdown");
                TickMinute(minute);
                break;
            case Episode::kExitAtEnd:
                break;  // run by the test itself, around the last reading
        }
        if (episode == Episode::kQuiet) {
            if (minute == kMinutesPerDay / 2)
                program->SetText(kIdExitTimeField, ExitTimeDefault(minute));
            return;
        }
        // The fields are good again before the reports are answered, so that a real tick
        // coming after an answer finds nothing to report.
        RestoreFields(minute);
        if (!reports.empty()) AnswerReports(reports, minute);
        ExpectSettled(minute, episode);
    }

    void BackupNow(int minute) {
        // Runs end in turn with 0 and 2, so that every run changes the status line.
        const bool succeeds = manualRuns % 2 == 0;
        e2e::SetStandInExitCode(folder.Path(), succeeds ? 0 : 2);
        const std::size_t before = Runs().size();
        const int asked = e2e::SecondOfDay();
        // The checks go on while the question is open.
        e2e::AnswerConfirmation(program->Main(), e2e::Question::kBackupNow, e2e::Answer::kEnter,
                                [&] { TickMinute(minute); });
        e2e::WaitOrThrow([&] { return Runs().size() == before + 1; }, kWindowDeadline,
                         "the archiver run of \"Backup now\"");
        const std::string prefix = succeeds ? e2e::kFinished : e2e::kFail;
        // The whole text is awaited: a text read while it changes can come out cut short.
        std::string status;
        const bool shown = e2e::WaitFor(
            [&] {
                status = program->Text(kIdStatusLine);
                return e2e::IsPrefixAndTimeBetween(status, prefix, asked, e2e::SecondOfDay());
            },
            kWindowDeadline);
        EXPECT_TRUE(shown) << "the status line reads \"" << status << "\" at minute " << minute
                           << ", not \"" << prefix << "\" and the time of the run's end";
        WaitForArchiversToEnd();
        ++manualRuns;
    }

    void HideAndShow(int minute) {
        HWND main = program->Main();
        program->Click(kIdHideButton);
        e2e::WaitOrThrow([&] { return !IsWindowVisible(main); }, kWindowDeadline,
                         "\"Hide\" to hide the window");
        TickMinute(minute);
        const LPARAM press = hideAndShows % 2 == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        PostMessageA(main, kWmNotificationIcon, 1, press);
        e2e::WaitOrThrow([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline,
                         "the icon to show the window");
        ++hideAndShows;
    }

    // ---- Readings ----

    Footprint Reading() {
        WaitForArchiversToEnd();
        Settle();
        return ReadFootprint(program->ProcessId(), unixProcessId);
    }

    std::map<unsigned, std::size_t> ticks;  // by timer
    std::size_t reportsAnswered = 0, manualRuns = 0, hideAndShows = 0;
    std::size_t badTimeTurn = 0, badExitTurn = 0;
    std::optional<int> unixProcessId;
};

struct Comparison {
    std::string name;
    std::optional<unsigned long long> before;
    std::optional<unsigned long long> after;
    unsigned long long allowed;  // growth that counts as noise
    bool asserted;               // false: printed only
};

// Noise: a few handles or objects that the system libraries may cache, and memory that moves by
// pages and by the heap's own bookkeeping (runs here grew by 30 to 90 KiB). After the warm-up
// come some 1,200 ticks, 30 failure reports, 8 archiver runs and 6 hidings: a leak of one
// handle, object or window on any of those roads, or of some 450 bytes a tick, goes beyond it.
unsigned long long MemoryNoise(const std::optional<unsigned long long>& before) {
    return std::max<unsigned long long>(512, before.value_or(0) / 50);  // 512 KiB or 2 %
}

std::vector<Comparison> Compare(const Footprint& before, const Footprint& after) {
    const auto widen = [](const auto& value) -> std::optional<unsigned long long> {
        if (!value) return std::nullopt;
        return static_cast<unsigned long long>(*value);
    };
    // What Windows reports is checked only where it says something: Wine answers 0.
    const auto reported = [&](const char* name, const auto& a, const auto& b,
                              unsigned long long allowed) {
        const bool answered = a.value_or(0) != 0 || b.value_or(0) != 0;
        return Comparison{std::string(name) + (answered ? "" : " (answers 0: not measured)"),
                          widen(a), widen(b), allowed, answered};
    };
    return {
        reported("GetProcessHandleCount", before.reportedHandles, after.reportedHandles, 4),
        reported("GetGuiResources GDI", before.reportedGdiObjects, after.reportedGdiObjects, 4),
        reported("GetGuiResources USER", before.reportedUserObjects, after.reportedUserObjects, 2),
        {"kernel handles (system handle table)", widen(before.countedHandles),
         widen(after.countedHandles), 4, true},
        {"GDI objects (process GDI table)", widen(before.countedGdiObjects),
         widen(after.countedGdiObjects), 4, before.countedGdiObjects.has_value()},
        {"windows (USER objects)", widen(before.countedWindows), widen(after.countedWindows), 2,
         true},
        {"open descriptors (Linux)", widen(before.descriptors), widen(after.descriptors), 4, true},
        {"VmRSS KiB (Linux)", before.residentKiB, after.residentKiB,
         MemoryNoise(before.residentKiB), true},
        {"RssAnon KiB (Linux)", before.anonymousKiB, after.anonymousKiB,
         MemoryNoise(before.anonymousKiB), true},
        {"threads (Linux)", before.threads, after.threads, 2, true},
    };
}

std::string Table(const std::vector<Comparison>& rows) {
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof line, "%-50s %10s %10s %8s %8s\n", "figure", "before", "after",
                  "growth", "allowed");
    out << line;
    for (const Comparison& row : rows) {
        std::string growth = "n/a";
        if (row.before && row.after)
            growth = std::to_string(static_cast<long long>(*row.after) -
                                    static_cast<long long>(*row.before));
        std::snprintf(line, sizeof line, "%-50s %10s %10s %8s %8s\n", row.name.c_str(),
                      Figure(row.before).c_str(), Figure(row.after).c_str(), growth.c_str(),
                      row.asserted ? std::to_string(row.allowed).c_str() : "-");
        out << line;
    }
    return out.str();
}

TEST_F(DayOfTicksTest, ADayOfTicksLeavesNoGrowth) {
    const Day day = DayPlan();
    const std::vector<Episode>& plan = day.minutes;
    const auto started = std::chrono::steady_clock::now();
    folder.MakeFolder("data");
    folder.Write("data\\notes.txt", "kept safe\r\n");
    PutStandIn(e2e::StandIn::kEnds);
    // The folder's own name is unique, so a file named after it tells this program's Linux
    // process from any other kelvray running on the machine.
    const std::string marker =
        "process-marker-" + folder.Path().substr(folder.Path().find_last_of('\\') + 1);
    folder.Write(marker, "");
    StartWith(folder.At("backup-") + "\r\n" + folder.At("data") + "\r\n" + kAhead + "\r\n" +
              kAhead + "\r\n" + kPastToo + "\r\n\r\n");
    program->Main();
    unixProcessId = UnixProcessOf("kelvray.exe", marker);
    ASSERT_TRUE(unixProcessId) << "the Linux process of kelvray was not found through Z:\\proc";

    std::optional<Footprint> before;
    for (int minute = 0; minute < day.last; minute += SpanOf(plan[minute])) {
        if (!before && minute >= kWarmUpMinutes) before = Reading();
        ASSERT_NO_FATAL_FAILURE(RunEpisode(minute, plan[minute]));
        ASSERT_TRUE(program->Running())
            << "kelvray ended at minute " << minute << " (" << EpisodeName(plan[minute]) << ")";
        if (HasFailure()) break;  // later minutes would only repeat the fault
    }
    ASSERT_FALSE(HasFailure());

    // The last minute: the other checks' ticks, the reading, then the exit check acts.
    const int last = day.last;
    ASSERT_EQ(plan[last], Episode::kExitAtEnd);
    TickMinute(last, kExitCheckTimer);
    const Footprint after = Reading();
    program->SetText(kIdExitTimeField, kLongPast);
    Tick(kExitCheckTimer);
    ++ticks[kExitCheckTimer];
    EXPECT_EQ(program->WaitForExit(kWindowDeadline), std::optional<DWORD>(0))
        << "the exit check did not end the program with exit code 0";

    // Every tick of the day was delivered: one at the end of each interval of each check.
    std::ostringstream tickFigures;
    for (const CheckRow& row : MainWindow::kChecks) {
        const auto expected = static_cast<std::size_t>((last + 1) / (row.interval / kStep));
        EXPECT_EQ(ticks[row.timer], expected) << "ticks of timer " << row.timer;
        tickFigures << ticks[row.timer] << " ticks of timer " << row.timer << "; ";
    }

    const auto rows = Compare(*before, after);
    std::ostringstream figures;
    figures << "A day of ticks: " << tickFigures.str() << reportsAnswered
            << " failure reports answered; " << manualRuns << " \"Backup now\" runs and 1 "
            << "scheduled run; " << hideAndShows << " hides and shows; "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s.\n"
            << "Before: after minute " << kWarmUpMinutes << " (warm-up). After: minute " << last
            << ", before the exit check closed the program.\n"
            << Table(rows);
    std::cout << figures.str() << std::flush;
    std::ofstream(kFiguresFile) << figures.str();

    for (const Comparison& row : rows) {
        if (!row.asserted) continue;
        ASSERT_TRUE(row.before && row.after) << row.name << " could not be read";
        EXPECT_LE(static_cast<long long>(*row.after) - static_cast<long long>(*row.before),
                  static_cast<long long>(row.allowed))
            << row.name << " grew beyond noise over the day";
    }
}

}  // namespace
}  // namespace kelvray::soak

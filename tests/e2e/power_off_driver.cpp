// The hands of the power-off tests inside their throwaway Wine prefix, where the session's end
// takes every process with it, so the verdict is left to the script that watches from Linux
// (power_off_session.sh). Each step is a run of its own; the stand-in archiver's steps work in
// the current directory, which the scripts make kelvray's folder.
//   power_off_driver sentinel SECONDS   a windowed program that only waits, and refuses to end the
//                                       session as a program with unsaved work does, so that only
//                                       a forced power-off ends it; exits 3 when its time runs
//                                       out, so an earlier end came from outside
//   power_off_driver answer ANSWER      a double-click on the shutdown time, the question answered
//                                       with enter, escape, close or alt-f4; for every answer but
//                                       Yes (enter), kelvray must go on answering
//   power_off_driver answer-waits       the same answered Yes while kelvray's one archiver runs:
//                                       kelvray must go on answering beside it, ask for no
//                                       power-off and say that the power-off waits
//   power_off_driver clock-room         waits until the field times of the steps below and the
//                                       minutes they take fit into the day
//   power_off_driver stand-in           the held stand-in archiver put in as 7z.exe
//   power_off_driver failing-stand-in   the same, ending with exit code 2 (a fatal error)
//   power_off_driver hold               holds the stand-in's next run
//   power_off_driver release RUNS       lets the stand-in end, waits until kelvray's archivers
//                                       have ended, and checks that RUNS runs were recorded
//   power_off_driver backup-now         "Backup now" answered Yes; waits for the archiver
//   power_off_driver backup-check       a backup time a minute ago and the backup check's tick;
//                                       waits for the archiver
//   power_off_driver shutdown-tick stays|ends
//                                       a shutdown time past and a not-shutdown-after time ahead,
//                                       and the shutdown check's tick; "stays" then checks that
//                                       kelvray goes on answering and asked for no power-off
//   power_off_driver called-off         kelvray goes on answering, asked for no power-off, and
//                                       its status line says that none follows the failed run
//   power_off_driver close              closes kelvray (WM_CLOSE, as its close button) and waits
//                                       until it has gone, having asked for no power-off
//   power_off_driver close-with-report  the same once kelvray's failure report is open
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "control_ids.h"
#include "harness.h"
#include "status_texts.h"

namespace {

using namespace kelvray;
using namespace kelvray::e2e;

constexpr Milliseconds kArchiverDeadline{20000};

// Wine ends the session of a forced ExitWindowsEx without asking; an unforced one asks every
// window first and ends nothing once one of them says no.
LRESULT CALLBACK RefuseToEndSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

int RunSentinel(const std::string& seconds) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RefuseToEndSession;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kSentinelClass;
    RegisterClassA(&windowClass);
    CreateWindowA(kSentinelClass, "sentinel", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                  windowClass.hInstance, nullptr);
    const DWORD end = GetTickCount() + static_cast<DWORD>(std::stoi(seconds)) * 1000;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    return 3;
}

// Whether the program goes on answering over the seconds in which Wine would end the session
// after a power-off request (it does so within a fraction of a second).
bool KeepsAnswering(HWND main) {
    return !WaitFor([&] { return !Answers(main, Milliseconds{1000}); }, Milliseconds{3000});
}

std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    if (GetCurrentDirectoryA(MAX_PATH, folder) == 0)
        throw std::runtime_error(LastErrorText("reading the current directory"));
    return folder;
}

void SetField(HWND main, int id, const std::string& text) {
    SetTextOf(GetDlgItem(main, id), text);
}

void WaitForArchivers(DWORD kelvray, std::size_t count) {
    WaitOrThrow([&] { return RunningArchivers(kelvray) == count; }, kArchiverDeadline,
                std::to_string(count) + " running archiver(s) of kelvray");
}

int AnswerQuestion(const std::string& name) {
    const auto answer = AnswerFromArgument(name);
    if (!answer) throw std::invalid_argument("no such answer: " + name);
    HWND main = WaitForKelvrayMain();
    WaitOrThrow([&] { return FindTopLevel(0, kSentinelClass, nullptr, false) != nullptr; },
                kWindowDeadline, "the sentinel's window");
    std::printf("answering %s\n", name.c_str());
    std::fflush(stdout);
    AnswerConfirmation(main, Question::kPowerOffNow, *answer);
    if (*answer == Answer::kEnter) return 0;
    if (!KeepsAnswering(main)) {
        std::fprintf(stderr, "kelvray stopped answering after %s\n", name.c_str());
        return 1;
    }
    std::printf("kelvray still runs after %s\n", name.c_str());
    return 0;
}

int AnswerYesWhileArchiverRuns() {
    HWND main = WaitForKelvrayMain();
    const DWORD kelvray = ProcessOf(main);
    WaitForArchivers(kelvray, 1);
    std::printf("answering Yes while the archiver runs\n");
    std::fflush(stdout);
    AnswerConfirmation(main, Question::kPowerOffNow, Answer::kEnter);
    WaitOrThrow([&] { return TextOf(GetDlgItem(main, kIdStatusLine)) == test::kPowerOffWaits; },
                kWindowDeadline, "the status line's word that the power-off waits");
    if (!KeepsAnswering(main) || PowerOffRequested(kelvray) || RunningArchivers(kelvray) != 1) {
        std::fprintf(stderr, "kelvray powered off, or its archiver ended, after Yes\n");
        return 1;
    }
    std::printf("kelvray and its archiver still run after Yes\n");
    return 0;
}

int ClockRoom() {
    WaitForClockRoom(std::chrono::minutes{3}, std::chrono::minutes{3});
    return 0;
}

int PutHeldStandIn(DWORD exitCode) {
    PutStandIn(CurrentFolder(), StandIn::kHeld, exitCode);
    return 0;
}

int CalledOff() {
    HWND main = WaitForKelvrayMain();
    const std::string suffix = "; no power-off";
    WaitOrThrow(
        [&] {
            const std::string status = TextOf(GetDlgItem(main, kIdStatusLine));
            return status.size() > suffix.size() &&
                   status.compare(status.size() - suffix.size(), suffix.size(), suffix) == 0;
        },
        kWindowDeadline, "the status line's word that no power-off follows");
    if (!KeepsAnswering(main) || PowerOffRequested(ProcessOf(main))) {
        std::fprintf(stderr, "kelvray powered off after the failed run\n");
        return 1;
    }
    std::printf("kelvray still runs after the failed run: %s\n",
                TextOf(GetDlgItem(main, kIdStatusLine)).c_str());
    return 0;
}

int Close(bool withReport) {
    HWND main = WaitForKelvrayMain();
    const DWORD kelvray = ProcessOf(main);
    if (withReport)
        WaitOrThrow(
            [&] { return FindTopLevel(kelvray, "#32770", kApplicationTitle, true) != nullptr; },
            kWindowDeadline, "kelvray's failure report");
    std::printf("closing kelvray%s\n", withReport ? " with its failure report open" : "");
    std::fflush(stdout);
    PostMessageA(main, WM_CLOSE, 0, 0);
    bool powerOff = false;
    WaitOrThrow(
        [&] {
            powerOff = powerOff || PowerOffRequested(kelvray);
            return !IsWindow(main);
        },
        kWindowDeadline, "kelvray's end after the close");
    if (powerOff) {
        std::fprintf(stderr, "kelvray asked for a power-off as it closed\n");
        return 1;
    }
    std::printf("kelvray has closed without a power-off\n");
    return 0;
}

int Hold() {
    HoldStandIn(CurrentFolder());
    return 0;
}

int Release(const std::string& runs) {
    const std::size_t expected = std::stoul(runs);
    ReleaseStandIn(CurrentFolder());
    WaitForArchivers(ProcessOf(WaitForKelvrayMain()), 0);
    const std::size_t recorded = RecordedRuns(CurrentFolder()).size();
    if (recorded != expected) {
        std::fprintf(stderr, "the stand-in recorded %s runs, not %s\n",
                     std::to_string(recorded).c_str(), std::to_string(expected).c_str());
        return 1;
    }
    std::printf("the archiver has ended; %s run(s) recorded\n", std::to_string(recorded).c_str());
    return 0;
}

int BackupNow() {
    HWND main = WaitForKelvrayMain();
    AnswerConfirmation(main, Question::kBackupNow, Answer::kEnter);
    WaitForArchivers(ProcessOf(main), 1);
    std::printf("\"Backup now\" started the archiver\n");
    return 0;
}

int BackupCheck() {
    HWND main = WaitForKelvrayMain();
    SetField(main, kIdBackupTimeField, ClockText(-1));
    PostMessageA(main, WM_TIMER, kBackupCheckTimer, 0);
    WaitForArchivers(ProcessOf(main), 1);
    std::printf("the backup check started the archiver\n");
    return 0;
}

int ShutdownTick(const std::string& outcome) {
    if (outcome != "stays" && outcome != "ends")
        throw std::invalid_argument("neither stays nor ends: " + outcome);
    HWND main = WaitForKelvrayMain();
    SetField(main, kIdShutdownTimeField, ClockText(-2));
    SetField(main, kIdNotShutdownAfterField, ClockText(2));
    std::printf("shutdown check's tick with %s to %s\n",
                TextOf(GetDlgItem(main, kIdShutdownTimeField)).c_str(),
                TextOf(GetDlgItem(main, kIdNotShutdownAfterField)).c_str());
    std::fflush(stdout);
    PostMessageA(main, WM_TIMER, kShutdownCheckTimer, 0);
    if (outcome == "ends") return 0;

    Settle(main);
    if (!KeepsAnswering(main) || PowerOffRequested(ProcessOf(main))) {
        std::fprintf(stderr, "kelvray powered off at the tick\n");
        return 1;
    }
    std::printf("kelvray still runs after the tick\n");
    return 0;
}

struct Step {
    const char* name;
    const char* argument;  // what its one argument is, or null for none
    int (*run)(const std::string& argument);
};

const Step kSteps[] = {
    {"sentinel", "SECONDS", RunSentinel},
    {"answer", "enter|escape|close|alt-f4", AnswerQuestion},
    {"answer-waits", nullptr, [](const std::string&) { return AnswerYesWhileArchiverRuns(); }},
    {"clock-room", nullptr, [](const std::string&) { return ClockRoom(); }},
    {"stand-in", nullptr, [](const std::string&) { return PutHeldStandIn(0); }},
    {"failing-stand-in", nullptr, [](const std::string&) { return PutHeldStandIn(2); }},
    {"called-off", nullptr, [](const std::string&) { return CalledOff(); }},
    {"close", nullptr, [](const std::string&) { return Close(false); }},
    {"close-with-report", nullptr, [](const std::string&) { return Close(true); }},
    {"hold", nullptr, [](const std::string&) { return Hold(); }},
    {"release", "RUNS", Release},
    {"backup-now", nullptr, [](const std::string&) { return BackupNow(); }},
    {"backup-check", nullptr, [](const std::string&) { return BackupCheck(); }},
    {"shutdown-tick", "stays|ends", ShutdownTick},
};

int Usage() {
    std::fprintf(stderr, "usage:");
    for (const Step& step : kSteps)
        std::fprintf(stderr, "\n  power_off_driver %s%s%s", step.name, step.argument ? " " : "",
                     step.argument ? step.argument : "");
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const Step& step : kSteps) {
        if (arguments.empty() || arguments[0] != step.name ||
            arguments.size() != (step.argument ? 2u : 1u))
            continue;
        try {
            return step.run(step.argument ? arguments[1] : std::string());
        } catch (const std::invalid_argument& wrong) {
            std::fprintf(stderr, "%s\n", wrong.what());
            return Usage();
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "power_off_driver %s: %s\n", step.name, failure.what());
            return 1;
        }
    }
    return Usage();
}

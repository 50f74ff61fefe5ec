// Works the running kelvray inside the throwaway Wine prefix of the shutdown-check test, where
// the session's end takes every process with it, so the verdict is left to the watching script.
//   power_off_check_driver clock-room          waits until the field times of the steps below
//                                              and the minutes they take fit into the day
//   power_off_check_driver sentinel SECONDS    a windowed program that only waits; exits 3 when
//                                              its time runs out, so an earlier end came from
//                                              outside
//   power_off_check_driver backup-now          "Backup now" answered Yes; waits for the archiver
//   power_off_check_driver backup-check        a backup time a minute ago and the backup check's
//                                              tick; waits for the archiver
//   power_off_check_driver archiver-ended      waits until kelvray's archivers have ended
//   power_off_check_driver shutdown-tick stays a shutdown time past and a not-shutdown-after
//   power_off_check_driver shutdown-tick ends  time ahead, and the shutdown check's tick; "stays"
//                                              then checks that kelvray goes on answering
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "control_ids.h"
#include "unattended_harness.h"

namespace {

using namespace kelvray;
using namespace kelvray::e2e;

constexpr Milliseconds kArchiverDeadline{20000};

HWND KelvrayMain() {
    HWND main = nullptr;
    WaitOrThrow(
        [&] { return (main = FindTopLevel(0, kMainWindowClass, nullptr, true)) != nullptr; },
        kWindowDeadline, "kelvray's main window");
    return main;
}

void SetField(HWND main, int id, const std::string& text) {
    SetTextOf(GetDlgItem(main, id), text);
}

void WaitForArchivers(DWORD kelvray, std::size_t count) {
    WaitOrThrow([&] { return RunningArchivers(kelvray) == count; }, kArchiverDeadline,
                std::to_string(count) + " running archiver(s) of kelvray");
}

int BackupNow() {
    HWND main = KelvrayMain();
    AnswerConfirmation(main, Question::kBackupNow, Answer::kEnter);
    WaitForArchivers(ProcessOf(main), 1);
    std::printf("\"Backup now\" started the archiver\n");
    return 0;
}

int BackupCheck() {
    HWND main = KelvrayMain();
    SetField(main, kIdEdit1, ClockText(-1));
    PostMessageA(main, WM_TIMER, kTimer3, 0);
    WaitForArchivers(ProcessOf(main), 1);
    std::printf("the backup check started the archiver\n");
    return 0;
}

int ArchiverEnded() {
    WaitForArchivers(ProcessOf(KelvrayMain()), 0);
    std::printf("the archiver has ended\n");
    return 0;
}

int ShutdownTick(bool stays) {
    HWND main = KelvrayMain();
    SetField(main, kIdEdit2, ClockText(-2));
    SetField(main, kIdEdit5, ClockText(2));
    std::printf("shutdown check's tick with %s to %s\n", TextOf(GetDlgItem(main, kIdEdit2)).c_str(),
                TextOf(GetDlgItem(main, kIdEdit5)).c_str());
    std::fflush(stdout);
    PostMessageA(main, WM_TIMER, kTimer2, 0);
    if (!stays) return 0;

    Settle(main);
    if (!KeepsAnswering(main) || PowerOffRequested(ProcessOf(main))) {
        std::fprintf(stderr, "kelvray powered off at the tick\n");
        return 1;
    }
    std::printf("kelvray still runs after the tick\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return DriverMain(
        argc, argv,
        "power_off_check_driver clock-room | sentinel SECONDS | backup-now | backup-check |"
        " archiver-ended | shutdown-tick stays|ends",
        [](const std::vector<std::string>& arguments) -> std::optional<int> {
            const std::string mode = arguments.empty() ? "" : arguments[0];
            if (arguments.size() == 1) {
                if (mode == "clock-room") {
                    WaitForClockRoom(std::chrono::minutes{3}, std::chrono::minutes{3});
                    return 0;
                }
                if (mode == "backup-now") return BackupNow();
                if (mode == "backup-check") return BackupCheck();
                if (mode == "archiver-ended") return ArchiverEnded();
            }
            if (arguments.size() == 2 && mode == "shutdown-tick" &&
                (arguments[1] == "stays" || arguments[1] == "ends"))
                return ShutdownTick(arguments[1] == "stays");
            return {};
        });
}

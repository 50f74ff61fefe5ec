// The hands of the wake test (wake.sh) inside its Wine prefix, whose clock the script moves
// forward through libfaketime; each step is a run of its own and prints the status line.
//   wake_driver tick     the backup check's tick, handled to its end
//   wake_driver status   nothing more
#include <cstdio>
#include <exception>
#include <string>

#include "control_ids.h"
#include "harness.h"

namespace {

using namespace kelvray;
using namespace kelvray::e2e;

// The main window once it is shown: its controls are made and its settings read by then.
HWND KelvrayMain() {
    HWND main = nullptr;
    WaitOrThrow(
        [&] {
            main = FindTopLevel(0, kMainWindowClass, nullptr, true);
            return main != nullptr && GetDlgItem(main, kIdStatusLine) != nullptr;
        },
        kWindowDeadline, "kelvray's main window");
    return main;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string step = argc == 2 ? argv[1] : "";
    if (step != "tick" && step != "status") {
        std::fprintf(stderr, "usage: wake_driver tick|status\n");
        return 2;
    }
    try {
        HWND main = KelvrayMain();
        if (step == "tick") {
            PostMessageA(main, WM_TIMER, kBackupCheckTimer, 0);
            Settle(main);
        }
        std::printf("%s\n", TextOf(GetDlgItem(main, kIdStatusLine)).c_str());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wake_driver %s: %s\n", step.c_str(), failure.what());
        return 1;
    }
}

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

}  // namespace

int main(int argc, char** argv) {
    const std::string step = argc == 2 ? argv[1] : "";
    if (step != "tick" && step != "status") {
        std::fprintf(stderr, "usage: wake_driver tick|status\n");
        return 2;
    }
    try {
        HWND main = WaitForKelvrayMain();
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

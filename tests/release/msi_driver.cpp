// The hands of the installer test (msi_install.sh) inside its throwaway Wine prefix, where
// kelvray is started as its Startup shortcut starts it, from outside this program:
//   msi_driver fields   waits for kelvray's main window and prints its fields, one a line, as
//                       NAME=TEXT (source, destination, backup, shutdown, not_after, exit)
//   msi_driver close    asks kelvray's main window to close (WM_CLOSE) and waits until it has gone
// Exits 0 when done, 1 with the reason on stderr otherwise.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "control_ids.h"
#include "harness.h"

namespace {

using namespace kelvray;
using namespace kelvray::e2e;

std::string FieldText(HWND main, int id) {
    HWND field = GetDlgItem(main, id);
    if (!field) throw std::runtime_error("the main window has no control " + std::to_string(id));
    return TextOf(field);
}

int PrintFields() {
    HWND main = WaitForKelvrayMain();
    const struct {
        const char* name;
        int id;
    } fields[] = {
        {"source", kIdSourceField},
        {"destination", kIdDestinationField},
        {"backup", kIdBackupTimeField},
        {"shutdown", kIdShutdownTimeField},
        {"not_after", kIdNotShutdownAfterField},
        {"exit", kIdExitTimeField},
    };
    for (const auto& field : fields) {
        std::printf("%s=%s\n", field.name, FieldText(main, field.id).c_str());
    }
    return 0;
}

int Close() {
    HWND main = WaitForKelvrayMain();
    PostMessageA(main, WM_CLOSE, 0, 0);
    WaitOrThrow([&] { return !IsWindow(main); }, kWindowDeadline, "kelvray's end after WM_CLOSE");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc == 2 ? argv[1] : "";
        if (command == "fields") return PrintFields();
        if (command == "close") return Close();
        std::fprintf(stderr, "usage: msi_driver fields|close\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "msi_driver: %s\n", error.what());
        return 1;
    }
}

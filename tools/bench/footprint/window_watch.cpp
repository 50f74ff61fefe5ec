// Window probe of the footprint benchmark, run in the same Wine prefix as the programs measured.
//   window_watch.exe <caption> [timeout seconds]: prints "ready", then waits for a new visible
//     top-level window with the caption and prints the moment it saw it, in microseconds since
//     1970, the clock that the Linux side reads too.
//   window_watch.exe --activate <caption>: brings that window to the foreground.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

struct Search {
    const char* caption;
    const std::set<HWND>* ignored;
    HWND found;
};

BOOL CALLBACK Check(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    if (!IsWindowVisible(window) || search->ignored->count(window)) return TRUE;
    char caption[256] = {};
    // Reads the caption without sending a message, so a program busy starting is not held up.
    GetWindowTextA(window, caption, sizeof caption);
    if (std::strcmp(caption, search->caption) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK Collect(HWND window, LPARAM context) {
    reinterpret_cast<std::set<HWND>*>(context)->insert(window);
    return TRUE;
}

unsigned long long MicrosecondsSince1970() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (ticks - 116444736000000000ULL) / 10;  // 100 ns ticks since 1601
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: window_watch.exe <caption> [timeout seconds]\n"
                     "       window_watch.exe --activate <caption>\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--activate") == 0 && argc > 2) {
        const std::set<HWND> none;
        Search search{argv[2], &none, nullptr};
        EnumWindows(Check, reinterpret_cast<LPARAM>(&search));
        if (!search.found || !SetForegroundWindow(search.found)) return 1;
        for (int i = 0; i < 500 && GetForegroundWindow() != search.found; ++i) Sleep(10);
        return GetForegroundWindow() == search.found ? 0 : 1;
    }
    const DWORD timeoutMs = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) * 1000 : 60000;
    // Windows that are there already, such as a copy left running, are not the one awaited.
    std::set<HWND> existing;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&existing));
    std::printf("ready\n");
    std::fflush(stdout);
    const DWORD start = GetTickCount();
    for (;;) {
        Search search{argv[1], &existing, nullptr};
        EnumWindows(Check, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            std::printf("%llu\n", MicrosecondsSince1970());
            return 0;
        }
        if (GetTickCount() - start > timeoutMs) {
            std::printf("timeout\n");
            return 1;
        }
        Sleep(2);
    }
}

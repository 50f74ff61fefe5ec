// kelvray.exe started, found on the screen, worked and ended.
#include "kelvray_process.h"

#include <stdexcept>

#include "control_ids.h"

namespace kelvray::e2e {

Kelvray::Kelvray(const std::string& folder, std::optional<WORD> showCommand) {
    const std::string exe = KelvrayExe();
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showCommand;
    }
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &started))
        throw std::runtime_error(LastErrorText("starting " + exe));
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
}

Kelvray::~Kelvray() {
    if (Running()) Close();
    CloseHandle(process_);
}

HWND WaitForKelvrayMain(Milliseconds timeout) {
    HWND main = nullptr;
    WaitOrThrow(
        [&] {
            main = FindTopLevel(0, kMainWindowClass, nullptr, true);
            return main != nullptr && GetDlgItem(main, kIdStatusLine) != nullptr;
        },
        timeout, "kelvray's main window");
    return main;
}

bool Kelvray::Running() const {
    return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

HWND Kelvray::WaitForWindow(const std::string& className, const char* title, bool visibleOnly,
                            Milliseconds timeout) const {
    HWND found = nullptr;
    WaitOrThrow(
        [&] {
            found = FindTopLevel(processId_, className, title, visibleOnly);
            if (!found && !Running())
                throw std::runtime_error("kelvray ended while a window of class " + className +
                                         " was awaited");
            return found != nullptr;
        },
        timeout,
        (visibleOnly ? "a visible window of class " : "a window of class ") + className +
            (title ? std::string(" titled \"") + title + "\"" : std::string()));
    return found;
}

HWND Kelvray::Main() {
    if (!main_ || !IsWindow(main_)) main_ = WaitForWindow("TMain", nullptr, true);
    return main_;
}

HWND Kelvray::Control(int id) {
    HWND control = GetDlgItem(Main(), id);
    if (!control) throw std::runtime_error("the main window has no control " + std::to_string(id));
    return control;
}

void Kelvray::Tick(unsigned timerId) {
    PostMessageA(Main(), WM_TIMER, timerId, 0);
}

HWND Kelvray::WaitForDialog(const char* caption, Milliseconds timeout) const {
    return WaitForWindow("#32770", caption, true, timeout);
}

void Kelvray::WaitGone(HWND window, Milliseconds timeout) const {
    WaitOrThrow([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout,
                "window of class " + ClassName(window) + " to close");
}

std::optional<DWORD> Kelvray::Close(Milliseconds timeout) {
    if (Running()) {
        HWND main = FindTopLevel(processId_, "TMain", nullptr, false);
        if (main) PostMessageA(main, WM_CLOSE, 0, 0);
        if (!main ||
            WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
            TerminateProcess(process_, 255);
            WaitForSingleObject(process_, INFINITE);
            return std::nullopt;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

std::optional<DWORD> Kelvray::WaitForExit(Milliseconds timeout) {
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

}  // namespace kelvray::e2e

// The started kelvray.exe: its process, its windows and fields, ticks of its timers, and its end.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "processes.h"
#include "windows_and_input.h"

namespace kelvray::e2e {

// The main window of a kelvray that another program started, of any process, once it is shown:
// its controls are made and its settings read by then.
HWND WaitForKelvrayMain(Milliseconds timeout = kWindowDeadline);

class Kelvray {
  public:
    // Starts KelvrayExe() with `folder` as its current directory; `showCommand` goes into its
    // start-up information when given.
    explicit Kelvray(const std::string& folder, std::optional<WORD> showCommand = std::nullopt);
    ~Kelvray();
    Kelvray(const Kelvray&) = delete;
    Kelvray& operator=(const Kelvray&) = delete;

    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_; }
    bool Running() const;

    // A top-level window of this process, waited for.
    HWND WaitForWindow(const std::string& className, const char* title, bool visibleOnly,
                       Milliseconds timeout = kWindowDeadline) const;
    // The main window once it is visible.
    HWND Main();
    HWND Control(int id);
    std::string Text(int id) { return TextOf(Control(id)); }
    void SetText(int id, const std::string& text) { SetTextOf(Control(id), text); }
    void Click(int id) { PostClick(Control(id)); }
    // A timer's tick at once.
    void Tick(unsigned timerId);

    // A dialog box (class "#32770") of this process with the caption, waited for.
    HWND WaitForDialog(const char* caption, Milliseconds timeout = kWindowDeadline) const;
    void WaitGone(HWND window, Milliseconds timeout = kWindowDeadline) const;

    // Asks the main window to close (WM_CLOSE), waits, and ends the process if it is still
    // running after `timeout`. Returns the exit code, or nullopt when it had to be ended.
    std::optional<DWORD> Close(Milliseconds timeout = Milliseconds{10000});
    // Waits for the process to end by itself; returns its exit code then.
    std::optional<DWORD> WaitForExit(Milliseconds timeout);

  private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    HWND main_ = nullptr;
};

}  // namespace kelvray::e2e

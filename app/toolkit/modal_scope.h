// The program's modal boxes: the scope that disables its other windows while one is open, and
// the search for the one that is open.
#pragma once

#include <windows.h>

#include <vector>

namespace kelvray {

// Disables the program's enabled top-level windows for a modal box, but for `keepEnabled` (a
// message box's owner, which the box disables and enables itself). Release gives them back
// before the box goes, so that Windows hands the activation back to the program's own window;
// the end of the scope gives back activation and focus.
class ModalScope {
  public:
    explicit ModalScope(HWND keepEnabled = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    void Release();

  private:
    static BOOL CALLBACK DisableWindow(HWND window, LPARAM context);
    std::vector<HWND> disabled_;
    HWND keepEnabled_;
    HWND active_;
    HWND focus_;
};

// The thread's modal box that is open and enabled, the newest one, other than the two windows
// given; null when none is.
HWND FindOpenModalBox(HWND applicationWindow, HWND mainWindow);

}  // namespace kelvray

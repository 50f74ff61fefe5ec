// The floor of the footprint benchmark: kelvray's main window as it first shows, made of the
// program's own pieces and nothing more. It makes the same claim on the settings file of its
// folder, then the window of kelvray's style, place and size with the program's icon, the
// controls of the layout table in the program's look (fonts, status band, picture) and the
// timers of the table of checks, and shows it by the start-up show command. It has no logic: it
// reads no regional formats and no settings, owns no application window, runs no check at a
// tick, and makes no power-off, archiver, event log or notification services. Linked with the
// program's resources (manifest, icon, picture). The pieces are the window's own; their wiring
// below (WM_CREATE's steps, the drawing, the focus, scrolling, a change of DPI) repeats the main
// window's and follows it by hand.
#include <windows.h>
#include <commctrl.h>

#include "control_factory.h"
#include "control_ids.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/timers.h"
#include "kelvray/settings_values.h"
#include "main_layout.h"
#include "main_look.h"
#include "main_window.h"
#include "program_icon.h"
#include "settings_file_claim.h"
#include "toolkit/control_subclasses.h"
#include "toolkit/scroll_area.h"
#include "toolkit/window_base.h"

namespace {

using namespace kelvray;

constexpr const char* kFloorWindowClass = "FootprintFloor";
constexpr const char* kFloorCaption = "Footprint floor";

class FloorWindow : public WindowBase<FloorWindow> {
  public:
    explicit FloorWindow(HINSTANCE instance)
        : instance_(instance),
          timers_(windowsTimers_, MainWindow::kChecks),
          look_(instance),
          dpi_(SystemDpi()) {
        RegisterClassOf(instance, kFloorWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                        &LoadProgramIcon);
        Create(0, kFloorWindowClass, kFloorCaption, kMainWindowStyle, Scale(kMainLeft),
               Scale(kMainTop), Scale(kMainWidth), Scale(kMainHeight), nullptr, instance);
        SetWindowPos(hwnd_, nullptr, Scale(kMainLeft), Scale(kMainTop), Scale(kMainWidth),
                     Scale(kMainHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    }

  private:
    friend class WindowBase<FloorWindow>;

    int Scale(int value) const { return ScaleForDpi(value, dpi_); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        switch (message) {
            case WM_CREATE:
                dpi_ = WindowDpi(hwnd_);
                scrollArea_.Attach(hwnd_);
                controls_ = CreateLayoutControls(hwnd_, instance_);
                if (!AllMade(controls_)) return -1;
                ReportDoubleClicks(controls_.shutdownTimeField);
                LayOutMainWindow(hwnd_, dpi_, look_, scrollArea_);
                timers_.Start(hwnd_);
                return 0;
            case WM_DESTROY:
                timers_.Stop(hwnd_);
                PostQuitMessage(0);
                return 0;
            case WM_DRAWITEM: {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                if (item.hwndItem == controls_.statusLine) {
                    look_.DrawStatusLine(item, WindowText(controls_.statusLine));
                } else if (item.hwndItem == controls_.picture) {
                    look_.DrawPicture(item);
                }
                return TRUE;
            }
            case WM_ACTIVATE:
                // A focused field, as in kelvray: its caret blinks while the window is in front.
                if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                    SetFocus(controls_.backupTimeField);
                return 0;
            case WM_SIZE:
            case WM_HSCROLL:
            case WM_VSCROLL:
                scrollArea_.Handle(message, wParam);
                return 0;
            case WM_DPICHANGED:
                dpi_ = HIWORD(wParam);
                MoveToNewDpi(hwnd_, dpi_, *reinterpret_cast<const RECT*>(lParam), look_,
                             scrollArea_);
                return 0;
        }
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }

    HINSTANCE instance_;
    WindowsTimers windowsTimers_;
    CheckTimers timers_;
    MainWindowLook look_;
    ScrollArea scrollArea_{nullptr};
    MainControls controls_;
    int dpi_;
};

int StartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

void IgnoreReport(const char* /*text*/) {}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
    SettingsFileClaim claim(kSettingsFileName);
    if (claim.HandOver(&IgnoreReport)) return 0;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        FloorWindow window(instance);
        claim.Publish(window.Handle());
        const int showCommand = StartupShowCommand();
        ShowWindow(window.Handle(),
                   showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        SetForegroundWindow(window.Handle());
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            if (!IsDialogMessageA(window.Handle(), &message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

// The program entry: regional formats and the platform first, then the application object,
// the main window and the message loop. No command-line argument is read; the exit code is 0.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <utility>

#include "application.h"
#include "control_ids.h"
#include "kelvray/failure_text.h"
#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/clock.h"
#include "kelvray/platform/destination_drive.h"
#include "kelvray/platform/event_log.h"
#include "kelvray/platform/notification_icon_shell.h"
#include "kelvray/platform/power_off.h"
#include "kelvray/platform/regional_settings.h"
#include "kelvray/platform/session_guard.h"
#include "kelvray/platform/timers.h"
#include "kelvray/platform/window_station.h"
#include "kelvray/settings_values.h"
#include "main_window.h"
#include "settings_file_claim.h"

namespace {

// The show command that Windows gave this process at its start.
int StartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

// A window station without visible display surfaces (session 0, where a task runs whether the user
// is logged on or not) would hold the box unseen, and this copy with it, for ever.
void ShowHandOverReport(const char* text) {
    if (!kelvray::WindowsWindowStation().Visible()) return;
    MessageBoxA(nullptr, text, kelvray::kApplicationTitle,
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
    using namespace kelvray;
    // A second copy on the same settings file would run the same backups into the same archive:
    // it shows the first copy's window instead, or says why it cannot, without reading the file.
    SettingsFileClaim claim(kSettingsFileName);
    if (claim.HandOver(&ShowHandOverReport)) return 0;
    // The regional formats come before anything else.
    RegionalFormats formats = LoadRegionalFormats();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        WindowsMessageFilter messageFilter;
        WindowsSuspendResumeNotices suspendResume;
        Application application(instance, std::move(formats), &LoadRegionalFormats, messageFilter,
                                suspendResume);
        application.SetTitle(kApplicationTitle);

        WindowsPowerOff powerOff;
        WindowsNotificationIconShell shell;
        WindowsArchiverRuns archiver;
        WindowsSessionGuard session;
        const WindowsClock clock;
        const WindowsSettingsSource settings;
        WindowsTimers timers;
        const WindowsDestinationDrives drives;
        WindowsEventLogCalls eventLogCalls;
        WindowsEventLog events(eventLogCalls);
        const WindowsWindowStation station;
        MainWindow main(application,
                        MainServices{powerOff, shell, archiver, session, clock, settings, timers,
                                     drives, messageFilter, events, station});
        claim.Publish(application.Handle());
        application.RunMessageLoop(StartupShowCommand());
        main.Destroy();
    } catch (const std::exception& failure) {
        // Without its windows the program cannot run: it says why instead of running unseen.
        MessageBoxA(nullptr, FailureReportText(failure.what()).c_str(), kApplicationTitle,
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        return 1;
    }
    return 0;
}

// The real main window made in-process with the recording fakes of tests/support standing in for
// everything it asks of Windows, and the answers that its modal boxes wait for.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "control_ids.h"
#include "main_window.h"
#include "main_window_fakes.h"

namespace kelvray::test {

// Answers every failure report of this thread with OK from inside its loop, and keeps its text:
// a check that fails opens a modal report, which an in-process test must close to go on.
class ReportCatcher {
  public:
    ReportCatcher() { timer_ = SetTimer(nullptr, 0, 20, &ReportCatcher::Poll); }
    ~ReportCatcher() {
        KillTimer(nullptr, timer_);
        Texts().clear();
    }
    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }

  private:
    static BOOL CALLBACK Answer(HWND window, LPARAM) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        char caption[32] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (std::string(className) == "#32770" && std::string(caption) == kApplicationTitle &&
            IsWindowVisible(window) && IsWindowEnabled(window)) {
            char text[512] = {};
            GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
            Texts().emplace_back(text);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), &Answer, 0);
    }
    UINT_PTR timer_ = 0;
};

// Answers the next confirmation dialog of this thread with Yes, from inside its modal loop.
inline void CALLBACK AnswerYes(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("#32770", kConfirmCaption);
    if (!dialog || GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId()) return;
    KillTimer(nullptr, timer);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdConfirmYes, BN_CLICKED), 0);
}

// The main window made with the fakes, shown as at start.
class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override { Create(); }
    void Create() {
        FormatsAfterChange() = RegionalFormats{};
        application_ = std::make_unique<Application>(
            GetModuleHandleA(nullptr), RegionalFormats{}, [] { return FormatsAfterChange(); },
            messageFilter_, suspendResume_);
        application_->SetTitle(kApplicationTitle);
        main_ = std::make_unique<MainWindow>(
            *application_, MainServices{powerOff_, shell_, archiver_, session_, clock_, settings_,
                                        timers_, drives_, messageFilter_, events_.Log()});
        session_.owner = Main();
        ShowWindow(Main(), SW_SHOW);
        ShowWindow(application_->Handle(), SW_SHOWNA);
    }

    void TearDown() override {
        main_.reset();
        application_.reset();
        // An exit check that ended the program left the quit message for the loop, which a
        // later test's modal box would take as its own end.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        EXPECT_EQ(powerOff_.requests.size(), static_cast<std::size_t>(expectedPowerOffs_))
            << "power-off requests";
        // Forced power-off, planned (a reason of 0 is logged as an unexpected shutdown), through
        // InitiateShutdownW first; ExitWindowsEx only where that refused.
        std::vector<std::string> expected = {kOpenTokenLine, kLookupLine, kAdjustLine,
                                             kCloseTokenLine, kForcedShutdownLine};
        if (powerOff_.calls.initiateShutdownAnswer != 0) expected.push_back(kExitWindowsLine);
        for (const std::vector<std::string>& request : powerOff_.requests)
            EXPECT_EQ(request, expected);
    }

    HWND Main() const { return main_->Handle(); }
    HWND Control(int id) const { return GetDlgItem(Main(), id); }
    std::string Text(int id) const {
        char text[512] = {};
        GetWindowTextA(Control(id), text, sizeof text);
        return text;
    }
    void SetText(int id, const std::string& text) const {
        SetWindowTextA(Control(id), text.c_str());
    }
    void ClickHide() {
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdHideButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(kIdHideButton)));
    }
    void Tick(unsigned timerId) { SendMessageA(Main(), WM_TIMER, timerId, 0); }
    // The backup check's tick one minute after the backup time (the clock stands at 12:00:00);
    // returns the run it started.
    std::uint32_t ScheduledRun() {
        SetText(kIdBackupTimeField, "11:59");
        Tick(kBackupCheckTimer);
        return archiver_.LastRun();
    }
    // "Backup now" answered with Yes; returns the last run started.
    std::uint32_t ManualRun() {
        const UINT_PTR answer = SetTimer(nullptr, 0, 50, &AnswerYes);
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdBackupNowButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(kIdBackupNowButton)));
        KillTimer(nullptr, answer);  // no answer left for a later test's question
        return archiver_.LastRun();
    }
    // The clock at hh:mm:ss today.
    void SetClock(int hour, int minute, int second) {
        clock_.now.hour = hour;
        clock_.now.minute = minute;
        clock_.now.second = second;
    }
    // Ends the run with exitCode at hh:mm:ss and lets the window take its end.
    void EndAt(std::uint32_t run, std::uint32_t exitCode, int hour, int minute, int second) {
        SetClock(hour, minute, second);
        archiver_.End(run, exitCode);
        Pump();
    }
    // Handles what was posted to this thread, as the message loop would.
    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    RecordingShell shell_;
    RecordingPowerOff powerOff_;
    ScriptedArchiver archiver_;
    RecordingSession session_;
    FixedClock clock_;
    FixedSettings settings_;
    RecordingTimers timers_;
    FixedDrives drives_;
    RecordingMessageFilter messageFilter_;
    RecordingEventLog events_;
    RecordingSuspendResume suspendResume_;
    int expectedPowerOffs_ = 0;
    // What a change of regional settings loads.
    static RegionalFormats& FormatsAfterChange() {
        static RegionalFormats formats;
        return formats;
    }
    std::unique_ptr<Application> application_;
    std::unique_ptr<MainWindow> main_;
};

}  // namespace kelvray::test

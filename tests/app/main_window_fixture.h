// The real main window made in-process with the recording fakes of tests/support standing in for
// everything it asks of Windows, and the answers that its modal boxes wait for.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "application.h"
#include "control_ids.h"
#include "main_window.h"
#include "main_window_fakes.h"
#include "toolkit/control_subclasses.h"

namespace kelvray::test {

// Answers every failure report of this thread with OK from inside its loop, and keeps its text:
// a check that fails opens a modal report, which an in-process test must close to go on. Given
// `whileFirstOpen`, it first keeps the first report open while that runs from inside the
// report's own modal loop, where timer ticks go on being handled as Windows delivers them; a
// report that opens meanwhile is answered at once.
class ReportCatcher {
  public:
    ReportCatcher() : ReportCatcher(nullptr) {}
    explicit ReportCatcher(std::function<void()> whileFirstOpen)
        : whileFirstOpen_(std::move(whileFirstOpen)) {
        Current() = this;
        timer_ = SetTimer(nullptr, 0, 20, &ReportCatcher::Poll);
    }
    ~ReportCatcher() {
        KillTimer(nullptr, timer_);
        Texts().clear();
        Current() = nullptr;
    }
    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    // Whether the first report was kept open and `whileFirstOpen` ran.
    bool HeldOne() const { return held_; }

  private:
    static ReportCatcher*& Current() {
        static ReportCatcher* current = nullptr;
        return current;
    }
    // The first open report of this thread other than the one held open.
    static BOOL CALLBACK Find(HWND window, LPARAM found) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        char caption[32] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (std::string(className) == "#32770" && std::string(caption) == kApplicationTitle &&
            IsWindowVisible(window) && IsWindowEnabled(window) && window != Current()->holding_) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        ReportCatcher* self = Current();
        if (!self) return;
        HWND report = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&report));
        if (!report) return;
        char text[512] = {};
        GetDlgItemTextA(report, 0xFFFF, text, sizeof text);
        Texts().emplace_back(text);
        if (self->whileFirstOpen_ && !self->held_) {
            self->held_ = true;
            self->holding_ = report;
            self->whileFirstOpen_();
            self->holding_ = nullptr;
        }
        PostMessageA(report, WM_COMMAND, IDOK, 0);
    }
    std::function<void()> whileFirstOpen_;
    bool held_ = false;
    HWND holding_ = nullptr;
    UINT_PTR timer_ = 0;
};

// The modal boxes of this thread that nobody answers: a failure report or question that a fault
// opens where the test makes no answerer (ReportCatcher, AnswerYes) would wait for a click that
// never comes, and hold the whole suite until its timeout. A box still open after a grace far
// beyond the answerers' few milliseconds is answered Cancel, else No, else OK (the first of them
// that it takes: a report's OK, the confirmation's No), and the test fails with its caption and
// text.
class UnansweredBoxGuard {
  public:
    UnansweredBoxGuard() { timer_ = SetTimer(nullptr, 0, 100, &UnansweredBoxGuard::Poll); }
    ~UnansweredBoxGuard() {
        KillTimer(nullptr, timer_);
        Open().clear();
    }
    UnansweredBoxGuard(const UnansweredBoxGuard&) = delete;
    UnansweredBoxGuard& operator=(const UnansweredBoxGuard&) = delete;

    static constexpr ULONGLONG kGraceMs = 3000;

  private:
    struct OpenBox {
        HWND window;
        ULONGLONG since;
    };
    // The boxes open at the last look, each with the time it was first seen.
    static std::vector<OpenBox>& Open() {
        static std::vector<OpenBox> open;
        return open;
    }
    // The texts of the box's static controls: a report's message, the confirmation's question.
    static BOOL CALLBACK CollectText(HWND control, LPARAM texts) {
        char className[16] = {};
        GetClassNameA(control, className, sizeof className);
        char text[512] = {};
        if (lstrcmpiA(className, "Static") == 0 && GetWindowTextA(control, text, sizeof text) > 0)
            reinterpret_cast<std::string*>(texts)->append(" \"").append(text).append("\"");
        return TRUE;
    }
    static BOOL CALLBACK Look(HWND window, LPARAM seen) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::string(className) != "#32770" || !IsWindowVisible(window) ||
            !IsWindowEnabled(window))
            return TRUE;
        reinterpret_cast<std::vector<OpenBox>*>(seen)->push_back({window, GetTickCount64()});
        return TRUE;
    }
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        std::vector<OpenBox> now;
        EnumThreadWindows(GetCurrentThreadId(), &Look, reinterpret_cast<LPARAM>(&now));
        for (OpenBox& box : now) {
            for (const OpenBox& before : Open()) {
                if (before.window == box.window) box.since = before.since;
            }
            if (GetTickCount64() - box.since < kGraceMs) continue;
            char caption[64] = {};
            GetWindowTextA(box.window, caption, sizeof caption);
            std::string texts;
            EnumChildWindows(box.window, &CollectText, reinterpret_cast<LPARAM>(&texts));
            ADD_FAILURE() << "a modal box that the test does not answer was open for "
                          << kGraceMs / 1000 << " s and is answered Cancel: \"" << caption << "\""
                          << texts;
            // A box takes the first answer it has a button for and goes; the rest go with it.
            for (const int answer : {IDCANCEL, IDNO, IDOK})
                PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            box.since = GetTickCount64();  // given the grace again to take the answer
        }
        Open() = std::move(now);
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
                                        timers_, drives_, messageFilter_, events_.Log(), station_});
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
    // The double-click on the shutdown time, its question answered with Yes.
    void DoubleClickAnsweredYes() {
        const UINT_PTR answer = SetTimer(nullptr, 0, 50, &AnswerYes);
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdShutdownTimeField, kNotifyDoubleClicked),
                     reinterpret_cast<LPARAM>(Control(kIdShutdownTimeField)));
        KillTimer(nullptr, answer);
    }
    // The records of `kinds` that reached the log's calls, in their order, each as "type id text"
    // with the type and id as Windows gets them; the day's records of other kinds left out.
    std::vector<std::string> RecordsOf(std::initializer_list<EventKind> kinds) const {
        std::vector<std::string> lines;
        for (const RecordingEventLogCalls::Record& record : events_.calls.records) {
            for (const EventKind kind : kinds) {
                if (record.id == EventOf(kind).id)
                    lines.push_back(std::to_string(record.type) + " " + std::to_string(record.id) +
                                    " " + record.text);
            }
        }
        return lines;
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
    FixedWindowStation station_;
    int expectedPowerOffs_ = 0;
    // Made before the window, whose creation may report too, and gone after it.
    UnansweredBoxGuard unansweredBoxes_;
    // What a change of regional settings loads.
    static RegionalFormats& FormatsAfterChange() {
        static RegionalFormats formats;
        return formats;
    }
    std::unique_ptr<Application> application_;
    std::unique_ptr<MainWindow> main_;
};

}  // namespace kelvray::test

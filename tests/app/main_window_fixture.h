// The real main window made in-process with recording fakes of everything it asks of Windows:
// the shell, the power-off calls, the archiver runs, the session guard, and a clock that stands
// where the test sets it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "control_ids.h"
#include "fmMain.h"

namespace kelvray::test {

class RecordingShell : public NotificationIconShell {
  public:
    struct Call {
        DWORD message;
        NOTIFYICONDATAA data;
    };
    bool Request(DWORD message, NOTIFYICONDATAA* data) override {
        calls.push_back({message, *data});
        switch (message) {
            case NIM_ADD:
                return addSucceeds;
            case NIM_MODIFY:
                return modifySucceeds;
            default:
                return true;
        }
    }
    std::vector<DWORD> Messages() const {
        std::vector<DWORD> messages;
        for (const Call& call : calls) messages.push_back(call.message);
        return messages;
    }
    std::vector<Call> calls;
    bool addSucceeds = true;
    bool modifySucceeds = true;
};

// Nothing here may power anything off: every request is refused and recorded.
class RefusingPowerOff : public PowerOff {
  public:
    bool PowerOffComputer(std::uint32_t flags, std::uint32_t reason) override {
        requests.push_back({flags, reason});
        return false;
    }
    struct Request {
        std::uint32_t flags;
        std::uint32_t reason;
    };
    std::vector<Request> requests;
};

// Archiver runs that start and end when the test says; the end is posted as the real launcher
// posts it.
class ScriptedArchiver : public ArchiverRuns {
  public:
    void Attach(HWND notifyWindow, UINT endMessage) override {
        window_ = notifyWindow;
        endMessage_ = endMessage;
    }
    std::uint32_t Launch(const ArchiverCommand& command) override {
        commandLines.push_back(command.CommandLine());
        if (launchError != 0) return 0;
        const std::uint32_t run = nextRun_++;
        exitCodes_[run] = std::nullopt;
        return run;
    }
    std::uint32_t LastLaunchError() const override { return launchError; }
    bool AnyRunning() const override {
        for (const auto& [run, code] : exitCodes_)
            if (!code) return true;
        return false;
    }
    std::optional<std::uint32_t> TakeFinishedRun(std::uint32_t run) override {
        const auto found = exitCodes_.find(run);
        if (found == exitCodes_.end() || !found->second) return std::nullopt;
        const std::uint32_t code = *found->second;
        exitCodes_.erase(found);
        return code;
    }
    // Ends the run and posts its end to the window.
    void End(std::uint32_t run, std::uint32_t exitCode) {
        exitCodes_[run] = exitCode;
        PostMessageA(window_, endMessage_, run, 0);
    }
    std::uint32_t LastRun() const { return nextRun_ - 1; }

    std::vector<std::string> commandLines;
    std::uint32_t launchError = 0;

  private:
    HWND window_ = nullptr;
    UINT endMessage_ = 0;
    std::uint32_t nextRun_ = 1;
    std::map<std::uint32_t, std::optional<std::uint32_t>> exitCodes_;
};

// The execution-state and block-reason calls, as one text each, in order.
class RecordingSession : public SessionGuard {
  public:
    void SetExecutionState(std::uint32_t flags) override {
        char text[32];
        wsprintfA(text, "state %08lX", static_cast<unsigned long>(flags));
        calls.emplace_back(text);
    }
    void CreateBlockReason(HWND window, const wchar_t* reason) override {
        char text[64];
        WideCharToMultiByte(CP_ACP, 0, reason, -1, text, sizeof text, nullptr, nullptr);
        calls.push_back(std::string(window == owner ? "block " : "block (other window) ") + text);
    }
    void DestroyBlockReason(HWND window) override {
        calls.emplace_back(window == owner ? "unblock" : "unblock (other window)");
    }
    std::vector<std::string> calls;
    HWND owner = nullptr;  // the window that must hold the reason
};

// The timers as the window sets and kills them, one text each ("set 3 60000", "kill 3").
class RecordingTimers : public Timers {
  public:
    void Set(HWND, UINT_PTR id, UINT interval) override {
        calls.push_back("set " + std::to_string(id) + " " + std::to_string(interval));
    }
    void Kill(HWND, UINT_PTR id) override { calls.push_back("kill " + std::to_string(id)); }
    std::vector<std::string> calls;
};

class FixedClock : public Clock {
  public:
    LocalDateTime Now() const override { return now; }
    LocalDateTime now{2026, 12, 15, 12, 0, 0, 0};
};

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

// Settings as the file would give them.
class FixedSettings : public SettingsSource {
  public:
    LoadedSettings Load(const LocalDateTime& today) const override {
        LoadedSettings loaded;
        loaded.values = values;
        loaded.dateStamp = DateStamp(today.year, today.month, today.day);
        return loaded;
    }
    SettingsValues values{"C:\\backup\\", "C:\\work", "MANUAL", "NO SHUTDOWN", "23:00", ""};
};

// The main window made with the fakes, shown as at start.
class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override { Create(); }
    void Create() {
        FormatsAfterChange() = RegionalFormats{};
        application_ = std::make_unique<Application>(GetModuleHandleA(nullptr), RegionalFormats{},
                                                     [] { return FormatsAfterChange(); });
        application_->SetTitle(kApplicationTitle);
        main_ = std::make_unique<TMain>(
            *application_,
            MainServices{powerOff_, shell_, archiver_, session_, clock_, settings_, timers_});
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
        // Forced power-off, planned: a reason of 0 is logged as an unexpected shutdown.
        for (const RefusingPowerOff::Request& request : powerOff_.requests) {
            EXPECT_EQ(request.flags, 12u);
            EXPECT_EQ(request.reason, 0x80000000u);
        }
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
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdSpeedButton1, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(kIdSpeedButton1)));
    }
    void Tick(unsigned timerId) { SendMessageA(Main(), WM_TIMER, timerId, 0); }
    // The backup check's tick one minute after the backup time (the clock stands at 12:00:00);
    // returns the run it started.
    std::uint32_t ScheduledRun() {
        SetText(kIdEdit1, "11:59");
        Tick(kTimer3);
        return archiver_.LastRun();
    }
    // "Backup now" answered with Yes; returns the last run started.
    std::uint32_t ManualRun() {
        const UINT_PTR answer = SetTimer(nullptr, 0, 50, &AnswerYes);
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdSpeedButton2, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(kIdSpeedButton2)));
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
    RefusingPowerOff powerOff_;
    ScriptedArchiver archiver_;
    RecordingSession session_;
    FixedClock clock_;
    FixedSettings settings_;
    RecordingTimers timers_;
    int expectedPowerOffs_ = 0;
    // What a change of regional settings loads.
    static RegionalFormats& FormatsAfterChange() {
        static RegionalFormats formats;
        return formats;
    }
    std::unique_ptr<Application> application_;
    std::unique_ptr<TMain> main_;
};

}  // namespace kelvray::test

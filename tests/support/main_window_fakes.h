// Recording fakes of what the main window asks of the world: the notification icon's shell, the
// power-off, the archiver runs, the session guard, the timers, the destination's drive, the event
// log (over the recording calls of recording_event_log_calls.h), the message filter, the suspend
// and resume registration, a clock that stands where the test sets it, and settings as the file
// would give them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive_verdicts.h"
#include "kelvray/backup_command.h"
#include "kelvray/drive_questions.h"
#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/clock.h"
#include "kelvray/platform/event_log.h"
#include "kelvray/platform/message_filter.h"
#include "kelvray/platform/notification_icon_shell.h"
#include "kelvray/platform/power_off.h"
#include "kelvray/platform/session_guard.h"
#include "kelvray/platform/settings_loader.h"
#include "kelvray/platform/suspend_resume_notices.h"
#include "kelvray/platform/timers.h"
#include "kelvray/platform/window_station.h"
#include "recording_event_log_calls.h"
#include "recording_power_off_calls.h"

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

// The power-off routine itself, over recording calls in place of Windows: nothing here can power
// anything off. Each request keeps the lines of the Windows calls it made.
class RecordingPowerOff : public PowerOff {
  public:
    // As under Wine unless a test says otherwise: the forced request not implemented, the
    // fallback accepted (Wine ends the session), so that nothing is reported.
    RecordingPowerOff() { calls.initiateShutdownAnswer = kCallNotImplemented; }
    // With the flags and the reason that WindowsPowerOff gives.
    DWORD PowerOffComputer() override {
        if (onRequest) onRequest();
        calls.calls.clear();
        const std::uint32_t refusal =
            kelvray::PowerOffComputer(kExitWindowsFlags, kPowerOffReason, calls);
        requests.push_back(calls.calls);
        return refusal;
    }
    RecordingPowerOffCalls calls;
    std::vector<std::vector<std::string>> requests;
    std::function<void()> onRequest;  // run as each request comes, to see what stood before it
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
        commandLines.push_back(CommandLine(command));
        if (!launchThrows.empty()) throw std::runtime_error(launchThrows);
        if (launchError != 0) return 0;
        const std::uint32_t run = nextRun_++;
        exitCodes_[run] = std::nullopt;
        commands_[run] = command;
        return run;
    }
    std::uint32_t LastLaunchError() const override { return launchError; }
    bool AnyRunning() const override {
        for (const auto& [run, code] : exitCodes_)
            if (!code) return true;
        return false;
    }
    // With `drives` set, the run's end brings its archive read back from them, as the platform
    // reads it after the run; without, the exit code alone.
    std::optional<RunEnd> TakeEndedRun(std::uint32_t run) override {
        const auto found = exitCodes_.find(run);
        if (found == exitCodes_.end() || !found->second) return std::nullopt;
        RunEnd end{*found->second, std::nullopt};
        exitCodes_.erase(found);
        if (drives) end.readBack = ReadBackOfRun(commands_.at(run), end.exitCode, *drives);
        return end;
    }
    // Ends the run and posts its end to the window, unless its end is to go unannounced (as
    // where Windows could not set up the wait for the process).
    void End(std::uint32_t run, std::uint32_t exitCode, bool announced = true) {
        exitCodes_[run] = exitCode;
        if (announced) PostMessageA(window_, endMessage_, run, 0);
    }
    std::uint32_t LastRun() const { return nextRun_ - 1; }

    std::vector<std::string> commandLines;
    std::uint32_t launchError = 0;
    std::string launchThrows;  // a launch that fails by an exception with this text
    const DestinationDrives* drives = nullptr;

  private:
    std::map<std::uint32_t, ArchiverCommand> commands_;  // by run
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

// Drives that are there unless the test names them missing, letters mapped where the test names
// them, free space where the test gives it, a process elevated or not, and the folders and files
// that the test puts there; each question is kept ("root Q", "mapped Q", "free D:\", "elevated",
// "file D:\b\x.zip", "folder D:\b\", "list D:\b\ day").
class FixedDrives : public DestinationDrives {
  public:
    bool RootMissing(char drive) const override {
        questions.push_back(std::string("root ") + drive);
        return missingDrives.find(drive) != std::string::npos;
    }
    bool MappedByUser(char drive) const override {
        questions.push_back(std::string("mapped ") + drive);
        return mappedDrives.find(drive) != std::string::npos;
    }
    std::optional<std::uint64_t> FreeBytes(const std::string& folder) const override {
        questions.push_back("free " + folder);
        const auto answer = freeBytes.find(folder);
        if (answer == freeBytes.end()) return std::nullopt;
        return answer->second;
    }
    bool Elevated() const override {
        questions.emplace_back("elevated");
        return elevated;
    }
    std::optional<FileFacts> FileAt(const std::string& path) const override {
        questions.push_back("file " + path);
        const auto file = files.find(path);
        if (file == files.end()) return std::nullopt;
        return file->second;
    }
    bool FolderThere(const std::string& path) const override {
        questions.push_back("folder " + path);
        return folders.count(path) != 0;
    }
    // The files put into `folder` whose names begin with the prefix, exactly as given.
    std::vector<FoundFile> FilesIn(const std::string& folder,
                                   const std::string& namePrefix) const override {
        questions.push_back("list " + folder + " " + namePrefix);
        std::vector<FoundFile> found;
        for (const auto& [path, facts] : files) {
            if (path.rfind(folder + namePrefix, 0) == 0 &&
                path.find('\\', folder.size()) == std::string::npos)
                found.push_back({path.substr(folder.size()), facts.bytes});
        }
        return found;
    }
    // The verdict that the test gives the path; otherwise a file there reads back whole with
    // one file, and no file is missing.
    ArchiveVerdict ReadBack(const std::string& path) const override {
        questions.push_back("read back " + path);
        return StandInReadBack(verdicts, files, path);
    }
    std::map<std::string, ArchiveVerdict> verdicts;  // by path
    std::string missingDrives;  // the letters of the drives whose root is not there
    std::string mappedDrives;   // the letters of the user's mapped network drives
    std::map<std::string, std::uint64_t> freeBytes;  // by folder; one not here does not answer
    bool elevated = false;
    std::set<std::string> folders;           // the folders there, by their paths
    std::map<std::string, FileFacts> files;  // the files there, by their paths
    mutable std::vector<std::string> questions;
};

// The program's own event log over recording calls: what the main window records reaches the
// calls exactly as it would reach Windows. The log registers its source when it is first asked
// for, so that a test can have the registration refused before.
class RecordingEventLog {
  public:
    EventLog& Log() {
        if (!log_) log_.emplace(calls);
        return *log_;
    }
    RecordingEventLogCalls calls;

  private:
    std::optional<WindowsEventLog> log_;
};

// The message filter's changes, each with its arguments as Windows would get them.
class RecordingMessageFilter : public MessageFilter {
  public:
    struct Call {
        HWND window;
        UINT message;
        DWORD action;
    };
    void Change(HWND window, UINT message, DWORD action) override {
        calls.push_back({window, message, action});
    }
    std::vector<Call> calls;
};

// The registrations for suspend and resume notices, each with its arguments as Windows would get
// them; a registration answers with a handle of its own unless the test says it fails.
class RecordingSuspendResume : public SuspendResumeNotices {
  public:
    struct Call {
        bool registers;  // a registration; else a registration given back
        HANDLE handle;   // the recipient registered, or the registration given back
        DWORD flags;
    };
    HPOWERNOTIFY Register(HANDLE recipient, DWORD flags) override {
        calls.push_back({true, recipient, flags});
        return registerFails ? nullptr : Registration();
    }
    void Unregister(HPOWERNOTIFY registration) override {
        calls.push_back({false, registration, 0});
    }
    static HPOWERNOTIFY Registration() { return reinterpret_cast<HPOWERNOTIFY>(0x5eed); }
    std::vector<Call> calls;
    bool registerFails = false;
};

class FixedClock : public Clock {
  public:
    // The next of `readings`, one a call, while there are any; then `now`.
    LocalDateTime Now() const override {
        if (readings.empty()) return now;
        const LocalDateTime reading = readings.front();
        readings.erase(readings.begin());
        return reading;
    }
    // The in-process tests' usual moment (docs/development.md, "The suites").
    LocalDateTime now{2026, 12, 15, 12, 0, 0, 0};
    mutable std::vector<LocalDateTime> readings;
};

// Settings as the file would give them, or the file's failure where the test gives one.
class FixedSettings : public SettingsSource {
  public:
    LoadedSettings Load() const override {
        if (loadError != 0) throw InOutError(loadError);
        LoadedSettings loaded;
        loaded.values = values;
        return loaded;
    }
    std::string Path() const override { return path; }
    // The in-process tests' usual settings (docs/development.md, "The suites").
    SettingsValues values{"C:\\backup\\", "C:\\work", "MANUAL", "NO SHUTDOWN", "23:00", ""};
    std::string path = "C:\\work\\dbackcfg.txt";
    int loadError = 0;  // the system error code of a file that cannot be read
};

// The window station as a test sets it: visible, unless the copy is to run where nobody sees it.
class FixedWindowStation : public WindowStation {
  public:
    bool Visible() const override { return visible; }
    bool visible = true;
};

}  // namespace kelvray::test

// Archiver runs: started with CreateProcessA in a console of their own, watched by a wait on
// the process handle whose callback only posts a message back to the GUI thread.
#include "kelvray/platform/archiver_runs.h"

#include "kelvray/command_words.h"
#include "kelvray/platform/archiver_search.h"
#include "kelvray/platform/bounded_work.h"
#include "kelvray/platform/destination_drive.h"
#include "kelvray/platform/win32_handles.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace kelvray {

struct WindowsArchiverRuns::Run {
    WindowsArchiverRuns* owner = nullptr;
    std::uint32_t id = 0;
    ArchiverCommand command;
    // Set on the thread that waited, before `inquired`; read on the window's once it is.
    RunEnd end;
    std::atomic<bool> inquired{false};
    HandleHolder process;
    WaitHolder wait;  // declared after the process handle, so that it goes first
};

WindowsArchiverRuns::WindowsArchiverRuns() : WindowsArchiverRuns(&InquireAfterRun) {}

WindowsArchiverRuns::WindowsArchiverRuns(Inquiry inquiry) : inquiry_(std::move(inquiry)) {}

namespace {

std::uint32_t ExitCodeOf(HANDLE process) {
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process, &exitCode)) exitCode = static_cast<DWORD>(-1);
    return exitCode;
}

// The inquiry's answer, or, where it failed, an archive that could not be read back with what
// escaped: never a run's end taken as finished without its archive read.
ReadBack Inquire(const WindowsArchiverRuns::Inquiry& inquiry, const ArchiverCommand& command,
                 std::uint32_t exitCode) {
    try {
        return inquiry(command, exitCode);
    } catch (const std::exception& failure) {
        ReadBack readBack;
        readBack.archive = ArchiveWrittenBy(CommandLine(command)).value_or(std::string());
        readBack.verdict.state = ArchiveState::Unreadable;
        readBack.verdict.systemMessage = failure.what();
        return readBack;
    }
}

}  // namespace

ReadBack InquireAfterRun(const ArchiverCommand& command, std::uint32_t exitCode) {
    auto found = std::make_shared<ReadBack>();
    if (RunWithin(2 * kArchiveReadBackBound, [found, command, exitCode] {
            const WindowsDriveCalls calls;
            const WindowsDestinationDrives drives(calls);
            *found = ReadBackOfRun(command, exitCode, drives);
        }))
        return std::move(*found);
    const std::string commandLine = CommandLine(command);
    ReadBack silent;
    silent.archive = ArchiveWrittenBy(commandLine).value_or(std::string());
    silent.destination = ArchiveNamedBy(commandLine).value_or(std::string());
    silent.source = SourceNamedBy(commandLine);
    silent.verdict.state = ArchiveState::NoAnswer;
    return silent;
}

void WindowsArchiverRuns::Attach(HWND notifyWindow, UINT endMessage) {
    notifyWindow_ = notifyWindow;
    endMessage_ = endMessage;
}

WindowsArchiverRuns::~WindowsArchiverRuns() {
    for (auto& run : runs_) Release(*run);
}

std::uint32_t WindowsArchiverRuns::Launch(const ArchiverCommand& command) {
    WindowsArchiverSearch system;
    const std::optional<std::string> program = ArchiverProgramToRun(system, command.program);
    const std::string commandLine = CommandLine(command);
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = kArchiverShowState;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program ? program->c_str() : nullptr, buffer.data(), nullptr, nullptr,
                        FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &info)) {
        lastLaunchError_ = GetLastError();
        return 0;
    }
    lastLaunchError_ = 0;
    const HandleHolder thread(info.hThread);
    auto run = std::make_unique<Run>();
    run->owner = this;
    run->id = nextRunId_++;
    run->command = command;
    run->process.reset(info.hProcess);
    if (nextRunId_ == 0) nextRunId_ = 1;
    // Without a wait (the system is out of resources) the run is still tracked, so that
    // AnyRunning sees it; only its end goes unannounced.
    HANDLE wait = nullptr;
    if (RegisterWaitForSingleObject(&wait, run->process.get(), &WindowsArchiverRuns::OnProcessEnded,
                                    run.get(), INFINITE,
                                    WT_EXECUTEONLYONCE | WT_EXECUTELONGFUNCTION)) {
        run->wait.reset(wait);
    }
    runs_.push_back(std::move(run));
    return runs_.back()->id;
}

void CALLBACK WindowsArchiverRuns::OnProcessEnded(void* context, BOOLEAN /*timedOut*/) {
    // Runs on a thread-pool thread, registered as a long one: it reads the archive back (which
    // may wait for a share, within its bound) and touches nothing of the window's but the end it
    // fills in before it says so, and the two values it posts.
    auto* run = static_cast<Run*>(context);
    run->end.exitCode = ExitCodeOf(run->process.get());
    run->end.readBack = Inquire(run->owner->inquiry_, run->command, run->end.exitCode);
    run->inquired.store(true, std::memory_order_release);
    PostMessageA(run->owner->notifyWindow_, run->owner->endMessage_, run->id, 0);
}

bool WindowsArchiverRuns::AnyRunning() const {
    return std::any_of(runs_.begin(), runs_.end(), [](const std::unique_ptr<Run>& run) {
        if (WaitForSingleObject(run->process.get(), 0) == WAIT_TIMEOUT) return true;
        return run->wait && !run->inquired.load(std::memory_order_acquire);
    });
}

std::optional<RunEnd> WindowsArchiverRuns::TakeEndedRun(std::uint32_t runId) {
    auto found = std::find_if(runs_.begin(), runs_.end(), [runId](const std::unique_ptr<Run>& run) {
        return run->id == runId;
    });
    if (found == runs_.end()) return std::nullopt;
    Run& run = **found;
    if (WaitForSingleObject(run.process.get(), 0) == WAIT_TIMEOUT) return std::nullopt;
    RunEnd end;
    if (run.wait) {
        if (!run.inquired.load(std::memory_order_acquire)) return std::nullopt;
        end = std::move(run.end);
    } else {
        end.exitCode = ExitCodeOf(run.process.get());
        end.readBack = Inquire(inquiry_, run.command, end.exitCode);
    }
    Release(run);
    runs_.erase(found);
    return end;
}

void WindowsArchiverRuns::Release(Run& run) {
    // The wait's close waits for a callback under way, so that none runs after its run is gone;
    // then the process handle that it watched goes.
    run.wait.reset();
    run.process.reset();
}

}  // namespace kelvray

// Archiver runs: started with CreateProcessA in a console of their own, watched by a wait on
// the process handle whose callback only posts a message back to the GUI thread.
#include "kelvray/platform/archiver_runs.h"

#include "kelvray/platform/archiver_search.h"
#include "kelvray/platform/win32_handles.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvray {

struct WindowsArchiverRuns::Run {
    WindowsArchiverRuns* owner = nullptr;
    std::uint32_t id = 0;
    HandleHolder process;
    WaitHolder wait;  // declared after the process handle, so that it goes first
};

WindowsArchiverRuns::WindowsArchiverRuns() = default;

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
    run->process.reset(info.hProcess);
    if (nextRunId_ == 0) nextRunId_ = 1;
    // Without a wait (the system is out of resources) the run is still tracked, so that
    // AnyRunning sees it; only its end goes unannounced.
    HANDLE wait = nullptr;
    if (RegisterWaitForSingleObject(&wait, run->process.get(), &WindowsArchiverRuns::OnProcessEnded,
                                    run.get(), INFINITE, WT_EXECUTEONLYONCE)) {
        run->wait.reset(wait);
    }
    runs_.push_back(std::move(run));
    return runs_.back()->id;
}

void CALLBACK WindowsArchiverRuns::OnProcessEnded(void* context, BOOLEAN /*timedOut*/) {
    // Runs on a thread-pool thread: it touches nothing but the two values it posts.
    auto* run = static_cast<Run*>(context);
    PostMessageA(run->owner->notifyWindow_, run->owner->endMessage_, run->id, 0);
}

bool WindowsArchiverRuns::AnyRunning() const {
    return std::any_of(runs_.begin(), runs_.end(), [](const std::unique_ptr<Run>& run) {
        return WaitForSingleObject(run->process.get(), 0) == WAIT_TIMEOUT;
    });
}

std::optional<std::uint32_t> WindowsArchiverRuns::TakeEndedRun(std::uint32_t runId) {
    auto found = std::find_if(runs_.begin(), runs_.end(), [runId](const std::unique_ptr<Run>& run) {
        return run->id == runId;
    });
    if (found == runs_.end()) return std::nullopt;
    Run& run = **found;
    if (WaitForSingleObject(run.process.get(), 0) == WAIT_TIMEOUT) return std::nullopt;
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(run.process.get(), &exitCode)) exitCode = static_cast<DWORD>(-1);
    Release(run);
    runs_.erase(found);
    return exitCode;
}

void WindowsArchiverRuns::Release(Run& run) {
    // The wait's close waits for a callback under way, so that none runs after its run is gone;
    // then the process handle that it watched goes.
    run.wait.reset();
    run.process.reset();
}

}  // namespace kelvray

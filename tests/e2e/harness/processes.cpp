// Waiting, the programs under test, and processes started and watched from outside.
#include "processes.h"
#include "kelvray/backup_command.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kelvray::e2e {
namespace {

constexpr Milliseconds kPollInterval{20};

std::string RequiredPath(const char* variable) {
    const std::string value = Environment(variable);
    if (value.empty())
        throw std::runtime_error(std::string(variable) + " is not set: run the tests with ctest");
    return WindowsPath(value);
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void WaitOrThrow(const std::function<bool()>& condition, Milliseconds timeout,
                 const std::string& what) {
    if (!WaitFor(condition, timeout))
        throw std::runtime_error("timed out after " + std::to_string(timeout.count()) +
                                 " ms waiting for " + what);
}

std::string LastErrorText(const std::string& what) {
    return what + " failed with error " + std::to_string(GetLastError());
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WindowsPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::string KelvrayExe() {
    return RequiredPath("KELVRAY_EXE");
}
std::string FakeArchiverExe() {
    return RequiredPath("KELVRAY_FAKE_ARCHIVER");
}
std::string RealArchiverExe() {
    return RequiredPath("KELVRAY_7ZIP");
}

DWORD RunToEnd(std::string commandLine, const std::string& folder) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul =
        CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.c_str(), &startup, &started);
    CloseHandle(nul);
    if (!ok) throw std::runtime_error("could not start " + commandLine);
    CloseHandle(started.hThread);
    const DWORD waited = WaitForSingleObject(started.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(started.hProcess, 255);
    CloseHandle(started.hProcess);
    if (waited != WAIT_OBJECT_0) throw std::runtime_error(commandLine + " did not end in 60 s");
    return code;
}

std::vector<DWORD> ChildProcesses(DWORD parentId, const std::string& exeName) {
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error(LastErrorText("process snapshot"));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parentId &&
            _stricmp(entry.szExeFile, exeName.c_str()) == 0)
            children.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return children;
}

std::size_t RunningArchivers(DWORD processId) {
    return ChildProcesses(processId, kArchiverProgram).size();
}

bool PowerOffRequested(DWORD processId) {
    return !ChildProcesses(processId, "wineboot.exe").empty();
}

}  // namespace kelvray::e2e

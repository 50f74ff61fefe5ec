// Copied as 7z.exe by the launch tests: records how it was started, its command line and the show
// state of its window, in launch-record.txt in its current folder, and exits with code 7.
#include <windows.h>

#include <string>

int main() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const std::string record =
        std::string(GetCommandLineA()) + "\n" +
        std::to_string((startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1) + "\n";
    HANDLE file = CreateFileA("launch-record.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return 7;
}

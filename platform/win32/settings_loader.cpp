// Loading the settings file through the Windows file calls: open, read its lines, turn UTF-8
// or UTF-16 text into the system's code page, close.
#include "kelvray/platform/settings_loader.h"

#include "kelvray/platform/code_page.h"
#include "kelvray/platform/win32_handles.h"

#include <windows.h>

#include <algorithm>

namespace kelvray {

namespace {

[[noreturn]] void ThrowLastError() {
    throw InOutError(static_cast<int>(GetLastError()));
}

class FileByteSource : public ByteSource {
  public:
    explicit FileByteSource(HANDLE handle) : handle_(handle) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
        DWORD got = 0;
        if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) ThrowLastError();
        return got;
    }

  private:
    HANDLE handle_;
};

}  // namespace

LoadedSettings LoadSettingsFile(const char* fileName) {
    // Others may read the file meanwhile but not write it, so a file that another program holds
    // open for writing is refused (a sharing violation) rather than read half-written.
    // A failure on the way out closes the file through its holder.
    HandleHolder file(CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ThrowLastError();

    LoadedSettings loaded;
    FileByteSource source(file.get());
    // A file saved as UTF-8 or UTF-16 is turned into the code page that every "A" call of the
    // program speaks; a file already in that code page is taken as it stands.
    loaded.values = DecodeSettings(ReadSettings(source), &Utf8ToAnsiCodePage);
    // The close of a successful load: its failure is the caller's to report, so it is carried
    // as a system error code (0 for none) rather than swallowed by the holder.
    loaded.closeError = CloseHandle(file.release()) ? 0 : static_cast<int>(GetLastError());
    return loaded;
}

std::string SettingsFilePath(const char* fileName) {
    // The "A" calls take paths of at most MAX_PATH characters; the file is opened by one.
    char path[MAX_PATH];
    const DWORD length = GetFullPathNameA(fileName, MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH) return fileName;
    return {path, length};
}

}  // namespace kelvray

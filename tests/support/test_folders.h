// Folders of the tests: a tree removed with all it holds, and a fresh folder made the current
// directory for a while.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace kelvray::test {

// Removes the folder with its files and folders, read-only ones too; what a running program still
// holds stays.
inline void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string full = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

// A fresh empty folder under the temporary folder, made the current directory for as long as the
// object lives, as the program finds its settings file and 7z.exe there. At the end the previous
// current directory comes back and the folder goes with what a test left in it.

class TemporaryCurrentFolder {
  public:
    // Throws std::runtime_error when the folder cannot be made or entered.
    explicit TemporaryCurrentFolder(const std::string& namePrefix) {
        char temp[MAX_PATH];
        char current[MAX_PATH];
        if (GetTempPathA(MAX_PATH, temp) == 0 || GetCurrentDirectoryA(MAX_PATH, current) == 0)
            throw std::runtime_error("no temporary or current folder: " + Error());
        path_ = std::string(temp) + namePrefix + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount());
        previous_ = current;
        if (!CreateDirectoryA(path_.c_str(), nullptr))
            throw std::runtime_error("creating " + path_ + ": " + Error());
        if (!SetCurrentDirectoryA(path_.c_str())) {
            RemoveDirectoryA(path_.c_str());
            throw std::runtime_error("entering " + path_ + ": " + Error());
        }
    }
    ~TemporaryCurrentFolder() {
        SetCurrentDirectoryA(previous_.c_str());
        RemoveTree(path_);
    }
    TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
    TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

    const std::string& Path() const { return path_; }

  private:
    static std::string Error() { return "error " + std::to_string(GetLastError()); }
    std::string path_;
    std::string previous_;
};

}  // namespace kelvray::test

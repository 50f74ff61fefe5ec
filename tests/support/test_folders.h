// Folders of the tests: a tree removed with all it holds, what an earlier run that was stopped
// halfway left in the temporary folder, and a fresh folder made the current directory for a while.
#pragma once

#include <windows.h>

#include <set>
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

// Removes the tree, again and again while a program that is ending still holds a file in it or has
// it as its current folder (as the console host of a console program that has just ended does, for
// a moment); returns whether it has gone within `timeoutMs`.
inline bool RemoveTreeWithin(const std::string& path, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        RemoveTree(path);
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(20);
    }
}

// The temporary folder, with its closing backslash. Throws std::runtime_error when there is none.
inline std::string TemporaryFolder() {
    char temp[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH)
        throw std::runtime_error("no temporary folder: error " + std::to_string(GetLastError()));
    return temp;
}

// Removes every folder in the temporary folder whose name begins with `namePrefix`: the folders
// that an earlier run of the tests, stopped halfway, could not remove. Done once in a process for
// each prefix, before its first folder of that name is made, so that it never reaches a folder of
// its own.
inline void RemoveLeftoverFolders(const std::string& namePrefix) {
    static std::set<std::string> cleared;
    if (!cleared.insert(namePrefix).second) return;
    const std::string temp = TemporaryFolder();
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((temp + namePrefix + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTreeWithin(temp + entry.cFileName, 2000);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

// A fresh empty folder under the temporary folder, made the current directory for as long as the
// object lives, as the program finds its settings file and 7z.exe there. At the end the previous
// current directory comes back and the folder goes with what a test left in it. The first one of
// a name in a process removes the folders of that name that an interrupted run left.
class TemporaryCurrentFolder {
  public:
    // Throws std::runtime_error when the folder cannot be made or entered.
    explicit TemporaryCurrentFolder(const std::string& namePrefix) {
        RemoveLeftoverFolders(namePrefix);
        char current[MAX_PATH];
        if (GetCurrentDirectoryA(MAX_PATH, current) == 0)
            throw std::runtime_error("no current folder: " + Error());
        path_ = TemporaryFolder() + namePrefix + std::to_string(GetCurrentProcessId()) + "-" +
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
        RemoveTreeWithin(path_, 10000);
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

// The folders and files of an end-to-end test: a fresh folder for each test, the tree that a
// backup takes and what an archive unpacks to, and 7-Zip installed as its installer leaves it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "whole_file.h"

namespace kelvray::e2e {

// The whole file at `path` written with `bytes`; a failed write throws.
void WriteBytes(const std::string& path, const std::string& bytes);
using test::ReadWholeFile;

// A fresh, empty folder under the temporary folder, removed with all it holds at the end.
class TestFolder {
  public:
    TestFolder();
    // The folder at exactly `path` (what was left there by an earlier run removed first).
    explicit TestFolder(std::string path);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string At(const std::string& name) const { return path_ + "\\" + name; }

    void Write(const std::string& name, const std::string& bytes) const;
    std::optional<std::string> Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void Remove(const std::string& name) const;
    void MakeFolder(const std::string& name) const;
    void CopyIn(const std::string& source, const std::string& name) const;

  private:
    std::string path_;
};

// A small tree to back up in `folder`: data\notes.txt and data\sub\table.bin (binary bytes).
void MakeSampleSource(const TestFolder& folder);

// Every file below `folder`, as relative path and bytes, sorted by path; with `under`, each path
// starts with that folder, as an archive of `folder` holds them.
std::vector<std::pair<std::string, std::string>> FilesBelow(const std::string& folder,
                                                            const std::string& under = "");

// Extracts `archive` (relative to `folder`) into the folder "unpacked" with the 7z.exe that
// stands in `folder`; returns 7-Zip's exit code.
DWORD UnpackArchive(const TestFolder& folder, const std::string& archive);
// The same with the 7-Zip at `archiver`.
DWORD UnpackArchive(const TestFolder& folder, const std::string& archive,
                    const std::string& archiver);

// 7-Zip as its installer leaves it, in the test's Wine prefix: the real archiver copied to
// %ProgramFiles%\7-Zip\7z.exe and, with kMachine, the installer's values Path64 and Path of
// HKEY_LOCAL_MACHINE\SOFTWARE\7-Zip (64-bit view) naming that folder. All of it is removed
// when the object goes, so that the tests after it find no 7z.exe anywhere again; the folder
// carries the tests' mark (tests/support/archiver_leftovers.h), by which what a run stopped
// halfway left is removed before the next test that looks for 7-Zip.
class InstalledArchiver {
  public:
    enum class Registry { kNone, kMachine };
    explicit InstalledArchiver(Registry registry);
    ~InstalledArchiver();
    InstalledArchiver(const InstalledArchiver&) = delete;
    InstalledArchiver& operator=(const InstalledArchiver&) = delete;

    const std::string& Exe() const { return exe_; }

  private:
    std::string folder_;
    std::string exe_;
    bool createdKey_ = false;
};

// Every place where the program under test could find a 7z.exe beside its current folder, each
// said as a path or a registry value: beside kelvray.exe, on the usual search path (the Windows
// folders and PATH), a Path64 or Path value of SOFTWARE\7-Zip under HKEY_LOCAL_MACHINE (either
// view) or HKEY_CURRENT_USER, whether or not the folder it names holds 7z.exe, and 7-Zip in a
// program-files folder. Empty is what a test that wants no 7z.exe anywhere holds first.
std::vector<std::string> ArchiverPlaces();

}  // namespace kelvray::e2e

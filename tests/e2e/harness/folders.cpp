// Test folders, their files, and 7-Zip placed where its installer puts it.
#include "folders.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "archiver_leftovers.h"
#include "kelvray/backup_command.h"
#include "processes.h"
#include "stand_in_files.h"
#include "test_folders.h"

namespace kelvray::e2e {
namespace {

using test::kSevenZipKey;
using test::RemoveTree;
using test::RemoveTreeWithin;

constexpr const char* kTestFolderPrefix = "kelvray-e2e-";

void CollectFiles(const std::string& root, const std::string& relative,
                  std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = relative.empty() ? root : root + "\\" + relative;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CollectFiles(root, path, files);
        } else {
            files.emplace_back(path, ReadWholeFile(root + "\\" + path).value_or(""));
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

std::string ProgramFilesSevenZip() {
    const std::string folder = test::TestInstallationFolder();
    if (folder.empty()) throw std::runtime_error("%ProgramFiles% is not set");
    return folder;
}

}  // namespace

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error(LastErrorText("creating " + path));
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size()) throw std::runtime_error(LastErrorText("writing " + path));
}

TestFolder::TestFolder() {
    static std::atomic<int> serial{0};
    test::RemoveLeftoverFolders(kTestFolderPrefix);
    path_ = test::TemporaryFolder() + kTestFolderPrefix + std::to_string(GetCurrentProcessId()) +
            "-" + std::to_string(++serial) + "-" + std::to_string(GetTickCount());
    if (!CreateDirectoryA(path_.c_str(), nullptr))
        throw std::runtime_error(LastErrorText("creating " + path_));
}

TestFolder::TestFolder(std::string path) : path_(std::move(path)) {
    RemoveTree(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr))
        throw std::runtime_error(LastErrorText("creating " + path_));
}

TestFolder::~TestFolder() {
    // A held stand-in archiver is let go, so that nothing keeps the folder busy.
    DeleteFileA(At(kStandInHoldFile).c_str());
    RemoveTreeWithin(path_, 10000);
}

void TestFolder::Write(const std::string& name, const std::string& bytes) const {
    WriteBytes(At(name), bytes);
}

std::optional<std::string> TestFolder::Read(const std::string& name) const {
    return ReadWholeFile(At(name));
}

bool TestFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(At(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TestFolder::Remove(const std::string& name) const {
    if (!DeleteFileA(At(name).c_str())) throw std::runtime_error(LastErrorText("deleting " + name));
}

void TestFolder::MakeFolder(const std::string& name) const {
    if (!CreateDirectoryA(At(name).c_str(), nullptr))
        throw std::runtime_error(LastErrorText("creating folder " + name));
}

void TestFolder::CopyIn(const std::string& source, const std::string& name) const {
    if (!CopyFileA(source.c_str(), At(name).c_str(), FALSE))
        throw std::runtime_error(LastErrorText("copying " + source));
}

void MakeSampleSource(const TestFolder& folder) {
    folder.MakeFolder("data");
    folder.MakeFolder("data\\sub");
    folder.Write("data\\notes.txt", "first file\r\n");
    folder.Write("data\\sub\\table.bin", std::string("\x00\x01\x02\xFF binary", 11));
}

std::vector<std::pair<std::string, std::string>> FilesBelow(const std::string& folder,
                                                            const std::string& under) {
    std::vector<std::pair<std::string, std::string>> files;
    CollectFiles(folder, "", files);
    if (!under.empty())
        for (auto& file : files) file.first = under + "\\" + file.first;
    std::sort(files.begin(), files.end());
    return files;
}

DWORD UnpackArchive(const TestFolder& folder, const std::string& archive) {
    return UnpackArchive(folder, archive, folder.At(kArchiverProgram));
}

DWORD UnpackArchive(const TestFolder& folder, const std::string& archive,
                    const std::string& archiver) {
    folder.MakeFolder("unpacked");
    return RunToEnd(
        "\"" + archiver + "\" x -y -o" + folder.At("unpacked") + " " + folder.At(archive),
        folder.Path());
}

InstalledArchiver::InstalledArchiver(Registry registry)
    : folder_(ProgramFilesSevenZip()), exe_(folder_ + "\\" + kArchiverProgram) {
    if (!CreateDirectoryA(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error(LastErrorText("creating " + folder_));
    // The mark first: whatever a run stopped from here on leaves is known as the tests' own.
    WriteBytes(folder_ + "\\" + test::kTestInstallationMark, "");
    if (!CopyFileA(RealArchiverExe().c_str(), exe_.c_str(), FALSE))
        throw std::runtime_error(LastErrorText("copying 7-Zip to " + exe_));
    if (registry == Registry::kNone) return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create HKEY_LOCAL_MACHINE\\SOFTWARE\\7-Zip");
    createdKey_ = true;
    // As 7-Zip's installer writes them: the folder with a closing backslash.
    const std::string value = folder_ + "\\";
    for (const char* name : {"Path64", "Path"}) {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    RegCloseKey(key);
}

InstalledArchiver::~InstalledArchiver() {
    if (createdKey_) RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, KEY_WOW64_64KEY, 0);
    // A 7-Zip still running from there (a failed test) is given time to end.
    RemoveTreeWithin(folder_, 10000);
}

std::vector<std::string> ArchiverPlaces() {
    std::vector<std::string> places;
    const std::string exe = KelvrayExe();
    const std::string beside = exe.substr(0, exe.find_last_of('\\') + 1) + kArchiverProgram;
    if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) places.push_back(beside);
    char found[MAX_PATH] = {};
    if (SearchPathA(nullptr, kArchiverProgram, nullptr, MAX_PATH, found, nullptr) != 0)
        places.push_back(std::string(found) + " (on the usual search path)");

    const struct {
        HKEY root;
        REGSAM view;
        const char* name;
    } keys[] = {{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "HKEY_LOCAL_MACHINE (64-bit view)"},
                {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "HKEY_LOCAL_MACHINE (32-bit view)"},
                {HKEY_CURRENT_USER, 0, "HKEY_CURRENT_USER"}};
    for (const auto& key : keys) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(key.root, kSevenZipKey, 0, KEY_QUERY_VALUE | key.view, &opened) !=
            ERROR_SUCCESS)
            continue;
        for (const char* value : {"Path64", "Path"}) {
            char folder[MAX_PATH + 1] = {};
            DWORD size = MAX_PATH;
            if (RegQueryValueExA(opened, value, nullptr, nullptr, reinterpret_cast<BYTE*>(folder),
                                 &size) != ERROR_FILE_NOT_FOUND)
                places.push_back(std::string(key.name) + "\\" + kSevenZipKey + " " + value + " = " +
                                 folder);
        }
        RegCloseKey(opened);
    }

    for (const char* variable : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const std::string programFiles = Environment(variable);
        if (programFiles.empty()) continue;
        const std::string installed = programFiles + "\\7-Zip\\" + kArchiverProgram;
        if (GetFileAttributesA(installed.c_str()) != INVALID_FILE_ATTRIBUTES &&
            std::find(places.begin(), places.end(), installed) == places.end())
            places.push_back(installed);
    }
    return places;
}

}  // namespace kelvray::e2e

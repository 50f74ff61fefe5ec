// The archiver launch against the real system: 7z.exe found through the current user's 7-Zip
// key when the usual search has none, the command line kept, the window minimised without being
// activated, and the system error of a launch that finds nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "archiver_leftovers.h"
#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/archiver_search.h"
#include "test_folders.h"
#include "whole_file.h"

namespace kelvray {
namespace {

using test::kSevenZipKey;
using test::ReadWholeFile;
const ArchiverCommand kCommand{kArchiverProgram, "a -tzip D:\\b\\day C:\\data\\*.doc"};
const std::string kCommandLine = kCommand.program + " " + kCommand.arguments;

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string own = path;
    return own.substr(0, own.find_last_of('\\'));
}

// A folder of its own as the current folder, and HKEY_CURRENT_USER\SOFTWARE\7-Zip made for the
// test and removed after it; what a run stopped halfway left of either is removed first. A system
// that has 7-Zip anywhere the search looks before that key cannot show what the key does, so the
// tests skip there.
class ArchiverLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RemoveArchiverLeftovers();
        WindowsArchiverSearch system;
        if (system.FoundByUsualSearch(kArchiverProgram))
            GTEST_SKIP() << kArchiverProgram << " is on the usual search path here";
        for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            for (const char* value : {"Path64", "Path"}) {
                if (system.RegistryString(HKEY_LOCAL_MACHINE, view, kSevenZipKey, value))
                    GTEST_SKIP() << "7-Zip is installed for all users here";
            }
        }
        HKEY existing = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSevenZipKey, 0, KEY_READ, &existing) ==
            ERROR_SUCCESS) {
            RegCloseKey(existing);
            GTEST_SKIP() << "the current user has a 7-Zip key of its own, left untouched";
        }
        ASSERT_EQ(ArchiverBeyondUsualSearch(system, kArchiverProgram), std::nullopt)
            << "7-Zip stands in a program-files folder here";

        folder_.emplace(test::kLaunchFolderPrefix);
        ASSERT_TRUE(CreateDirectoryA(Install().c_str(), nullptr)) << GetLastError();
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSevenZipKey, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }

    void TearDown() override {
        if (key_) {
            RegCloseKey(key_);
            RegDeleteKeyA(HKEY_CURRENT_USER, kSevenZipKey);
        }
        folder_.reset();
    }

    // Where the test's "installer" puts 7-Zip; the usual search never looks there.
    std::string Install() const { return folder_->Path() + "\\Seven Zip"; }
    std::string InstalledProgram() const { return Install() + "\\" + kArchiverProgram; }

    void PutProbe() const {
        ASSERT_TRUE(CopyFileA((OwnFolder() + "\\launch_probe.exe").c_str(),
                              InstalledProgram().c_str(), FALSE))
            << GetLastError();
    }
    void SetValue(const char* name, const std::string& folder) const {
        ASSERT_EQ(
            RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>(folder.size() + 1)),
            ERROR_SUCCESS);
    }

    // The exit code of the run, once it has ended.
    static std::optional<std::uint32_t> WaitForEnd(WindowsArchiverRuns& launcher,
                                                   std::uint32_t run) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto end = launcher.TakeEndedRun(run)) return end->exitCode;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    std::optional<test::TemporaryCurrentFolder> folder_;
    HKEY key_ = nullptr;
};

TEST_F(ArchiverLaunchTest, FoundThroughTheCurrentUsersKey) {
    const struct {
        const char* value;
        std::string ending;
    } cases[] = {{"Path64", "\\"}, {"Path", "\\"}, {"Path", ""}};
    PutProbe();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.ending.empty() ? " without" : " with") +
                     " an ending backslash");
        RegDeleteValueA(key_, "Path64");
        RegDeleteValueA(key_, "Path");
        SetValue(c.value, Install() + c.ending);
        DeleteFileA("launch-record.txt");

        WindowsArchiverRuns launcher;
        const std::uint32_t run = launcher.Launch(kCommand);
        ASSERT_NE(run, 0u) << "not started, error " << launcher.LastLaunchError();
        EXPECT_EQ(launcher.LastLaunchError(), 0u);
        EXPECT_EQ(WaitForEnd(launcher, run), std::optional<std::uint32_t>(7));
        // The program receives the command line as composed, and its console is told to start
        // minimised without taking the activation: STARTF_USESHOWWINDOW with SW_SHOWMINNOACTIVE
        // (7); the probe writes -1 for a start without that flag.
        EXPECT_EQ(ReadWholeFile("launch-record.txt"),
                  kCommandLine + "\n" + std::to_string(SW_SHOWMINNOACTIVE) + "\n");
    }
}

// A program given with a path runs from there, without a search; the command line keeps the
// text it was given.
TEST_F(ArchiverLaunchTest, ProgramWithAPathRunsFromThere) {
    PutProbe();
    DeleteFileA("launch-record.txt");
    WindowsArchiverRuns launcher;
    const std::uint32_t run =
        launcher.Launch(ArchiverCommand{InstalledProgram(), kCommand.arguments});
    ASSERT_NE(run, 0u) << "not started, error " << launcher.LastLaunchError();
    EXPECT_EQ(WaitForEnd(launcher, run), std::optional<std::uint32_t>(7));
    EXPECT_EQ(ReadWholeFile("launch-record.txt"), InstalledProgram() + " " + kCommand.arguments +
                                                      "\n" + std::to_string(SW_SHOWMINNOACTIVE) +
                                                      "\n");
}

TEST_F(ArchiverLaunchTest, NowhereFailsWithTheSystemsError) {
    const struct {
        const char* name;
        bool probe;
        const char* value;  // set to the install folder, or none
    } cases[] = {
        {"no key value, no program", false, nullptr},
        {"a key value naming a folder without 7z.exe", false, "Path"},
        {"7z.exe in a folder that no key names", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteValueA(key_, "Path");
        DeleteFileA(InstalledProgram().c_str());
        if (c.probe) PutProbe();
        if (c.value) SetValue(c.value, Install());

        WindowsArchiverRuns launcher;
        EXPECT_EQ(launcher.Launch(kCommand), 0u);
        EXPECT_EQ(launcher.LastLaunchError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_FALSE(launcher.AnyRunning());
    }
}

TEST_F(ArchiverLaunchTest, LastLaunchErrorIsClearedByAStartedRun) {
    WindowsArchiverRuns launcher;
    ASSERT_EQ(launcher.Launch(kCommand), 0u);
    ASSERT_EQ(launcher.LastLaunchError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    PutProbe();
    SetValue("Path", Install());
    const std::uint32_t run = launcher.Launch(kCommand);
    ASSERT_NE(run, 0u);
    EXPECT_EQ(launcher.LastLaunchError(), 0u);
    EXPECT_EQ(WaitForEnd(launcher, run), std::optional<std::uint32_t>(7));
}

}  // namespace
}  // namespace kelvray

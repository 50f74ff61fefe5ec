// The inquiry after a run, made on the thread that waited for its end: the run counts as running
// and its end is not taken until the inquiry is in; the inquiry gets the run's command and exit
// code, and one that fails reads as an archive that could not be read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "kelvray/platform/archiver_runs.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {
namespace {

// A program that ends at once with exit code 3.
ArchiverCommand EndsWithThree() {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    return {std::string(system) + "\\cmd.exe", "/c exit 3"};
}

// Whether `condition` holds within 20 s.
template <typename Condition>
bool Within20s(Condition condition) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (!condition()) {
        if (GetTickCount64() > deadline) return false;
        Sleep(10);
    }
    return true;
}

TEST(ArchiverEndInquiry, HoldsTheRunUntilItIsInAndGivesItsFinding) {
    const HandleHolder release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const HandleHolder asked(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    auto seen = std::make_shared<std::string>();
    WindowsArchiverRuns runs(
        [&release, &asked, seen](const ArchiverCommand& command, std::uint32_t exitCode) {
            *seen = command.arguments + " ended with " + std::to_string(exitCode);
            SetEvent(asked.get());
            WaitForSingleObject(release.get(), 20000);
            ReadBack found;
            found.archive = "D:\\backup\\day.zip";
            found.verdict.state = ArchiveState::Whole;
            found.verdict.files = 7;
            return found;
        });
    runs.Attach(nullptr, WM_APP);
    const ArchiverCommand command = EndsWithThree();
    const std::uint32_t run = runs.Launch(command);
    ASSERT_NE(run, 0u) << "error " << runs.LastLaunchError();
    ASSERT_EQ(WaitForSingleObject(asked.get(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    // The process has ended, its archive is being read: not yet an end to take.
    EXPECT_TRUE(runs.AnyRunning());
    EXPECT_FALSE(runs.TakeEndedRun(run).has_value());
    SetEvent(release.get());
    std::optional<RunEnd> end;
    ASSERT_TRUE(Within20s([&] { return (end = runs.TakeEndedRun(run)).has_value(); }));
    EXPECT_FALSE(runs.AnyRunning());
    EXPECT_EQ(*seen, "/c exit 3 ended with 3");
    EXPECT_EQ(end->exitCode, 3u);
    ASSERT_TRUE(end->readBack.has_value());
    EXPECT_EQ(end->readBack->verdict.state, ArchiveState::Whole);
    EXPECT_EQ(end->readBack->verdict.files, 7u);
}

TEST(ArchiverEndInquiry, ThatFailsReadsAsAnArchiveThatCouldNotBeReadBack) {
    WindowsArchiverRuns runs([](const ArchiverCommand&, std::uint32_t) -> ReadBack {
        throw std::runtime_error("out of memory");
    });
    runs.Attach(nullptr, WM_APP);
    const std::uint32_t run = runs.Launch(EndsWithThree());
    ASSERT_NE(run, 0u);
    std::optional<RunEnd> end;
    ASSERT_TRUE(Within20s([&] { return (end = runs.TakeEndedRun(run)).has_value(); }));
    ASSERT_TRUE(end->readBack.has_value());
    EXPECT_EQ(end->readBack->verdict.state, ArchiveState::Unreadable);
    EXPECT_EQ(end->readBack->verdict.systemMessage, "out of memory");
}

}  // namespace
}  // namespace kelvray

// The fixture of the end-to-end tests: a fresh folder, kelvray started there, and its end with
// exit code 0 when the test closes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archiver_leftovers.h"
#include "blank_status.h"
#include "control_ids.h"
#include "harness.h"
#include "kelvray/backup_command.h"
#include "status_texts.h"

namespace kelvray::e2e {

inline constexpr const char* kSettingsFile = "dbackcfg.txt";
using test::kBlankStatus;
using test::kFail;
using test::kFinished;

// The settings file's six lines: the destination's base, the source and the backup time, with
// no power-off and no exit time.
inline std::string SettingsText(const std::string& destinationBase, const std::string& source,
                                const std::string& backupTime = "MANUAL") {
    return destinationBase + "\r\n" + source + "\r\n" + backupTime +
           "\r\nNO SHUTDOWN\r\n23:00\r\n\r\n";
}

// Whether `text` begins with `prefix`.
inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

template <typename Base>
class KelvrayFixture : public Base {
  protected:
    void Start(std::optional<WORD> showCommand = std::nullopt) {
        program = std::make_unique<Kelvray>(folder.Path(), showCommand);
    }
    void StartWith(const std::string& settings) {
        folder.Write(kSettingsFile, settings);
        Start();
    }

    // Returns once the program has handled every message posted to it before.
    void Settle() { e2e::Settle(program->Main()); }

    // The recording stand-in as the archiver that the program finds in its current directory.
    void PutStandIn(StandIn runs, DWORD exitCode = 0) {
        e2e::PutStandIn(folder.Path(), runs, exitCode);
    }
    // The stand-in's runs so far, and once `count` of them have written their records.
    std::vector<std::string> Runs() const { return RecordedRuns(folder.Path()); }
    std::vector<std::string> WaitForRuns(std::size_t count) const {
        WaitFor([&] { return Runs().size() >= count; }, kWindowDeadline);
        return Runs();
    }

    std::string Status() const { return program->Text(kIdStatusLine); }
    // The status line once it is no longer blank; blank still after `timeout`.
    std::string WaitForStatus(Milliseconds timeout) {
        std::string status = kBlankStatus;
        WaitFor(
            [&] {
                status = Status();
                return status != kBlankStatus;
            },
            timeout);
        return status;
    }
    // The colour of the status line's text: "green", "red", ...
    std::string StatusColour() {
        return InkColour(program->Control(kIdStatusLine), program->Main(), Milliseconds{10000});
    }

    // Removes what a run stopped halfway left where 7-Zip is looked for, then holds that the
    // program would find no 7z.exe anywhere but in its current folder: first in a test that
    // wants it found in one place only, or nowhere. Called in ASSERT_NO_FATAL_FAILURE.
    static void ExpectNoArchiverAnywhere() {
        test::RemoveArchiverLeftovers();
        ASSERT_EQ(ArchiverPlaces(), std::vector<std::string>{})
            << "where the program would find 7-Zip before the test has put it anywhere";
    }

    void TearDown() override {
        if (!program) return;
        EXPECT_EQ(program->Close(), std::optional<DWORD>(0))
            << "kelvray did not end by itself with exit code 0 when its window was closed";
        program.reset();
    }

    TestFolder folder;
    std::unique_ptr<Kelvray> program;
};

using KelvrayTest = KelvrayFixture<::testing::Test>;
template <typename Row>
using KelvrayTableTest = KelvrayFixture<::testing::TestWithParam<Row>>;

// Test names for the rows of a table that carry a `name`.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace kelvray::e2e

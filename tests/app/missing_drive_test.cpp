// A failed scheduled backup whose destination's drive is not there: the report names the drive,
// and an elevated copy says why it may not see a drive that the user mapped. "Backup now" says no
// more than its status line.
#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

constexpr const char* kExitCodeTwo = "The archiver 7z.exe ended with exit code 2: fatal error.";
constexpr const char* kDriveQMissing = " The destination's drive Q: is not there.";
constexpr const char* kElevatedWord =
    " A program run as administrator does not see the drives that the user mapped; a "
    "\\\\server\\share\\ path works for both.";

struct MissingDriveCase {
    const char* name;
    const char* destination;
    const char* missingDrives;
    bool elevated;
    std::string report;
};

void PrintTo(const MissingDriveCase& row, std::ostream* os) {
    *os << row.name;
}

const MissingDriveCase kCases[] = {
    {"DriveNotThere", "Q:\\backup\\20261215", "Q", false,
     std::string(kExitCodeTwo) + kDriveQMissing},
    {"DriveNotThereElevated", "q:\\backup\\20261215", "Q", true,
     std::string(kExitCodeTwo) + kDriveQMissing + kElevatedWord},
    {"DriveThere", "C:\\backup\\20261215", "Q", true, kExitCodeTwo},
    {"ShareHasNoDriveLetter", "\\\\server\\share\\20261215", "Q", true, kExitCodeTwo},
};

class MissingDriveTest : public test::MainWindowFixture,
                         public ::testing::WithParamInterface<MissingDriveCase> {};

TEST_P(MissingDriveTest, ScheduledBackupEndsWithExitCodeTwo) {
    const MissingDriveCase& row = GetParam();
    test::ReportCatcher reports;
    drives_.missingDrives = row.missingDrives;
    drives_.elevated = row.elevated;
    SetText(kIdDestinationField, row.destination);
    EndAt(ScheduledRun(), 2, 12, 1, 0);
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{row.report});
    EXPECT_EQ(Text(kIdStatusLine), "Backup Fail 12:01:00");
}

INSTANTIATE_TEST_SUITE_P(Destinations, MissingDriveTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MissingDriveOtherTest = test::MainWindowFixture;

TEST_F(MissingDriveOtherTest, ScheduledLaunchFailureNamesTheDriveToo) {
    test::ReportCatcher reports;
    drives_.missingDrives = "Q";
    archiver_.launchError = ERROR_FILE_NOT_FOUND;
    SetText(kIdDestinationField, "Q:\\backup\\20261215");
    ScheduledRun();
    ASSERT_EQ(reports.Texts().size(), 1u);
    const std::string& report = reports.Texts().front();
    EXPECT_EQ(report.rfind("The archiver 7z.exe could not be started: ", 0), 0u) << report;
    EXPECT_NE(report.find(std::string(".") + kDriveQMissing), std::string::npos) << report;
}

TEST_F(MissingDriveOtherTest, BackupNowSaysNoMoreThanItsStatusLine) {
    test::ReportCatcher reports;
    drives_.missingDrives = "Q";
    drives_.elevated = true;
    SetText(kIdDestinationField, "Q:\\backup\\20261215");
    EndAt(ManualRun(), 2, 12, 1, 0);
    EXPECT_EQ(Text(kIdStatusLine), "Backup Fail 12:01:00");
    EXPECT_TRUE(reports.Texts().empty());
    EXPECT_TRUE(drives_.questions.empty()) << drives_.questions.front();
}

}  // namespace
}  // namespace kelvray

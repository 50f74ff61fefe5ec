// A failed scheduled backup and its destination's drive: where the drive is not there the report
// names it, asks whether a disk's letter has its disk connected, and has an elevated copy say why
// it may not see a drive that the user mapped; where the destination's folder answers, the report
// says how much room it has left beside the last archive's size. "Backup now" says no more than
// its status line.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::operator<<;

const std::string kExitCodeTwo =
    "The archiver " + std::string(kArchiverProgram) + " ended with exit code 2: fatal error.";
constexpr const char* kDriveQMissing = " The destination's drive Q: is not there.";
constexpr const char* kDiskQuestion =
    " Is its disk connected? Once it is, \"Backup now\" makes the backup.";
constexpr const char* kElevatedWord =
    " A program run as administrator does not see the drives that the user mapped; a "
    "\\\\server\\share\\ path usually works for both.";

struct MissingDriveCase {
    const char* name;
    const char* destination;
    const char* missingDrives;
    const char* mappedDrives;
    bool elevated;
    std::string report;
};

const MissingDriveCase kCases[] = {
    {"DiskNotThere", "Q:\\backup\\20261215", "Q", "", false,
     std::string(kExitCodeTwo) + kDriveQMissing + kDiskQuestion},
    // An unplugged USB disk is no mapped drive, for an elevated copy too.
    {"DiskNotThereElevated", "q:\\backup\\20261215", "Q", "Z", true,
     std::string(kExitCodeTwo) + kDriveQMissing + kDiskQuestion},
    {"MappedDriveNotThereElevated", "q:\\backup\\20261215", "Q", "ZQ", true,
     std::string(kExitCodeTwo) + kDriveQMissing + kElevatedWord},
    {"MappedDriveNotThere", "Q:\\backup\\20261215", "Q", "Q", false,
     std::string(kExitCodeTwo) + kDriveQMissing},
    {"DriveThere", "C:\\backup\\20261215", "Q", "CQ", true, kExitCodeTwo},
    {"ShareHasNoDriveLetter", "\\\\server\\share\\20261215", "Q", "Q", true, kExitCodeTwo},
};

class MissingDriveTest : public test::MainWindowFixture,
                         public ::testing::WithParamInterface<MissingDriveCase> {};

TEST_P(MissingDriveTest, ScheduledBackupEndsWithExitCodeTwo) {
    const MissingDriveCase& row = GetParam();
    test::ReportCatcher reports;
    drives_.missingDrives = row.missingDrives;
    drives_.mappedDrives = row.mappedDrives;
    drives_.elevated = row.elevated;
    SetText(kIdDestinationField, row.destination);
    EndAt(ScheduledRun(), 2, 12, 1, 0);
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{row.report});
    EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:01:00"));
}

INSTANTIATE_TEST_SUITE_P(Destinations, MissingDriveTest, ::testing::ValuesIn(kCases),
                         test::RowName{});

struct FreeSpaceCase {
    const char* name;
    const char* destination;
    const char* folder;  // the deepest folder there that answers, or null where none does
    std::uint64_t freeBytes;
    std::string report;
};

constexpr std::uint64_t kMegabyte = 1024 * 1024;

const FreeSpaceCase kFreeSpaceCases[] = {
    {"FullDiskInBytes", "d:\\Backup\\work-20261215", "D:\\Backup\\", 512,
     std::string(kExitCodeTwo) + " D:\\Backup\\ has 512 bytes free."},
    {"Megabytes", "D:\\Backup\\work-20261215", "D:\\Backup\\", 212 * kMegabyte + 5000,
     std::string(kExitCodeTwo) + " D:\\Backup\\ has 212 MB free."},
    // A folder that 7-Zip has yet to make: the root's room.
    {"FolderNotThere", "D:\\Backup\\work-20261215", "D:\\", 212 * kMegabyte,
     std::string(kExitCodeTwo) + " D:\\ has 212 MB free."},
    {"Gigabytes", "E:\\work-20261215", "E:\\", 1536 * kMegabyte,
     std::string(kExitCodeTwo) + " E:\\ has 1.5 GB free."},
    {"Share", "\\\\nas\\backup\\kelvray\\work-20261215", "\\\\nas\\backup\\kelvray\\",
     40 * kMegabyte, std::string(kExitCodeTwo) + " \\\\nas\\backup\\kelvray\\ has 40 MB free."},
    // The drive or share does not answer (a share that is offline, a disc drive without a disc).
    {"DriveDoesNotAnswer", "D:\\Backup\\work-20261215", nullptr, 0, kExitCodeTwo},
    {"ShareDoesNotAnswer", "\\\\nas\\backup\\work-20261215", nullptr, 0, kExitCodeTwo},
    // A relative destination has no root of its own to ask.
    {"RelativeDestination", "Backup\\work-20261215", nullptr, 0, kExitCodeTwo},
};

class FreeSpaceTest : public test::MainWindowFixture,
                      public ::testing::WithParamInterface<FreeSpaceCase> {};

TEST_P(FreeSpaceTest, ScheduledBackupEndingWithExitCodeTwoNamesTheRoomLeft) {
    const FreeSpaceCase& row = GetParam();
    test::ReportCatcher reports;
    if (row.folder) {
        drives_.folders.insert(row.folder);
        drives_.freeBytes[row.folder] = row.freeBytes;
    }
    SetText(kIdDestinationField, row.destination);
    EndAt(ScheduledRun(), 2, 12, 1, 0);
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{row.report});
    EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:01:00"));
}

INSTANTIATE_TEST_SUITE_P(Destinations, FreeSpaceTest, ::testing::ValuesIn(kFreeSpaceCases),
                         test::RowName{});

class MissingDriveOtherTest : public test::MainWindowFixture {
  protected:
    // The one report of a scheduled backup to `destination` whose archiver could not be started,
    // checked to begin with the launch failure's words.
    std::string LaunchFailureReport(const char* destination) {
        test::ReportCatcher reports;
        archiver_.launchError = ERROR_FILE_NOT_FOUND;
        SetText(kIdDestinationField, destination);
        ScheduledRun();
        EXPECT_EQ(reports.Texts().size(), 1u);
        const std::string report = reports.Texts().empty() ? "" : reports.Texts().front();
        EXPECT_EQ(
            report.rfind(
                "The archiver " + std::string(kArchiverProgram) + " could not be started: ", 0),
            0u)
            << report;
        return report;
    }
};

TEST_F(MissingDriveOtherTest, ScheduledLaunchFailureNamesTheDriveToo) {
    drives_.missingDrives = "Q";
    const std::string report = LaunchFailureReport("Q:\\backup\\20261215");
    EXPECT_NE(report.find(std::string(".") + kDriveQMissing), std::string::npos) << report;
}

// A drive that is not there is not asked for its room: the sentence on the missing drive says it.
// An elevated copy is asked whether it is elevated only for a mapped letter.
TEST_F(MissingDriveOtherTest, MissingDriveIsNotAskedForItsRoom) {
    test::ReportCatcher reports;
    drives_.missingDrives = "Q";
    drives_.freeBytes["Q:\\"] = 0;
    drives_.elevated = true;
    SetText(kIdDestinationField, "Q:\\backup\\20261215");
    EndAt(ScheduledRun(), 2, 12, 1, 0);
    EXPECT_EQ(reports.Texts(),
              std::vector<std::string>{std::string(kExitCodeTwo) + kDriveQMissing + kDiskQuestion});
    EXPECT_EQ(drives_.questions, (std::vector<std::string>{"root Q", "mapped Q"}));
}

// Today's archive that 7-Zip removed as unfinished leaves the last day's archive to show why.
TEST_F(MissingDriveOtherTest, FullDiskNamesTheLastArchiveOfTheDestinationsBase) {
    test::ReportCatcher reports;
    drives_.folders.insert("C:\\backup\\");
    drives_.freeBytes["C:\\backup\\"] = 3 * 1024 * kMegabyte + 300 * kMegabyte;
    drives_.files["C:\\backup\\20261213.zip"] = FileFacts{4 * 1024 * kMegabyte, std::nullopt};
    drives_.files["C:\\backup\\20261214.zip"] =
        FileFacts{4 * 1024 * kMegabyte + 150 * kMegabyte, std::nullopt};
    drives_.files["C:\\backup\\old\\20261220.zip"] = FileFacts{1, std::nullopt};
    EndAt(ScheduledRun(), 2, 12, 1, 0);
    EXPECT_EQ(reports.Texts(),
              std::vector<std::string>{std::string(kExitCodeTwo) +
                                       " C:\\backup\\ has 3.2 GB free; the last archive, "
                                       "20261214.zip, is 4.1 GB."});
    EXPECT_EQ(drives_.questions,
              (std::vector<std::string>{"root C", "folder C:\\backup\\", "free C:\\backup\\",
                                        "list C:\\backup\\ "}));
}

TEST_F(MissingDriveOtherTest, ScheduledLaunchFailureNamesTheRoomLeftToo) {
    drives_.folders.insert("D:\\backup\\");
    drives_.freeBytes["D:\\backup\\"] = 3 * kMegabyte;
    const std::string report = LaunchFailureReport("D:\\backup\\20261215");
    EXPECT_NE(report.find(". D:\\backup\\ has 3 MB free."), std::string::npos) << report;
}

TEST_F(MissingDriveOtherTest, BackupNowSaysNoMoreThanItsStatusLine) {
    test::ReportCatcher reports;
    drives_.missingDrives = "Q";
    drives_.elevated = true;
    SetText(kIdDestinationField, "Q:\\backup\\20261215");
    EndAt(ManualRun(), 2, 12, 1, 0);
    EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:01:00"));
    // Nor on a full disk.
    SetText(kIdDestinationField, "D:\\backup\\20261215");
    drives_.freeBytes["D:\\"] = 0;
    EndAt(ManualRun(), 2, 12, 2, 0);
    EXPECT_EQ(Text(kIdStatusLine), test::FailAt("12:02:00"));
    EXPECT_TRUE(reports.Texts().empty());
    EXPECT_TRUE(drives_.questions.empty()) << drives_.questions.front();
}

}  // namespace
}  // namespace kelvray

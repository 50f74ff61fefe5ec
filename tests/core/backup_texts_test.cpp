// What the program says of a backup: the status line's wording, the icon's tip, and the failure
// report's texts for a scheduled backup that could not start or ended badly, with the word on the
// destination's drive: not there, or how much room it has left.
#include "kelvray/backup_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "kelvray/failure_text.h"

namespace kelvray {
namespace {

// The status line's wording, written out: the words that a user and the black-box suites read.
TEST(BackupTexts, StatusLineAndTipSayTheOutcomeAndItsTime) {
    const struct {
        BackupStatus status;
        const char* text;
    } cases[] = {
        {BackupStatus::Finished, "Backup Finished 12:04:09 PM"},
        {BackupStatus::Fail, "Backup Fail 12:04:09 PM"},
        {BackupStatus::Missed, "Backup Missed 12:04:09 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupStatusText(c.status, "12:04:09 PM"), c.text);
        EXPECT_EQ(NotificationTipText("kelvray", c.text), std::string("kelvray - ") + c.text);
    }
    EXPECT_EQ(NotificationTipText("kelvray", ""), "kelvray");
    EXPECT_EQ(PowerOffWaitsForBackupText(), "Power-off waits for the backup");
}

TEST(BackupTexts, ExitCodesNameTheArchiverAndWhat7ZipSaysTheyMean) {
    struct Case {
        std::uint32_t code;
        const char* shown;  // as the report shows it, period rule applied
    };
    const Case cases[] = {
        {1,
         "The archiver 7z.exe ended with exit code 1: warning, some files were not read, for "
         "example files held open by another program."},
        {2, "The archiver 7z.exe ended with exit code 2: fatal error."},
        {7, "The archiver 7z.exe ended with exit code 7: command-line error."},
        {8, "The archiver 7z.exe ended with exit code 8: not enough memory."},
        {255, "The archiver 7z.exe ended with exit code 255: stopped by the user."},
        {3, "The archiver 7z.exe ended with exit code 3."},
        {65535, "The archiver 7z.exe ended with exit code 65535."},
        {0xC0000005u, "The archiver 7z.exe ended with exit code 3221225477 (0xC0000005)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReportText(ArchiverExitFailureText(c.code)), c.shown) << c.code;
    }
}

TEST(BackupTexts, LaunchFailureCarriesTheSystemMessageWithoutItsLineEnd) {
    struct Case {
        const char* systemMessage;
        const char* shown;
    };
    const Case cases[] = {
        {"The system cannot find the file specified.\r\n",
         "The archiver 7z.exe could not be started: The system cannot find the file specified."},
        {"Access is denied. \r\n", "The archiver 7z.exe could not be started: Access is denied."},
        {"", "The archiver 7z.exe could not be started."},
        {"\r\n", "The archiver 7z.exe could not be started."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReportText(ArchiverLaunchFailureText(c.systemMessage)), c.shown)
            << c.systemMessage;
    }
}

TEST(BackupTexts, MissingDriveIsNamedAndAnElevatedProgramSaysWhatWorksForBoth) {
    struct Case {
        const char* failure;
        char drive;
        bool elevated;
        const char* shown;
    };
    const Case cases[] = {
        {"The archiver 7z.exe ended with exit code 2: fatal error", 'Q', false,
         "The archiver 7z.exe ended with exit code 2: fatal error. The destination's drive Q: is "
         "not there."},
        {"The archiver 7z.exe ended with exit code 2: fatal error", 'Z', true,
         "The archiver 7z.exe ended with exit code 2: fatal error. The destination's drive Z: is "
         "not there. A program run as administrator does not see the drives that the user "
         "mapped; a \\\\server\\share\\ path usually works for both."},
        {"The archiver 7z.exe could not be started: Access is denied.", 'Q', false,
         "The archiver 7z.exe could not be started: Access is denied. The destination's drive Q: "
         "is not there."},
    };
    for (const Case& c : cases) {
        // The report's period rule leaves the whole text as it is.
        EXPECT_EQ(FailureReportText(MissingDriveFailureText(c.failure, c.drive, c.elevated)),
                  c.shown)
            << c.drive << (c.elevated ? " elevated" : "");
    }
}

TEST(BackupTexts, ByteSizeIsRoundedDownInTheLargestUnitBelowItsValue) {
    constexpr std::uint64_t kKb = 1024;
    constexpr std::uint64_t kMb = kKb * 1024;
    constexpr std::uint64_t kGb = kMb * 1024;
    constexpr std::uint64_t kTb = kGb * 1024;
    struct Case {
        std::uint64_t bytes;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0 bytes"},          {1, "1 byte"},
        {2, "2 bytes"},          {1023, "1023 bytes"},
        {kKb, "1 KB"},           {kKb + 103, "1.1 KB"},
        {kKb + 102, "1 KB"},     {10 * kKb - 1, "9.9 KB"},
        {10 * kKb, "10 KB"},     {kMb - 1, "1023 KB"},
        {kMb, "1 MB"},           {212 * kMb + kMb / 2, "212 MB"},
        {kGb - 1, "1023 MB"},    {kGb, "1 GB"},
        {kGb * 3 / 2, "1.5 GB"}, {465 * kGb, "465 GB"},
        {kTb - 1, "1023 GB"},    {kTb * 18 / 10 + kGb, "1.8 TB"},
        {2048 * kTb, "2048 TB"}, {~std::uint64_t{0}, "16777215 TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ByteSizeText(c.bytes), c.shown) << c.bytes;
    }
}

TEST(BackupTexts, FreeSpaceIsNamedAfterTheFailure) {
    struct Case {
        const char* failure;
        const char* root;
        std::uint64_t freeBytes;
        const char* shown;
    };
    const Case cases[] = {
        {"The archiver 7z.exe ended with exit code 2: fatal error", "D:\\", 212 * 1024 * 1024,
         "The archiver 7z.exe ended with exit code 2: fatal error. D:\\ has 212 MB free."},
        {"The archiver 7z.exe could not be started: Access is denied.", "\\\\nas\\backup\\", 0,
         "The archiver 7z.exe could not be started: Access is denied. \\\\nas\\backup\\ has 0 "
         "bytes free."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReportText(FreeSpaceFailureText(c.failure, c.root, c.freeBytes)), c.shown)
            << c.root;
    }
}

}  // namespace
}  // namespace kelvray

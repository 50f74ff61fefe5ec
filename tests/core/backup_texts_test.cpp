// What the program says of a backup: the status line's wording, the icon's tip, and the failure
// report's texts for a scheduled backup that could not start or ended badly, with the word on the
// destination's drive: not there, or how much room it has left.
#include "kelvray/backup_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "kelvray/failure_text.h"
#include "status_texts.h"

namespace kelvray {
namespace {

// The status line's wording, written out: the words that a user and the black-box suites read.
TEST(BackupTexts, StatusLineAndTipSayTheOutcomeAndItsTime) {
    const struct {
        BackupStatus status;
        std::string text;
    } cases[] = {
        {BackupStatus::Finished, test::FinishedAt("12:04:09 PM")},
        {BackupStatus::Fail, test::FailAt("12:04:09 PM")},
        {BackupStatus::Missed, test::MissedAt("12:04:09 PM")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupStatusText(c.status, "12:04:09 PM"), c.text);
        EXPECT_EQ(NotificationTipText("kelvray", c.text), test::Tip(c.text));
    }
    EXPECT_EQ(NotificationTipText("kelvray", ""), "kelvray");
    EXPECT_EQ(PowerOffWaitsForBackupText(), test::kPowerOffWaits);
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

TEST(BackupTexts, MissingDriveIsNamedWithWhatToLookAtForADiskOrAMappedDrive) {
    struct Case {
        const char* failure;
        char drive;
        bool elevated;
        bool mapped;
        const char* shown;
    };
    const Case cases[] = {
        // A letter that is not a mapped network drive is a disk's: an elevated copy says no
        // more of it than another.
        {"The archiver 7z.exe ended with exit code 2: fatal error", 'Q', false, false,
         "The archiver 7z.exe ended with exit code 2: fatal error. The destination's drive Q: is "
         "not there. Is its disk connected? Once it is, \"Backup now\" makes the backup."},
        {"The archiver 7z.exe could not be started: Access is denied.", 'E', true, false,
         "The archiver 7z.exe could not be started: Access is denied. The destination's drive E: "
         "is not there. Is its disk connected? Once it is, \"Backup now\" makes the backup."},
        {"The archiver 7z.exe ended with exit code 2: fatal error", 'Z', true, true,
         "The archiver 7z.exe ended with exit code 2: fatal error. The destination's drive Z: is "
         "not there. A program run as administrator does not see the drives that the user "
         "mapped; a \\\\server\\share\\ path usually works for both."},
        {"The archiver 7z.exe ended with exit code 2: fatal error", 'Z', false, true,
         "The archiver 7z.exe ended with exit code 2: fatal error. The destination's drive Z: is "
         "not there."},
    };
    for (const Case& c : cases) {
        // The report's period rule leaves the whole text as it is.
        EXPECT_EQ(
            FailureReportText(MissingDriveFailureText(c.failure, c.drive, c.elevated, c.mapped)),
            c.shown)
            << c.drive << (c.elevated ? " elevated" : "") << (c.mapped ? " mapped" : "");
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
        {10 * kKb, "10 KB"},     {10 * kKb + 512, "10 KB"},
        {11 * kKb - 1, "10 KB"}, {kMb - 1, "1023 KB"},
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

TEST(BackupTexts, FreeSpaceIsNamedAfterTheFailureBesideTheLastArchive) {
    constexpr std::uint64_t kMb = 1024 * 1024;
    constexpr std::uint64_t kGb = kMb * 1024;
    const std::string exitTwo = "The archiver 7z.exe ended with exit code 2: fatal error";
    struct Case {
        std::string failure;
        const char* folder;
        std::uint64_t freeBytes;
        std::optional<ArchiveSize> lastArchive;
        std::string shown;
    };
    const Case cases[] = {
        {exitTwo, "D:\\", 212 * kMb, std::nullopt, exitTwo + ". D:\\ has 212 MB free."},
        {"The archiver 7z.exe could not be started: Access is denied.", "\\\\nas\\backup\\", 0,
         std::nullopt,
         "The archiver 7z.exe could not be started: Access is denied. \\\\nas\\backup\\ has 0 "
         "bytes free."},
        {exitTwo, "D:\\backup\\", 3 * kGb + kGb / 4,
         ArchiveSize{"day20270102.zip", 4 * kGb + kGb / 8},
         exitTwo + ". D:\\backup\\ has 3.2 GB free; the last archive, day20270102.zip, is 4.1 GB."},
        // Room for one more archive of that size: the report still says both.
        {exitTwo, "E:\\Backup\\Daily\\", 900 * kGb, ArchiveSize{"work-20261214", 12 * kMb},
         exitTwo +
             ". E:\\Backup\\Daily\\ has 900 GB free; the last archive, work-20261214, is 12 MB."},
        {exitTwo, "D:\\backup\\", 512, ArchiveSize{"day20261214.zip", 1},
         exitTwo +
             ". D:\\backup\\ has 512 bytes free; the last archive, day20261214.zip, is 1 byte."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReportText(
                      FreeSpaceFailureText(c.failure, c.folder, c.freeBytes, c.lastArchive)),
                  c.shown)
            << c.folder;
    }
}

// The record of today's archive found at a start: its path, its local time as yyyy-mm-dd
// hh:mm:ss whatever the regional formats, and its size.
TEST(BackupTexts, TodaysArchiveFoundNamesItsPathTimeAndSize) {
    struct Case {
        const char* path;
        std::optional<LocalDateTime> lastWritten;
        std::uint64_t bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"D:\\backup\\day20261215.zip", LocalDateTime{2026, 12, 15, 17, 31, 2, 999},
         4 * 1024ull * 1024 * 1024 + 128 * 1024 * 1024,
         "D:\\backup\\day20261215.zip, last written 2026-12-15 17:31:02, 4.1 GB"},
        {"\\\\nas\\b\\day20260105", LocalDateTime{2026, 1, 5, 0, 0, 7, 0}, 1023,
         "\\\\nas\\b\\day20260105, last written 2026-01-05 00:00:07, 1023 bytes"},
        {"day20261215.zip", std::nullopt, 0, "day20261215.zip, 0 bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TodaysArchiveFoundText(c.path, c.lastWritten, c.bytes), c.shown) << c.path;
    }
}

}  // namespace
}  // namespace kelvray

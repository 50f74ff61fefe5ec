// The failure report's texts for a scheduled backup that could not start or ended badly, and the
// word on the destination's drive: not there, or how much room it has left.
#include "kelvray/archiver_outcome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "kelvray/failure_text.h"

namespace kelvray {
namespace {

TEST(ArchiverOutcome, ExitCodesNameTheArchiverAndWhat7ZipSaysTheyMean) {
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

TEST(ArchiverOutcome, LaunchFailureCarriesTheSystemMessageWithoutItsLineEnd) {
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

TEST(ArchiverOutcome, DestinationDriveLetterIsTheLetterBeforeAColon) {
    struct Case {
        const char* destination;
        std::optional<char> drive;
    };
    const Case cases[] = {
        {"Q:\\Backup\\", 'Q'},
        {"z:\\Backup\\20261215", 'Z'},
        {"A:", 'A'},
        {"\\\\server\\share\\", std::nullopt},
        {"Backup\\", std::nullopt},
        {"1:\\Backup\\", std::nullopt},
        {":\\", std::nullopt},
        {"Q", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationDriveLetter(c.destination), c.drive) << c.destination;
    }
}

TEST(ArchiverOutcome, MissingDriveIsNamedAndAnElevatedProgramSaysWhatWorksForBoth) {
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

TEST(ArchiverOutcome, DestinationRootIsTheDrivesOrTheSharesRoot) {
    struct Case {
        const char* destination;
        std::optional<std::string> root;
    };
    const Case cases[] = {
        {"d:\\Backup\\work-20261215", "D:\\"},
        {"D:work-20261215", "D:\\"},
        {"\\\\server\\share\\Backup\\work-20261215", "\\\\server\\share\\"},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"\\\\server\\", std::nullopt},
        {"\\\\server", std::nullopt},
        {"\\\\\\share\\Backup", std::nullopt},
        {"\\\\?\\D:\\Backup", std::nullopt},
        {"\\\\.\\D:\\Backup", std::nullopt},
        {"\\Backup\\work-20261215", std::nullopt},
        {"Backup\\work-20261215", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationRoot(c.destination), c.root) << c.destination;
    }
}

// Each unit at its first value and just below the next one, where rounding shows.
TEST(ArchiverOutcome, ByteSizeIsRoundedDownInTheLargestUnitBelowItsValue) {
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

TEST(ArchiverOutcome, FreeSpaceIsNamedAfterTheFailure) {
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

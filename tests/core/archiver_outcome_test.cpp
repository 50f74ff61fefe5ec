// The failure report's texts for a scheduled backup that could not start or ended badly, and the
// word on a destination drive that is not there.
#include "kelvray/archiver_outcome.h"

#include <gtest/gtest.h>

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
         "mapped; a \\\\server\\share\\ path works for both."},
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

}  // namespace
}  // namespace kelvray

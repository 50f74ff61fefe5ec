// The archiver's command: the program, and as its arguments the fixed start, the destination,
// one blank, the source.
#include "kelvray/backup_command.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvray {
namespace {

TEST(BackupCommand, JoinsDestinationAndSourceWithOneBlankUnquoted) {
    struct Case {
        const char* destination;
        const char* source;
        const char* commandLine;
    };
    const std::vector<Case> cases = {
        {"D:\\backup\\work", "C:\\work", "7z.exe a -tzip D:\\backup\\work C:\\work"},
        {"D:\\b\\day20240315", "C:\\data\\*.doc",
         "7z.exe a -tzip D:\\b\\day20240315 C:\\data\\*.doc"},
        // Blanks reach the archiver as separate words unless the field quotes them itself.
        {"D:\\b\\day", "C:\\My Files", "7z.exe a -tzip D:\\b\\day C:\\My Files"},
        {"\"D:\\my b\\day\"", "\"C:\\My Files\"",
         "7z.exe a -tzip \"D:\\my b\\day\" \"C:\\My Files\""},
        // Field texts are taken as they are, blanks and all.
        {" ", " ", "7z.exe a -tzip    "},
        {"", "", "7z.exe a -tzip  "},
        {"D:\\b\\caf\xe9", "C:\\\xe9t\xe9", "7z.exe a -tzip D:\\b\\caf\xe9 C:\\\xe9t\xe9"},
    };
    for (const Case& c : cases) {
        const ArchiverCommand command = BackupCommand(c.destination, c.source);
        EXPECT_EQ(command.program, "7z.exe");
        EXPECT_EQ(CommandLine(command), c.commandLine)
            << "destination \"" << c.destination << "\", source \"" << c.source << "\"";
    }
}

TEST(BackupCommand, KeepsEmbeddedNulAndLongTexts) {
    const std::string destination(100000, 'd');
    const std::string source = std::string("a\0b", 3);
    EXPECT_EQ(BackupCommand(destination, source).arguments,
              "a -tzip " + destination + " " + source);
}

}  // namespace
}  // namespace kelvray

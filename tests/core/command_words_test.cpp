// The archive that a command line names, as 7-Zip reads its words: quoted, after switches, with
// ".zip" where the name has no extension.
#include "kelvray/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvray {
namespace {

TEST(ArchiveWrittenBy, IsTheFirstNameAfterTheCommandAsSevenZipReadsIt) {
    struct Case {
        const char* commandLine;
        std::optional<std::string> written;
    };
    const std::vector<Case> cases = {
        {"7z a -tzip D:\\b\\day20270104 C:\\Work", "D:\\b\\day20270104.zip"},
        {"7z a -tzip D:\\b\\day.old C:\\Work", "D:\\b\\day.old"},
        // Quoted, with blanks; the marks are not part of the name, wherever they stand.
        {"7z a -tzip \"D:\\My backup\\day\" C:\\Work", "D:\\My backup\\day.zip"},
        {"7z a -tzip D:\\\"My backup\"\\day C:\\Work", "D:\\My backup\\day.zip"},
        // Switches before the command, between it and the name, and after the name.
        {"7z -bd a -tzip -psecret -mx=1 D:\\b\\day C:\\Work -r", "D:\\b\\day.zip"},
        {"\"C:\\Program Files\\7-Zip\\7z.exe\"\ta\t-tzip\tD:\\b\\day C:\\Work", "D:\\b\\day.zip"},
        // After "--" a word that begins with "-" is a name.
        {"7z a -tzip -- -day C:\\Work", "-day.zip"},
        // A folder's period does not count as the name's extension.
        {"7z a -tzip D:\\b.old\\day C:\\Work", "D:\\b.old\\day.zip"},
        // No name: 7-Zip writes nothing.
        {"7z a -tzip", std::nullopt},
        {"7z a -tzip \"\" C:\\Work", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveWrittenBy(c.commandLine), c.written) << c.commandLine;
}

TEST(CommandWords, KeepWhereEachWordStands) {
    const std::vector<CommandWord> words = CommandWords("  7z \"a b\"c\t\"\" \"open");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].text, "7z");
    EXPECT_EQ(words[1].text, "a bc");
    EXPECT_EQ(words[1].begin, 5u);
    EXPECT_EQ(words[1].end, 11u);
    EXPECT_EQ(words[2].text, "");
    EXPECT_EQ(words[3].text, "open");
    EXPECT_EQ(words[3].end, 20u);
}

}  // namespace
}  // namespace kelvray

// The command line as the event log records it: 7-Zip's password switch never in the clear,
// wherever the user's fields put it and however they quote it; everything else as written.
#include "kelvray/password_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvray {
namespace {

TEST(MaskPasswordSwitches, ShowsEachPasswordSwitchAsStarsAndKeepsTheRest) {
    struct Case {
        const char* commandLine;
        const char* recorded;
    };
    const std::vector<Case> cases = {
        {"7z.exe a -tzip D:\\b\\day C:\\work", "7z.exe a -tzip D:\\b\\day C:\\work"},
        {"7z.exe a -tzip D:\\b\\day C:\\work -psecret", "7z.exe a -tzip D:\\b\\day C:\\work -p***"},
        {"7z.exe a -tzip D:\\b\\day -psecret -mhe=on C:\\work",
         "7z.exe a -tzip D:\\b\\day -p*** -mhe=on C:\\work"},
        // 7-Zip reads its switches without regard to case.
        {"7z.exe a -tzip D:\\b\\day C:\\work -PSecret", "7z.exe a -tzip D:\\b\\day C:\\work -p***"},
        // Quoted, the password may hold blanks: the whole word goes, wherever the marks stand.
        {"7z.exe a -tzip D C -p\"my secret words\" -r", "7z.exe a -tzip D C -p*** -r"},
        {"7z.exe a -tzip D C \"-pmy secret\" -r", "7z.exe a -tzip D C -p*** -r"},
        {"7z.exe a -tzip D C \"-\"p\"my secret\"", "7z.exe a -tzip D C -p***"},
        // A mark left open runs to the end of the line, for 7-Zip as here.
        {"7z.exe a -tzip D C -p\"my secret -r", "7z.exe a -tzip D C -p***"},
        // Tabs part words as blanks do; the blanks themselves are kept as written.
        {"7z.exe a -tzip D C\t-psecret", "7z.exe a -tzip D C\t-p***"},
        {"7z.exe a -tzip  D   -psecret  C ", "7z.exe a -tzip  D   -p***  C "},
        {"7z.exe a -tzip D C -pone -ptwo", "7z.exe a -tzip D C -p*** -p***"},
        // An empty password is masked alike, so the record does not tell whether one was given.
        {"7z.exe a -tzip D C -p", "7z.exe a -tzip D C -p***"},
        // A word that 7-Zip takes as the switch is masked, whatever the user meant by it.
        {"7z.exe a -tzip D -pictures", "7z.exe a -tzip D -p***"},
        // Not the switch: -p inside a word, or inside a quoted path.
        {"7z.exe a -tzip D:\\b\\x-psecret C:\\a-p", "7z.exe a -tzip D:\\b\\x-psecret C:\\a-p"},
        {"7z.exe a -tzip D \"C:\\My -pfiles\"", "7z.exe a -tzip D \"C:\\My -pfiles\""},
        {"7z.exe a -tzip D p -x", "7z.exe a -tzip D p -x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskPasswordSwitches(c.commandLine), c.recorded) << c.commandLine;
    }
}

}  // namespace
}  // namespace kelvray

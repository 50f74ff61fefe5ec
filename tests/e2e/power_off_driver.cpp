// The power-off test's hands inside its throwaway Wine prefix, where the session's end takes
// every process with it, so the verdict is left to the script that watches from Linux.
#include <cstdio>
#include <string>
#include <vector>

#include "control_ids.h"
#include "harness.h"

namespace {

using namespace kelvray;
using namespace kelvray::e2e;

// Double-clicks Edit2 of the running kelvray and answers the question with enter, escape, close
// or alt-f4; for every answer but Yes, kelvray must go on running.
int AnswerQuestion(const std::string& name, Answer answer) {
    HWND main = nullptr;
    WaitOrThrow(
        [&] { return (main = FindTopLevel(0, kMainWindowClass, nullptr, true)) != nullptr; },
        kWindowDeadline, "kelvray's main window");
    WaitOrThrow([&] { return FindTopLevel(0, kSentinelClass, nullptr, false) != nullptr; },
                kWindowDeadline, "the sentinel's window");
    std::printf("answering %s\n", name.c_str());
    std::fflush(stdout);
    AnswerConfirmation(main, Question::kPowerOffNow, answer);
    if (answer == Answer::kEnter) return 0;
    if (!KeepsAnswering(main)) {
        std::fprintf(stderr, "kelvray stopped answering after %s\n", name.c_str());
        return 1;
    }
    std::printf("kelvray still runs after %s\n", name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return DriverMain(argc, argv, "power_off_driver sentinel SECONDS | answer ANSWER",
                      [](const std::vector<std::string>& arguments) -> std::optional<int> {
                          if (arguments.size() != 2 || arguments[0] != "answer") return {};
                          const auto answer = AnswerFromArgument(arguments[1]);
                          if (!answer) return {};
                          return AnswerQuestion(arguments[1], *answer);
                      });
}

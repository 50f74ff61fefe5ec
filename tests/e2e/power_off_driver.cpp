// The power-off test's hands inside its throwaway Wine prefix, where the session's end takes
// every process with it, so the verdict is left to the script that watches from Linux.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "control_ids.h"
#include "harness.h"

namespace {

using namespace kelvray;
using namespace kelvray::e2e;

// Double-clicks Edit2 of the running kelvray and answers the question with enter, escape, close
// or alt-f4; for every answer but Yes, kelvray must go on running.
int AnswerQuestion(const std::string& name) {
    Answer answer;
    if (name == "enter") {
        answer = Answer::kEnter;
    } else if (name == "escape") {
        answer = Answer::kEscape;
    } else if (name == "close") {
        answer = Answer::kCloseButton;
    } else if (name == "alt-f4") {
        answer = Answer::kAltF4;
    } else {
        std::fprintf(stderr, "unknown answer %s\n", name.c_str());
        return 2;
    }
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

    // An end of the session comes within a fraction of a second under Wine; over this window
    // kelvray must go on answering.
    const bool ended =
        WaitFor([&] { return !Answers(main, Milliseconds{1000}); }, Milliseconds{3000});
    if (ended) {
        std::fprintf(stderr, "kelvray stopped answering after %s\n", name.c_str());
        return 1;
    }
    std::printf("kelvray still runs after %s\n", name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "sentinel" && argc == 3) return RunSentinel(std::atoi(argv[2]));
        if (mode == "answer" && argc == 3) return AnswerQuestion(argv[2]);
        std::fprintf(stderr, "usage: power_off_driver sentinel SECONDS | answer ANSWER\n");
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "power_off_driver: %s\n", failure.what());
        return 1;
    }
}

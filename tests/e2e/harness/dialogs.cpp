// The confirmation dialog asked and answered from outside, and the texts of dialogs.
#include "dialogs.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "control_ids.h"
#include "processes.h"
#include "windows_and_input.h"

namespace kelvray::e2e {
namespace {

// One row ties an answer to its names and its action. An answer without a row in the table makes
// WayOf throw.
struct AnswerWay {
    Answer answer;
    const char* name;      // in test names and messages
    const char* argument;  // on a driver's command line
    void (*post)(HWND dialog);
};

const AnswerWay kAnswerWays[] = {
    {Answer::kEnter, "Enter", "enter", [](HWND dialog) { PostKey(dialog, VK_RETURN); }},
    {Answer::kEscape, "Escape", "escape", [](HWND dialog) { PostKey(dialog, VK_ESCAPE); }},
    {Answer::kCloseButton, "CloseButton", "close", PostCloseButton},
    {Answer::kAltF4, "AltF4", "alt-f4", PostAltF4},
};

const AnswerWay& WayOf(Answer answer) {
    for (const AnswerWay& way : kAnswerWays)
        if (way.answer == answer) return way;
    throw std::logic_error("unknown answer");
}

// `text` must equal one of the dialog's static texts exactly; `open` acts on the main window to
// bring the question up.
struct QuestionWay {
    Question question;
    const char* text;
    void (*open)(HWND main);
};

const QuestionWay kQuestionWays[] = {
    {Question::kBackupNow, "To process backup",
     [](HWND main) { PostClick(GetDlgItem(main, kIdBackupNowButton)); }},
    {Question::kPowerOffNow, "To shutdown computer now",
     [](HWND main) { PostDoubleClick(GetDlgItem(main, kIdShutdownTimeField)); }},
};

const QuestionWay& WayOf(Question question) {
    for (const QuestionWay& way : kQuestionWays)
        if (way.question == question) return way;
    throw std::logic_error("unknown question");
}

// Id and text must both match, and the text is compared with its "&" mnemonic mark included.
void ExpectButton(HWND dialog, int id, const char* text) {
    HWND button = GetDlgItem(dialog, id);
    if (!button || TextOf(button) != text)
        throw std::runtime_error(std::string("the confirmation has no \"") + text +
                                 "\" button with the id " + std::to_string(id));
}

}  // namespace

const char* AnswerName(Answer answer) {
    return WayOf(answer).name;
}

// The match is exact, case included. An unknown argument gives nullopt, so the caller decides what
// to do, where WayOf would throw.
std::optional<Answer> AnswerFromArgument(const std::string& argument) {
    for (const AnswerWay& way : kAnswerWays)
        if (argument == way.argument) return way.answer;
    return std::nullopt;
}

// Does not wait for the dialog to close; AnswerConfirmation does that itself after calling this.
void PostAnswer(HWND dialog, Answer answer) {
    WayOf(answer).post(dialog);
}

void AnswerConfirmation(HWND main, Question question, Answer answer,
                        const std::function<void()>& whileOpen) {
    const QuestionWay& way = WayOf(question);
    // The search below is limited to the main window's process, so a dialog of the same class and
    // caption in another program is not taken for this one.
    const DWORD processId = ProcessOf(main);
    way.open(main);
    HWND dialog = nullptr;
    // The condition stores the handle it finds, so `dialog` is set once the wait returns; running
    // out of time throws.
    WaitOrThrow(
        [&] {
            dialog = FindTopLevel(processId, "#32770", kConfirmCaption, true);
            return dialog != nullptr;
        },
        kWindowDeadline, std::string("the confirmation asking \"") + way.text + "\"");
    // Both questions are looked up under the same caption, so only the static text shows which one
    // is open.
    const auto texts = StaticTexts(dialog);
    if (std::find(texts.begin(), texts.end(), way.text) == texts.end())
        throw std::runtime_error(std::string("the confirmation does not ask \"") + way.text + "\"");
    ExpectButton(dialog, kIdConfirmYes, "&Yes");
    ExpectButton(dialog, kIdConfirmNo, "&No");
    HWND yes = GetDlgItem(dialog, kIdConfirmYes);
    // Enter acts on the focused button, so the answer must not be posted before the focus has
    // settled on "&Yes".
    WaitOrThrow([&] { return FocusOf(dialog) == yes; }, Milliseconds{5000},
                "\"&Yes\" to hold the focus as the confirmation opens");
    // Runs after the checks and before the answer, so the callback sees a complete, open
    // confirmation. If it throws, no answer is posted and the dialog stays open.
    if (whileOpen) whileOpen();
    PostAnswer(dialog, answer);
    // Destroyed, not only hidden: Wine takes a second or two to unmap a window on a display
    // without a window manager, and the program answers nothing until then.
    WaitOrThrow([&] { return !IsWindow(dialog); }, kWindowDeadline,
                std::string("the confirmation to close after ") + AnswerName(answer));
}

// The text control is found by its id, 0xFFFF, so a box without it throws instead of giving an
// empty text.
std::string MessageBoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) throw std::runtime_error("the message box has no text control 0xFFFF");
    return TextOf(text);
}

// Walks the direct children in their window order and does not descend into them. Statics without
// text, such as one showing only an icon, are left out, so an empty result means that no static
// carries text.
std::vector<std::string> StaticTexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Static") continue;
        std::string text = TextOf(child);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace kelvray::e2e

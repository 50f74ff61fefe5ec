// kelvray's dialogs from outside: its two questions asked, checked and answered in each way a
// user can answer them, and the texts of a message box or dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvray::e2e {

// The ways to answer the confirmation dialog: Enter, Escape, the caption's close button, Alt+F4.
enum class Answer { kEnter, kEscape, kCloseButton, kAltF4 };
const char* AnswerName(Answer answer);
// The answer that a driver's command line names: enter, escape, close or alt-f4.
std::optional<Answer> AnswerFromArgument(const std::string& argument);
void PostAnswer(HWND dialog, Answer answer);

// The program's two questions: "Backup now" clicked, and a double-click on the shutdown time.
enum class Question { kBackupNow, kPowerOffNow };

// Asks `question` in the program whose main window is `main` and answers it: the dialog is
// checked as it opens (its text, "&Yes" as IDYES and "&No" as IDNO, and "&Yes" holding the
// focus so that Enter answers Yes), `whileOpen` runs, `answer` is posted, and the call returns
// once the dialog has been destroyed. Throws std::runtime_error naming what was wrong or did
// not come.
void AnswerConfirmation(HWND main, Question question, Answer answer,
                        const std::function<void()>& whileOpen = nullptr);

// The text of a message box: its static control 0xFFFF.
std::string MessageBoxText(HWND box);
// The texts of a dialog's static controls that hold text.
std::vector<std::string> StaticTexts(HWND dialog);

}  // namespace kelvray::e2e

// Drives the built kelvray.exe from outside, through the window system only.
#include "harness.h"

#include "control_ids.h"

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

#include "pixel_canvas.h"
#include "test_folders.h"

namespace kelvray::e2e {
namespace {

using test::RemoveTree;

// WaitFor sleeps this long between two tries, so a change is noticed roughly 20 ms late at worst,
// apart from the time the condition itself takes.
constexpr Milliseconds kPollInterval{20};
// Limits each text or marker message sent to the program, so that a hung window ends the test with
// an exception instead of hanging it too.
constexpr UINT kSendTimeoutMs = 5000;

// Window coordinates are read in physical pixels, also on a display scaled above 96 DPI.
[[maybe_unused]] const bool dpiAware = SetProcessDPIAware() != FALSE;

// The number is the calling thread's last error as it stands at this call, not one saved at the
// moment of the failure.
std::string LastErrorText(const std::string& what) {
    return what + " failed with error " + std::to_string(GetLastError());
}

// EnumWindows hands its callback a single LPARAM, so the filter and the result list travel behind
// one pointer. The pointers are borrowed from TopLevelWindows, which outlives the enumeration.
struct FindArguments {
    DWORD processId;
    const std::string* className;
    std::vector<HWND>* found;
};

// Returns TRUE for windows that do not match as well, since FALSE would end the enumeration. A
// process id of 0 lets windows of every process through; the class name must match in case too.
BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    auto* arguments = reinterpret_cast<FindArguments*>(parameter);
    if (arguments->processId != 0 && ProcessOf(window) != arguments->processId) return TRUE;
    if (ClassName(window) == *arguments->className) arguments->found->push_back(window);
    return TRUE;
}

// Removes the tree, again and again while a program that is ending still holds a file in it.
void RemoveTreeWithin(const std::string& path, Milliseconds timeout) {
    // The result is dropped on purpose: both callers are destructors, so a tree that is still
    // there when the time is up is left behind rather than reported by an exception.
    WaitFor(
        [&] {
            RemoveTree(path);
            return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
        },
        timeout);
}

// Walks the tree with `root` fixed and `relative` growing, so the recorded names do not depend on
// where the tree lies: table.bin in the subfolder sub becomes "sub\table.bin". Folders get no
// entry of their own, so an empty one leaves no trace, and a missing root yields no files.
void CollectFiles(const std::string& root, const std::string& relative,
                  std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = relative.empty() ? root : root + "\\" + relative;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        // Every folder lists itself and its parent; following them would recurse without end.
        if (name == "." || name == "..") continue;
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CollectFiles(root, path, files);
        } else {
            HANDLE file = CreateFileA((root + "\\" + path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            // Stays empty for a file that cannot be opened; the file is listed all the same, so
            // its name still takes part in a comparison.
            std::string bytes;
            if (file != INVALID_HANDLE_VALUE) {
                char buffer[4096];
                DWORD got = 0;
                // At the end of a file ReadFile succeeds with zero bytes, so the count has to be
                // tested as well as the result.
                while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
                    bytes.append(buffer, got);
                CloseHandle(file);
            }
            files.emplace_back(path, bytes);
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

// An item that cannot be read comes back as an empty string, which LongTimeText treats like a "0"
// where it tests for flags.
std::string LocaleItem(LCTYPE item) {
    char buffer[256] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer) == 0) return {};
    return buffer;
}

// Builds the lParam a real key press carries: repeat count 1 in the low word, the scan code from
// bit 16, bit 29 for a held Alt, and bits 30 and 31 for a release. With scan code 0x1C the press
// is 0x001C0001 and the release 0xC01C0001.
LPARAM KeyParameter(UINT virtualKey, bool up, bool alt) {
    LPARAM parameter = 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16);
    if (alt) parameter |= LPARAM{1} << 29;
    if (up) parameter |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return parameter;
}

// Keys go to the control with the focus, as from a real keyboard. The focus belongs to the whole
// thread and may lie in another of its windows, so it counts only inside this dialog; otherwise
// the dialog itself gets the key.
HWND KeyTarget(HWND dialog) {
    HWND focus = FocusOf(dialog);
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
}

}  // namespace

// The condition is tried before the clock is looked at, so it runs at least once even with a zero
// timeout, and once more after the last sleep. The steady clock keeps the deadline unaffected by
// changes to the system time. Exceptions from the condition pass through, which WaitForWindow uses
// to give up early.
bool WaitFor(const std::function<bool()>& condition, Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// For waits whose failure makes the rest of the test pointless. `what` completes the sentence
// "waiting for ..." and is built before the wait begins, so it describes the state at that time.
void WaitOrThrow(const std::function<bool()>& condition, Milliseconds timeout,
                 const std::string& what) {
    if (!WaitFor(condition, timeout))
        throw std::runtime_error("timed out after " + std::to_string(timeout.count()) +
                                 " ms waiting for " + what);
}

// An unset variable and an empty one give the same result, because a std::string must not be built
// from a null pointer.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Under Wine the drive Z: stands for the Unix root, so "/opt/7z.exe" becomes "Z:\opt\7z.exe". A
// path that does not start with a slash, or is empty, is returned unchanged.
std::string WindowsPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

namespace {
// Stops with the variable's name here, instead of letting an empty path fail later in a copy or a
// process start.
std::string RequiredPath(const char* variable) {
    const std::string value = Environment(variable);
    if (value.empty())
        throw std::runtime_error(std::string(variable) + " is not set: run the tests with ctest");
    return WindowsPath(value);
}
}  // namespace

std::string KelvrayExe() {
    return RequiredPath("KELVRAY_EXE");
}
std::string FakeArchiverExe() {
    return RequiredPath("KELVRAY_FAKE_ARCHIVER");
}
std::string RealArchiverExe() {
    return RequiredPath("KELVRAY_7ZIP");
}

// Each part of the name rules out one clash: the process id that of test programs running side by
// side, the atomic serial that of folders within one process, and the tick count that of a
// leftover from an earlier process with the same id. An existing folder makes the creation fail,
// so a new TestFolder starts out empty.
TestFolder::TestFolder() {
    static std::atomic<int> serial{0};
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string base = temp;
    // GetTempPathA ends its path with a backslash, and the next line adds its own.
    if (!base.empty() && base.back() == '\\') base.pop_back();
    path_ = base + "\\kelvray-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++serial) + "-" + std::to_string(GetTickCount());
    if (!CreateDirectoryA(path_.c_str(), nullptr))
        throw std::runtime_error(LastErrorText("creating " + path_));
}

// For tests that need one particular path. Whatever stands there is deleted first, and the
// destructor deletes the folder again, so the path must be one the test may own. The parent folder
// must exist already.
TestFolder::TestFolder(std::string path) : path_(std::move(path)) {
    RemoveTree(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr))
        throw std::runtime_error(LastErrorText("creating " + path_));
}

TestFolder::~TestFolder() {
    // A held stand-in archiver is let go, so that nothing keeps the folder busy.
    DeleteFileA(At("archiver-hold").c_str());
    RemoveTreeWithin(path_, Milliseconds{10000});
}

// Creates the file or replaces its content. The length comes from the string, so zero bytes are
// written like any others, and no other program can open the file until it is closed.
void TestFolder::Write(const std::string& name, const std::string& bytes) const {
    HANDLE file = CreateFileA(At(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error(LastErrorText("creating " + name));
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A write that succeeds but stores fewer bytes than asked counts as a failure as well.
    if (!ok || written != bytes.size()) throw std::runtime_error(LastErrorText("writing " + name));
}

// Tells a file that cannot be opened (nullopt) from an empty one (an empty string). Sharing for
// writing lets a test read a file that another program still holds open to append to.
std::optional<std::string> TestFolder::Read(const std::string& name) const {
    HANDLE file = CreateFileA(At(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// True for a folder as well as for a file.
bool TestFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(At(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TestFolder::Remove(const std::string& name) const {
    if (!DeleteFileA(At(name).c_str())) throw std::runtime_error(LastErrorText("deleting " + name));
}

// Creates one level only and fails when the folder exists, so parents have to be made first and
// each name just once.
void TestFolder::MakeFolder(const std::string& name) const {
    if (!CreateDirectoryA(At(name).c_str(), nullptr))
        throw std::runtime_error(LastErrorText("creating folder " + name));
}

// FALSE lets the copy replace a file that already has this name.
void TestFolder::CopyIn(const std::string& source, const std::string& name) const {
    if (!CopyFileA(source.c_str(), At(name).c_str(), FALSE))
        throw std::runtime_error(LastErrorText("copying " + source));
}

// Returns pairs of relative path and content, so comparing two results compares whole trees. With
// `under` set to "data", "notes.txt" becomes "data\notes.txt", which matches an archive that
// stores the source folder's name in front of its files.
std::vector<std::pair<std::string, std::string>> FilesBelow(const std::string& folder,
                                                            const std::string& under) {
    std::vector<std::pair<std::string, std::string>> files;
    CollectFiles(folder, "", files);
    if (!under.empty())
        for (auto& file : files) file.first = under + "\\" + file.first;
    // The order in which a folder lists its files depends on the file system, so without sorting
    // equal trees could compare as different.
    std::sort(files.begin(), files.end());
    return files;
}

// Gives an empty string when the window is already gone, so that window simply matches no class.
std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className) {
    std::vector<HWND> found;
    FindArguments arguments{processId, &className, &found};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&arguments));
    return found;
}

// Returns the first match in the order of the enumeration, or null. A null title accepts every
// caption, while an empty one accepts only windows without a caption.
HWND FindTopLevel(DWORD processId, const std::string& className, const char* title,
                  bool visibleOnly) {
    for (HWND window : TopLevelWindows(processId, className)) {
        if (visibleOnly && !IsWindowVisible(window)) continue;
        if (title) {
            // For another process's window this reads the caption without sending a message,
            // so a busy program does not stall the search.
            char caption[256] = {};
            GetWindowTextA(window, caption, sizeof caption);
            if (std::strcmp(caption, title) != 0) continue;
        }
        return window;
    }
    return nullptr;
}

DWORD ThreadOf(HWND window) {
    return GetWindowThreadProcessId(window, nullptr);
}

DWORD ProcessOf(HWND window) {
    // Keeps its 0 when the window no longer exists, so a window that vanishes during a search is
    // not counted for a real process id.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::string TextOf(HWND window) {
    // The text may change between asking its length and fetching it (the status line is set
    // while a test polls it), so a text that fills the buffer is fetched again with more room.
    for (;;) {
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs,
                                 &length))
            throw std::runtime_error("window " + ClassName(window) +
                                     " did not answer WM_GETTEXTLENGTH");
        // The spare 64 characters absorb small growth. If the length was 10, the buffer holds 74
        // and at most 73 characters are copied beside the closing zero; exactly 73 may mean a cut
        // text and leads to another round.
        std::string text(length + 64, '\0');
        DWORD_PTR copied = 0;
        // The system carries the text of WM_GETTEXT across processes, so a buffer in this process
        // can be passed.
        if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(),
                                 reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, kSendTimeoutMs,
                                 &copied))
            throw std::runtime_error("window " + ClassName(window) + " did not answer WM_GETTEXT");
        if (copied + 1 < text.size()) {
            text.resize(copied);
            return text;
        }
    }
}

// Sends the message itself because SetWindowText does not change a control that belongs to another
// process.
void SetTextOf(HWND window, const std::string& text) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_NORMAL, kSendTimeoutMs, &result))
        throw std::runtime_error("window " + ClassName(window) + " did not answer WM_SETTEXT");
}

// WM_NULL does nothing in the receiver, so a reply shows only that its thread still handles
// messages. A window that no longer exists counts as not answering.
bool Answers(HWND window, Milliseconds timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL,
                               static_cast<UINT>(timeout.count()), &result) != 0;
}

// GetFocus sees only the calling thread's own windows, so the focus is asked from the thread that
// owns `window`. Null means either that nothing there has the focus or that the query failed.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(ThreadOf(window), &info)) return nullptr;
    return info.hwndFocus;
}

// Posted, not sent: a handler that opens a question returns only once it is answered, and a sent
// click would keep the test waiting for an answer it has to give itself.
void PostClick(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

// Reproduces the order Windows uses for a real double click, in which the second press arrives as
// WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN. Client coordinates start at 0, so half of right and
// bottom is the centre.
void PostDoubleClick(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    const LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
    PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
}

void PostKey(HWND dialog, UINT virtualKey) {
    // Chosen once for both messages, because the press may already move the focus or close the
    // dialog before the release is posted.
    HWND target = KeyTarget(dialog);
    PostMessageA(target, WM_KEYDOWN, virtualKey, KeyParameter(virtualKey, false, false));
    PostMessageA(target, WM_KEYUP, virtualKey, KeyParameter(virtualKey, true, false));
}

// With Alt held, keys arrive as WM_SYSKEYDOWN and WM_SYSKEYUP with bit 29 set; the default window
// procedure turns that F4 into a request to close the window.
void PostAltF4(HWND dialog) {
    HWND target = KeyTarget(dialog);
    PostMessageA(target, WM_SYSKEYDOWN, VK_F4, KeyParameter(VK_F4, false, true));
    PostMessageA(target, WM_SYSKEYUP, VK_F4, KeyParameter(VK_F4, true, true));
}

// SC_CLOSE is the command the frame's own close button gives, so the window sees the same as after
// a mouse click there.
void PostCloseButton(HWND window) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace {

// Ties together everything known about one answer, so that test names, driver arguments and the
// posted input cannot drift apart.
struct AnswerWay {
    Answer answer;
    const char* name;      // in test names and messages
    const char* argument;  // on a driver's command line
    void (*post)(HWND dialog);
};

// Every Answer needs a row here, since WayOf throws for one without; the argument texts must
// differ, because AnswerFromArgument takes the first match.
const AnswerWay kAnswerWays[] = {
    {Answer::kEnter, "Enter", "enter", [](HWND dialog) { PostKey(dialog, VK_RETURN); }},
    {Answer::kEscape, "Escape", "escape", [](HWND dialog) { PostKey(dialog, VK_ESCAPE); }},
    {Answer::kCloseButton, "CloseButton", "close", PostCloseButton},
    {Answer::kAltF4, "AltF4", "alt-f4", PostAltF4},
};

// The reference points into the constant table and stays valid for the whole run.
const AnswerWay& WayOf(Answer answer) {
    for (const AnswerWay& way : kAnswerWays)
        if (way.answer == answer) return way;
    throw std::logic_error("unknown answer");
}

// Pairs the exact text the confirmation must show with the action in the main window that brings
// it up.
struct QuestionWay {
    Question question;
    const char* text;
    void (*open)(HWND main);
};

// The openers only post their input and return at once, which leaves AnswerConfirmation free to
// look for the dialog they cause.
const QuestionWay kQuestionWays[] = {
    {Question::kBackupNow, "To process backup",
     [](HWND main) { PostClick(GetDlgItem(main, kIdSpeedButton2)); }},
    {Question::kPowerOffNow, "To shutdown computer now",
     [](HWND main) { PostDoubleClick(GetDlgItem(main, kIdEdit2)); }},
};

const QuestionWay& WayOf(Question question) {
    for (const QuestionWay& way : kQuestionWays)
        if (way.question == question) return way;
    throw std::logic_error("unknown question");
}

// The button must have both the expected id and the expected caption. The ampersand that marks the
// access key is part of the window text, so it belongs in `text`.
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

std::optional<Answer> AnswerFromArgument(const std::string& argument) {
    for (const AnswerWay& way : kAnswerWays)
        if (argument == way.argument) return way.answer;
    return std::nullopt;
}

void PostAnswer(HWND dialog, Answer answer) {
    WayOf(answer).post(dialog);
}

// Opens the question, checks its text, buttons and first focus, runs `whileOpen`, and only then
// answers. Any step that does not go as expected throws, so a return means the right question was
// asked and its window is gone. The program's handler may still be running at that point.
void AnswerConfirmation(HWND main, Question question, Answer answer,
                        const std::function<void()>& whileOpen) {
    const QuestionWay& way = WayOf(question);
    const DWORD processId = ProcessOf(main);
    way.open(main);
    HWND dialog = nullptr;
    WaitOrThrow(
        [&] {
            // "#32770" is the class of all standard dialogs, so the caption is needed to pick out
            // the confirmation.
            dialog = FindTopLevel(processId, "#32770", kConfirmCaption, true);
            return dialog != nullptr;
        },
        kWindowDeadline, std::string("the confirmation asking \"") + way.text + "\"");
    const auto texts = StaticTexts(dialog);
    if (std::find(texts.begin(), texts.end(), way.text) == texts.end())
        throw std::runtime_error(std::string("the confirmation does not ask \"") + way.text + "\"");
    ExpectButton(dialog, kIdConfirmYes, "&Yes");
    ExpectButton(dialog, kIdConfirmNo, "&No");
    HWND yes = GetDlgItem(dialog, kIdConfirmYes);
    // PostAnswer sends keys to the control that has the focus, so an Enter posted before the focus
    // has settled might not reach the Yes button.
    WaitOrThrow([&] { return FocusOf(dialog) == yes; }, Milliseconds{5000},
                "\"&Yes\" to hold the focus as the confirmation opens");
    // May be empty; otherwise it runs while the question is still waiting for its answer.
    if (whileOpen) whileOpen();
    PostAnswer(dialog, answer);
    // Destroyed, not only hidden: Wine takes a second or two to unmap a window on a display
    // without a window manager, and the program answers nothing until then.
    WaitOrThrow([&] { return !IsWindow(dialog); }, kWindowDeadline,
                std::string("the confirmation to close after ") + AnswerName(answer));
}

std::string MessageBoxText(HWND box) {
    // 0xFFFF is the id Windows gives the text control of a message box.
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) throw std::runtime_error("the message box has no text control 0xFFFF");
    return TextOf(text);
}

// Looks at direct children only. Static controls without text, such as one that holds an icon, are
// left out.
std::vector<std::string> StaticTexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Static") continue;
        std::string text = TextOf(child);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

// Counts pixels as they appear on the screen, not as the program claims to have painted them.
// Nullopt means that no reading was possible; a result of zeros means that the label was visible
// without either colour.
std::optional<InkCount> CountInk(HWND control, HWND topLevel) {
    RECT area;
    if (!GetWindowRect(control, &area)) return std::nullopt;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    // The screen shows the label only where no other window lies over it.
    const POINT probes[] = {{area.left + 1, area.top + 1},
                            {area.right - 2, area.top + 1},
                            {area.left + 1, area.bottom - 2},
                            {area.right - 2, area.bottom - 2},
                            {(area.left + area.right) / 2, (area.top + area.bottom) / 2}};
    // One covered probe discards the whole reading. The right and bottom edges of a RECT lie
    // outside it: for an area from 100 to 200 the outer probes are at 101 and 198, each one pixel
    // inside the border. GA_ROOT climbs from the control under the point to its top-level window.
    for (POINT probe : probes) {
        HWND under = WindowFromPoint(probe);
        if (!under || GetAncestor(under, GA_ROOT) != topLevel) return std::nullopt;
    }
    const WindowDc screen;
    test::PixelCanvas canvas(width, height);
    const std::uint32_t* const pixels = canvas.Pixels();
    const bool copied = pixels && BitBlt(canvas.Dc(), 0, 0, width, height, screen.get(), area.left,
                                         area.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch, so the copy has to be completed before the
    // pixels are read straight from memory.
    GdiFlush();
    InkCount count;
    for (int i = 0; copied && i < canvas.Count(); ++i) {
        // The top byte carries no colour and is masked off. Only the exact values count, green
        // 0x008000 and red 0xFF0000, so the blended pixels at the edges of smoothed letters are
        // ignored.
        const std::uint32_t colour = pixels[i] & 0x00FFFFFFu;
        if (colour == 0x00008000u) ++count.green;
        if (colour == 0x00FF0000u) ++count.red;
    }
    if (!copied) return std::nullopt;
    return count;
}

// Returns "green" or "red", or else a description of the last reading, so that a failed comparison
// in a test shows what was on the screen.
std::string InkColour(HWND control, HWND topLevel, Milliseconds timeout) {
    // A bold 24-pixel text has far more solid pixels than this; stray pixels do not reach it.
    constexpr int kEnough = 20;
    std::string seen = "the status line covered by another window";
    std::string verdict;
    WaitFor(
        [&] {
            const auto count = CountInk(control, topLevel);
            if (!count) return false;
            seen = "green pixels " + std::to_string(count->green) + ", red pixels " +
                   std::to_string(count->red);
            // A verdict needs enough of one colour and none of the other: 25 green pixels with 3
            // red ones decide nothing, and the label is read again.
            if (count->green >= kEnough && count->red == 0) verdict = "green";
            if (count->red >= kEnough && count->green == 0) verdict = "red";
            return !verdict.empty();
        },
        timeout);
    return verdict.empty() ? seen : verdict;
}

// Waits for the opposite, a probe that goes unanswered for a second. Running out of the three
// seconds without one is therefore the good result.
bool KeepsAnswering(HWND main) {
    return !WaitFor([&] { return !Answers(main, Milliseconds{1000}); }, Milliseconds{3000});
}

// Shared entry point of the drivers. `run` returns its exit code, or nullopt for arguments it does
// not accept, which prints the usage and gives 2; an exception is printed and gives 1.
int DriverMain(int argc, char** argv, const char* usage,
               const std::function<std::optional<int>(const std::vector<std::string>&)>& run) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        // Handled before `run` sees the arguments: "sentinel 30" turns the driver into a program
        // that only keeps a window open for 30 seconds.
        if (arguments.size() == 2 && arguments[0] == "sentinel")
            return RunSentinel(std::stoi(arguments[1]));
        if (const auto code = run(arguments)) return *code;
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "driver", failure.what());
        return 1;
    }
}

// Matches the parent as well as the name, so the same program started by someone else is not
// counted. The names in the snapshot carry no path, and their case is ignored.
std::vector<DWORD> ChildProcesses(DWORD parentId, const std::string& exeName) {
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error(LastErrorText("process snapshot"));
    PROCESSENTRY32 entry{};
    // Process32First fails unless the size is filled in.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parentId &&
            _stricmp(entry.szExeFile, exeName.c_str()) == 0)
            children.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return children;
}

// Starts the program with `folder` as its current directory and returns as soon as the process
// exists. Its window may come later; Main waits for it.
Kelvray::Kelvray(const std::string& folder, std::optional<WORD> showCommand) {
    const std::string exe = KelvrayExe();
    // Quoted because the path may contain blanks. CreateProcessA also needs a buffer it may write
    // to, hence a string that is not const.
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showCommand;
    }
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &started))
        throw std::runtime_error(LastErrorText("starting " + exe));
    CloseHandle(started.hThread);
    // The open handle keeps the exit code readable after the program has ended and its process id
    // from being given to another process.
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
}

// Leaves no program behind after a failed test: Close ends it by force if it does not close by
// itself. The handle goes last because Running and Close need it.
Kelvray::~Kelvray() {
    if (Running()) Close();
    CloseHandle(process_);
}

// A zero timeout makes this a mere look at the process, not a wait.
bool Kelvray::Running() const {
    return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

HWND Kelvray::WaitForWindow(const std::string& className, const char* title, bool visibleOnly,
                            Milliseconds timeout) const {
    HWND found = nullptr;
    WaitOrThrow(
        [&] {
            found = FindTopLevel(processId_, className, title, visibleOnly);
            // Checked only when no window was found: a program that has ended will never show one,
            // so the wait stops at once with the real cause instead of using up its timeout.
            if (!found && !Running())
                throw std::runtime_error("kelvray ended while a window of class " + className +
                                         " was awaited");
            return found != nullptr;
        },
        timeout,
        (visibleOnly ? "a visible window of class " : "a window of class ") + className +
            (title ? std::string(" titled \"") + title + "\"" : std::string()));
    return found;
}

HWND Kelvray::Main() {
    // The handle is kept between calls and looked up again once that window has been destroyed.
    if (!main_ || !IsWindow(main_)) main_ = WaitForWindow("TMain", nullptr, true);
    return main_;
}

HWND Kelvray::Control(int id) {
    HWND control = GetDlgItem(Main(), id);
    if (!control) throw std::runtime_error("the main window has no control " + std::to_string(id));
    return control;
}

// Posts the message an elapsed timer would cause, so tests need not wait for the real interval. It
// returns before the program has handled it; Sync waits for that.
void Kelvray::Tick(unsigned timerId) {
    PostMessageA(Main(), WM_TIMER, timerId, 0);
}

// Runs a console program to its end with its output discarded; returns its exit code.
DWORD RunToEnd(std::string commandLine, const std::string& folder) {
    // A child gets the NUL handle only if the handle is inheritable and CreateProcessA is told to
    // pass handles on; both are set here.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul =
        CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION started{};
    // Without a separate program name, Windows takes the first, possibly quoted, word of the
    // command line as the program. The line is a copy of the caller's, as the call may write into
    // it.
    const BOOL ok = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.c_str(), &startup, &started);
    CloseHandle(nul);
    if (!ok) throw std::runtime_error("could not start " + commandLine);
    CloseHandle(started.hThread);
    const DWORD waited = WaitForSingleObject(started.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    // A program that overruns its minute is ended and its handle closed before the exception below
    // is thrown, so the exit code is returned only for a program that ended by itself.
    if (waited != WAIT_OBJECT_0) TerminateProcess(started.hProcess, 255);
    CloseHandle(started.hProcess);
    if (waited != WAIT_OBJECT_0) throw std::runtime_error(commandLine + " did not end in 60 s");
    return code;
}

// Keeps a plain window alive for the given time. The code 3 is returned only after the full time,
// and it differs from the 1 and 2 that DriverMain uses for failures.
int RunSentinel(int seconds) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kSentinelClass;
    RegisterClassA(&windowClass);
    CreateWindowA(kSentinelClass, "sentinel", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                  windowClass.hInstance, nullptr);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
        // Wakes for messages as well as for the end of the time; with a plain sleep the window
        // would not answer while it waits.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    return 3;
}

void MakeSampleSource(const TestFolder& folder) {
    folder.MakeFolder("data");
    folder.MakeFolder("data\\sub");
    folder.Write("data\\notes.txt", "first file\r\n");
    // The explicit length is needed because the data starts with a zero byte: four bytes from the
    // escapes and seven for " binary" make 11.
    folder.Write("data\\sub\\table.bin", std::string("\x00\x01\x02\xFF binary", 11));
}

// Uses the 7z.exe in the test folder itself, so one must have been copied there.
DWORD UnpackArchive(const TestFolder& folder, const std::string& archive) {
    return UnpackArchive(folder, archive, folder.At("7z.exe"));
}

// Unpacks into "unpacked" and returns the archiver's exit code, 0 meaning no error. The folder is
// created here, so a second call for the same test folder throws.
DWORD UnpackArchive(const TestFolder& folder, const std::string& archive,
                    const std::string& archiver) {
    folder.MakeFolder("unpacked");
    // The command x keeps the folders stored in the archive, -y answers every prompt with yes so
    // that nothing waits for input, and -o takes its folder without a blank.
    return RunToEnd(
        "\"" + archiver + "\" x -y -o" + folder.At("unpacked") + " " + folder.At(archive),
        folder.Path());
}

namespace {

constexpr const char* kSevenZipKey = "SOFTWARE\\7-Zip";

std::string ProgramFilesSevenZip() {
    const std::string programFiles = Environment("ProgramFiles");
    if (programFiles.empty()) throw std::runtime_error("%ProgramFiles% is not set");
    return programFiles + "\\7-Zip";
}

}  // namespace

// Puts 7-Zip where its installer would, for as long as the object lives. Setting it up writes
// below Program Files and, with kMachine, to HKEY_LOCAL_MACHINE, so the tests need the rights for
// both.
InstalledArchiver::InstalledArchiver(Registry registry)
    : folder_(ProgramFilesSevenZip()), exe_(folder_ + "\\7z.exe") {
    // A folder that exists already is accepted.
    if (!CreateDirectoryA(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error(LastErrorText("creating " + folder_));
    if (!CopyFileA(RealArchiverExe().c_str(), exe_.c_str(), FALSE))
        throw std::runtime_error(LastErrorText("copying 7-Zip to " + exe_));
    if (registry == Registry::kNone) return;
    HKEY key = nullptr;
    // The 64-bit view is named outright, because a 32-bit test program would otherwise be
    // redirected to the separate 32-bit part of the registry.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create HKEY_LOCAL_MACHINE\\SOFTWARE\\7-Zip");
    // Set before the values are written, so the destructor removes the key whatever becomes of
    // them.
    createdKey_ = true;
    // As 7-Zip's installer writes them: the folder with a closing backslash.
    const std::string value = folder_ + "\\";
    for (const char* name : {"Path64", "Path"}) {
        // The size of a REG_SZ value includes its closing zero, hence the added 1.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    RegCloseKey(key);
}

InstalledArchiver::~InstalledArchiver() {
    // Names the same registry view as the constructor, and does so only if this object opened the
    // key there.
    if (createdKey_) RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, KEY_WOW64_64KEY, 0);
    // A 7-Zip still running from there (a failed test) is given time to end.
    RemoveTreeWithin(folder_, Milliseconds{10000});
}

// Lets a test refuse to start over an existing installation, whose folder and key
// InstalledArchiver would remove at its end. Either the program file or the key in one of the two
// registry views is enough.
bool ArchiverInstalled() {
    if (GetFileAttributesA((ProgramFilesSevenZip() + "\\7z.exe").c_str()) !=
        INVALID_FILE_ATTRIBUTES)
        return true;
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSevenZipKey, 0, KEY_READ | view, &key) ==
            ERROR_SUCCESS) {
            RegCloseKey(key);
            return true;
        }
    }
    return false;
}

void Kelvray::Sync() {
    SettlePostedMessages(Main());
}

void SettlePostedMessages(HWND main) {
    // A sent message is handled before the posted ones that wait in the queue, so it proves
    // nothing; a posted marker is handled after them. The marker is a text limit on the hidden
    // Edit6 just below the largest, a new one each time, so that an earlier one cannot pass.
    static WPARAM serial = 0;
    // The first marker is 0x7FFF0001; the mask keeps the counter in the low 16 bits, so the marker
    // stays within the range of a positive 32-bit limit.
    const WPARAM marker = 0x7FFF0000 + (++serial & 0xFFFF);
    HWND field = GetDlgItem(main, kIdEdit6);
    if (!field) throw std::runtime_error("the main window has no Edit6");
    if (!PostMessageA(field, EM_SETLIMITTEXT, marker, 0))
        throw std::runtime_error("could not post to Edit6");
    // Once the field reports this marker as its limit, the messages posted to the same thread
    // before it have been taken from the queue.
    WaitOrThrow(
        [&] {
            DWORD_PTR limit = 0;
            if (!SendMessageTimeoutA(field, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, kSendTimeoutMs,
                                     &limit))
                throw std::runtime_error("Edit6 did not answer EM_GETLIMITTEXT");
            return limit == marker;
        },
        kWindowDeadline, "kelvray to handle the messages posted to it");
}

HWND Kelvray::WaitForDialog(const char* caption, Milliseconds timeout) const {
    return WaitForWindow("#32770", caption, true, timeout);
}

void Kelvray::WaitGone(HWND window, Milliseconds timeout) const {
    // A hidden window counts as gone here, unlike in AnswerConfirmation. The class name for the
    // message is read before the wait starts, while the window can still be asked.
    WaitOrThrow([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout,
                "window of class " + ClassName(window) + " to close");
}

// Returns the exit code if the program has ended by itself, now or earlier, and nullopt if it had
// to be killed. The main window is looked up even when hidden, and without waiting for it as Main
// would.
std::optional<DWORD> Kelvray::Close(Milliseconds timeout) {
    if (Running()) {
        HWND main = FindTopLevel(processId_, "TMain", nullptr, false);
        if (main) PostMessageA(main, WM_CLOSE, 0, 0);
        if (!main ||
            WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
            TerminateProcess(process_, 255);
            // TerminateProcess only starts the ending; after this wait the program no longer holds
            // its files.
            WaitForSingleObject(process_, INFINITE);
            return std::nullopt;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

// Asks nothing of the program and leaves it running when the time is up.
std::optional<DWORD> Kelvray::WaitForExit(Milliseconds timeout) {
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

// Keeps a test from running across midnight, where SecondOfDay starts again at 0 and TodayStamp
// changes. With 0 before and 180 seconds after, 23:56:59 still fits, while 23:57:00 (86220 + 180 =
// 86400) waits for the new day.
void WaitForClockRoom(std::chrono::seconds before, std::chrono::seconds after) {
    const auto fits = [&] {
        const int second = SecondOfDay();
        return second >= before.count() && second + after.count() < 86400;
    };
    if (fits()) return;
    // Past the day's end the room comes with the next day, `before` after its start.
    WaitOrThrow(fits, before + after + std::chrono::minutes{1}, "room on the clock for the test");
}

std::string TodayStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[16];
    // Zero-padded to eight digits, so 7 March 2024 gives "20240307".
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return stamp;
}

// Local time, as 12:34:56 gives 45296. Two values can be compared only within one day.
int SecondOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

std::string LongTimeText(int secondOfDay) {
    // The program writes the hour, the locale's separator, minutes and seconds, and the
    // designator before or after as the locale's number items say.
    const bool twelveHour = LocaleItem(LOCALE_ITIME) == "0";
    const bool leadingZero =
        LocaleItem(LOCALE_ITLZERO) != "0" && !LocaleItem(LOCALE_ITLZERO).empty();
    const bool markFirst =
        LocaleItem(LOCALE_ITIMEMARKPOSN) != "0" && !LocaleItem(LOCALE_ITIMEMARKPOSN).empty();
    // The quotes make GetTimeFormatA copy the separator as it is, so letters in it are not taken
    // for parts of the picture.
    const std::string separator = "'" + LocaleItem(LOCALE_STIME) + "'";
    std::string picture = twelveHour ? (leadingZero ? "hh" : "h") : (leadingZero ? "HH" : "H");
    picture += separator + "mm" + separator + "ss";
    if (twelveHour) picture = markFirst ? "tt " + picture : picture + " tt";
    SYSTEMTIME time;
    GetLocalTime(&time);
    // For 45296 this gives hour 12, then 754 whole minutes modulo 60 = 34, and second 56.
    time.wHour = static_cast<WORD>(secondOfDay / 3600);
    time.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    time.wSecond = static_cast<WORD>(secondOfDay % 60);
    time.wMilliseconds = 0;
    char text[128] = {};
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, picture.c_str(), text, sizeof text);
    return text;
}

// Formats every second from `from` to `to`, both included, and compares, which avoids parsing a
// time in the user's locale. The rest of the text must match completely, and a range that runs
// backwards matches nothing.
bool IsPrefixAndTimeBetween(const std::string& text, const std::string& prefix, int from, int to) {
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string time = text.substr(prefix.size());
    for (int second = from; second <= to; ++second)
        if (time == LongTimeText(second)) return true;
    return false;
}

}  // namespace kelvray::e2e

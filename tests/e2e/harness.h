// Drives the built kelvray.exe from outside, through the window system only: a fresh folder of
// its own, the process, its windows, fields, buttons, dialogs, status-line colour and clock.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvray::e2e {

using Milliseconds = std::chrono::milliseconds;

// A wait that outlives this has found a fault (or a machine far too slow to test on).
inline constexpr Milliseconds kWindowDeadline{20000};

// Polls until `condition` holds or `timeout` has passed; returns whether it held.
bool WaitFor(const std::function<bool()>& condition, Milliseconds timeout);

// Like WaitFor, but a timeout throws std::runtime_error naming `what`.
void WaitOrThrow(const std::function<bool()>& condition, Milliseconds timeout,
                 const std::string& what);

// The variable's value, or empty when it is not set.
std::string Environment(const char* name);

// A path as this process sees it: "/x/y" (as cmake and ./test hand them over) becomes "Z:\x\y".
std::string WindowsPath(const std::string& path);

// The program under test and the archivers, from KELVRAY_EXE, KELVRAY_FAKE_ARCHIVER and
// KELVRAY_7ZIP; throws when the variable is not set.
std::string KelvrayExe();
std::string FakeArchiverExe();
std::string RealArchiverExe();

// A fresh, empty folder under the temporary folder, removed with all it holds at the end.
class TestFolder {
  public:
    TestFolder();
    // The folder at exactly `path` (what was left there by an earlier run removed first).
    explicit TestFolder(std::string path);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string At(const std::string& name) const { return path_ + "\\" + name; }

    void Write(const std::string& name, const std::string& bytes) const;
    std::optional<std::string> Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void Remove(const std::string& name) const;
    void MakeFolder(const std::string& name) const;
    void CopyIn(const std::string& source, const std::string& name) const;

  private:
    std::string path_;
};

// A small tree to back up in `folder`: data\notes.txt and data\sub\table.bin (binary bytes).
void MakeSampleSource(const TestFolder& folder);

// Extracts `archive` (relative to `folder`) into the folder "unpacked" with the 7z.exe that
// stands in `folder`; returns 7-Zip's exit code.
DWORD UnpackArchive(const TestFolder& folder, const std::string& archive);
// The same with the 7-Zip at `archiver`.
DWORD UnpackArchive(const TestFolder& folder, const std::string& archive,
                    const std::string& archiver);

// 7-Zip as its installer leaves it, in the test's Wine prefix: the real archiver copied to
// %ProgramFiles%\7-Zip\7z.exe and, with kMachine, the installer's values Path64 and Path of
// HKEY_LOCAL_MACHINE\SOFTWARE\7-Zip (64-bit view) naming that folder. All of it is removed
// when the object goes, so that the tests after it find no 7z.exe anywhere again.
class InstalledArchiver {
  public:
    enum class Registry { kNone, kMachine };
    explicit InstalledArchiver(Registry registry);
    ~InstalledArchiver();
    InstalledArchiver(const InstalledArchiver&) = delete;
    InstalledArchiver& operator=(const InstalledArchiver&) = delete;

    const std::string& Exe() const { return exe_; }

  private:
    std::string folder_;
    std::string exe_;
    bool createdKey_ = false;
};

// Whether 7z.exe stands in %ProgramFiles%\7-Zip or HKEY_LOCAL_MACHINE\SOFTWARE\7-Zip exists, in
// either view: what a test that wants no 7z.exe anywhere checks first.
bool ArchiverInstalled();

// Every file below `folder`, as relative path and bytes, sorted by path; with `under`, each path
// starts with that folder, as an archive of `folder` holds them.
std::vector<std::pair<std::string, std::string>> FilesBelow(const std::string& folder,
                                                            const std::string& under = "");

// Window queries. A process id of 0 matches any process.
std::string ClassName(HWND window);
std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className);
HWND FindTopLevel(DWORD processId, const std::string& className, const char* title,
                  bool visibleOnly);
DWORD ThreadOf(HWND window);
DWORD ProcessOf(HWND window);

// Text through WM_GETTEXT / WM_SETTEXT with a timeout, so that a hung program fails a test
// instead of hanging it; a window that does not answer in time throws.
std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);

// Whether the window's thread handles a sent message within `timeout`.
bool Answers(HWND window, Milliseconds timeout);

// The focused window of `window`'s GUI thread, or null.
HWND FocusOf(HWND window);

// Input, all posted so that a modal loop that it opens does not block this process.
void PostClick(HWND button);
void PostDoubleClick(HWND control);
// A key pressed and released at the focused control of `dialog`'s thread (or the dialog).
void PostKey(HWND dialog, UINT virtualKey);
// Alt+F4 at the focused control of `dialog`'s thread.
void PostAltF4(HWND dialog);
// What the close button of the caption bar does.
void PostCloseButton(HWND window);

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

// Pixels of the control's screen area in the status line's two ink colours.
struct InkCount {
    int green = 0;  // red 0, green 128, blue 0
    int red = 0;    // red 255, green 0, blue 0
};
// Captures what the screen shows of `control`; nullopt while another window covers it.
std::optional<InkCount> CountInk(HWND control, HWND topLevel);

// The status line's colour as the screen shows it: "green", "red", or what was seen instead.
std::string InkColour(HWND control, HWND topLevel, Milliseconds timeout);

// Returns once every message posted to the program's GUI thread before it has been handled,
// also inside a modal box's loop.
void SettlePostedMessages(HWND main);

// Runs a console program to its end in `folder` with its output discarded; returns its exit
// code. Throws when it cannot start or does not end within 60 s.
DWORD RunToEnd(std::string commandLine, const std::string& folder);

// A windowed program that only waits, for a session-end test to watch beside kelvray. Returns 3
// when its time runs out, so that an end before that came from outside.
int RunSentinel(int seconds);
inline constexpr const char* kSentinelClass = "KelvraySentinel";

// Whether the program goes on answering over the seconds in which Wine would end the session
// after a power-off request (it does so within a fraction of a second).
bool KeepsAnswering(HWND main);

// The main function of a driver that a script runs in a throwaway prefix, where the verdict is
// the script's: "sentinel SECONDS" runs RunSentinel; other arguments go to `run`, which returns
// the exit code, or nullopt for arguments it does not take, and then `usage` is printed and 2
// returned. An exception is printed and returns 1.
int DriverMain(int argc, char** argv, const char* usage,
               const std::function<std::optional<int>(const std::vector<std::string>&)>& run);

// Processes named `exeName` whose parent is `parentId`.
std::vector<DWORD> ChildProcesses(DWORD parentId, const std::string& exeName);

// The started program, its windows and its end.
class Kelvray {
  public:
    // Starts KelvrayExe() with `folder` as its current directory; `showCommand` goes into its
    // start-up information when given.
    explicit Kelvray(const std::string& folder, std::optional<WORD> showCommand = std::nullopt);
    ~Kelvray();
    Kelvray(const Kelvray&) = delete;
    Kelvray& operator=(const Kelvray&) = delete;

    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_; }
    bool Running() const;

    // A top-level window of this process, waited for.
    HWND WaitForWindow(const std::string& className, const char* title, bool visibleOnly,
                       Milliseconds timeout = kWindowDeadline) const;
    // The main window once it is visible.
    HWND Main();
    HWND Control(int id);
    std::string Text(int id) { return TextOf(Control(id)); }
    void SetText(int id, const std::string& text) { SetTextOf(Control(id), text); }
    void Click(int id) { PostClick(Control(id)); }
    // A timer's tick at once.
    void Tick(unsigned timerId);
    // Returns once every message posted to the program before it has been handled.
    void Sync();

    // A dialog box (class "#32770") of this process with the caption, waited for.
    HWND WaitForDialog(const char* caption, Milliseconds timeout = kWindowDeadline) const;
    void WaitGone(HWND window, Milliseconds timeout = kWindowDeadline) const;

    // Asks the main window to close (WM_CLOSE), waits, and ends the process if it is still
    // running after `timeout`. Returns the exit code, or nullopt when it had to be ended.
    std::optional<DWORD> Close(Milliseconds timeout = Milliseconds{10000});
    // Waits for the process to end by itself; returns its exit code then.
    std::optional<DWORD> WaitForExit(Milliseconds timeout);

  private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    HWND main_ = nullptr;
};

// The clock as the program sees it.
// The program compares times of the day without wrapping past midnight, and names its archive
// with the day of its start, so a test whose field times lie up to `before` behind now and whose
// ticks and readings lie up to `after` ahead must not straddle midnight. Returns at once when
// they fit into today; otherwise waits, at most before + after, until they do.
void WaitForClockRoom(std::chrono::seconds before, std::chrono::seconds after);
// Today's local date as yyyymmdd.
std::string TodayStamp();
// The local time as a second of the day.
int SecondOfDay();
// The long-time text of a second of the day under the user's regional settings.
std::string LongTimeText(int secondOfDay);
// Whether `text` is `prefix` followed by the long-time text of a second in [from, to].
bool IsPrefixAndTimeBetween(const std::string& text, const std::string& prefix, int from, int to);

}  // namespace kelvray::e2e

// Activation on a desktop shared with another program: after a question or a report the main
// window is in front again with the field that had the focus; a report opened while the window
// is hidden comes to the front, and the window brought back shows the report in front of it;
// a second copy on the same settings file shows the first copy's window and ends.
#include <ostream>
#include <string>
#include <vector>

#include "row_names.h"
#include "settings_file_claim.h"
#include "unattended_test.h"
#include "window_messages.h"

// After windows.h, which it needs.
#include <sddl.h>

namespace kelvray::e2e {
namespace {

using test::operator<<;

// Another program's window on the screen, started before kelvray, so that it lies behind it.
class OtherProgram {
  public:
    OtherProgram() {
        if (Environment("KELVRAY_SENTINEL").empty())
            throw std::runtime_error("KELVRAY_SENTINEL is not set");
        const std::string exe = WindowsPath(Environment("KELVRAY_SENTINEL"));
        std::string commandLine = "\"" + exe + "\" sentinel 300";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &started))
            throw std::runtime_error("the other program did not start");
        CloseHandle(started.hThread);
        process_ = started.hProcess;
        WaitOrThrow(
            [&] {
                window_ = FindTopLevel(started.dwProcessId, kSentinelClass, nullptr, false);
                return window_ != nullptr;
            },
            kWindowDeadline, "the other program's window");
        // The sentinel makes its window hidden; on the screen it is what a user has open.
        ShowWindow(window_, SW_SHOWNORMAL);
        SetForegroundWindow(window_);
        WaitOrThrow([&] { return GetForegroundWindow() == window_; }, kWindowDeadline,
                    "the other program's window in front");
    }
    ~OtherProgram() {
        TerminateProcess(process_, 0);
        WaitForSingleObject(process_, 10000);
        CloseHandle(process_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    HWND Window() const { return window_; }

  private:
    HANDLE process_ = nullptr;
    HWND window_ = nullptr;
};

class ForegroundTest : public UnattendedTest {
  protected:
    void SetUp() override {
        UnattendedTest::SetUp();
        other_ = std::make_unique<OtherProgram>();
    }
    void TearDown() override {
        UnattendedTest::TearDown();
        other_.reset();
    }
    bool InFront(HWND window) {
        return WaitFor([&] { return GetForegroundWindow() == window; }, Milliseconds{5000});
    }
    bool MainInFront() { return InFront(program->Main()); }
    // The other program in front, then a failing backup check: its report must come in front.
    HWND ReportWhileTheOtherProgramIsInFront() {
        SetForegroundWindow(other_->Window());
        EXPECT_TRUE(InFront(other_->Window())) << "the other program did not come to the front";
        Set(kIdBackupTimeField, "bogus");
        program->Tick(kBackupCheckTimer);
        HWND box = WaitForReports(program->ProcessId(), 1)[0];
        EXPECT_TRUE(InFront(box)) << "the report opened behind the other program";
        return box;
    }
    std::unique_ptr<OtherProgram> other_;
};

TEST_F(ForegroundTest, MainWindowAndItsFieldAreBackInFrontAfterEveryAnswerAndReport) {
    PutStandIn(StandIn::kEnds);
    StartIdle();
    HWND main = program->Main();
    ASSERT_TRUE(MainInFront()) << "kelvray did not start in front of the other program";
    FocusField(main, kIdSourceField);

    // Enter to the power-off question would end the session: only its No and Cancel. The
    // double-click that asks it puts the focus into the shutdown-time field, as the mouse does.
    struct Row {
        Question question;
        Answer answer;
        int focused;  // the field that has the focus after the answer
    };
    const Row rows[] = {{Question::kBackupNow, Answer::kEnter, kIdSourceField},
                        {Question::kBackupNow, Answer::kEscape, kIdSourceField},
                        {Question::kBackupNow, Answer::kCloseButton, kIdSourceField},
                        {Question::kPowerOffNow, Answer::kEscape, kIdShutdownTimeField},
                        {Question::kPowerOffNow, Answer::kCloseButton, kIdShutdownTimeField}};
    for (const Row& row : rows) {
        const std::string after = std::string(row.question == Question::kBackupNow
                                                  ? "\"To process backup\" answered "
                                                  : "\"To shutdown computer now\" answered ") +
                                  AnswerName(row.answer);
        AnswerConfirmation(main, row.question, row.answer);
        EXPECT_TRUE(MainInFront())
            << "after " << after << " the foreground is " << ClassName(GetForegroundWindow());
        EXPECT_TRUE(WaitFor([&] { return FocusOf(main) == program->Control(row.focused); },
                            Milliseconds{5000}))
            << "after " << after << " the focus is not in the field " << row.focused;
    }
    EXPECT_FALSE(PowerOffAsked());

    FocusField(main, kIdSourceField);
    Set(kIdBackupTimeField, "bogus");
    program->Tick(kBackupCheckTimer);
    const auto boxes = WaitForReports(program->ProcessId(), 1);
    DismissReport(boxes[0]);
    EXPECT_TRUE(MainInFront()) << "after OK on a report the foreground is "
                               << ClassName(GetForegroundWindow());
    EXPECT_TRUE(WaitFor([&] { return FocusOf(main) == program->Control(kIdSourceField); },
                        Milliseconds{5000}))
        << "after OK on a report the focus did not come back to sourceField";
}

TEST_F(ForegroundTest, ReportWhileHiddenComesToTheFrontAndStaysInFrontOfTheWindowBroughtBack) {
    PutStandIn(StandIn::kEnds);
    HWND main = StartIdleAndHide();
    HWND box = ReportWhileTheOtherProgramIsInFront();

    SetForegroundWindow(other_->Window());
    ASSERT_TRUE(InFront(other_->Window()));
    PostIconMessage(WM_LBUTTONDOWN);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline));
    EXPECT_TRUE(InFront(box)) << "the window came back with its report behind it; in front: "
                              << ClassName(GetForegroundWindow());

    DismissReport(box);
    EXPECT_TRUE(MainInFront());
}

TEST_F(ForegroundTest, ReportWhileMinimisedComesToTheFront) {
    PutStandIn(StandIn::kEnds);
    StartIdle();
    PostMessageA(program->Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    HWND application = ApplicationWindow(program->ProcessId());
    ASSERT_TRUE(WaitFor([&] { return IsIconic(application) != FALSE; }, kWindowDeadline));
    DismissReport(ReportWhileTheOtherProgramIsInFront());
}

using SecondCopyTest = UnattendedTest;

TEST_F(SecondCopyTest, SecondStartOnTheSameFileShowsTheFirstWindowAndEndsAlsoAfterHide) {
    HWND main = StartIdleAndHide();

    Kelvray second(folder.Path());
    EXPECT_EQ(second.WaitForExit(kWindowDeadline), std::optional<DWORD>(0))
        << "the second copy did not end with exit code 0";
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline))
        << "the first copy's window was not shown";
    EXPECT_TRUE(program->Running());
    EXPECT_TRUE(TopLevelWindows(second.ProcessId(), "TMain").empty());
}

// The same file by another spelling of its folder: the claim is the same.
TEST_F(SecondCopyTest, SecondStartByTheLowerCaseSpellingOfThePathShowsTheFirstWindow) {
    HWND main = StartIdleAndHide();
    std::string lower = folder.Path();
    CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    ASSERT_NE(lower, folder.Path());
    Kelvray second(lower);
    EXPECT_EQ(second.WaitForExit(kWindowDeadline), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline))
        << "the first copy's window was not shown";
    EXPECT_TRUE(TopLevelWindows(second.ProcessId(), "TMain").empty());
    EXPECT_TRUE(program->Running());
}

TEST_F(SecondCopyTest, SecondStartByTheShortSpellingOfThePathShowsTheFirstWindow) {
    char shortPath[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameA(folder.Path().c_str(), shortPath, MAX_PATH);
    if (shortLength == 0 || shortLength >= MAX_PATH || folder.Path() == shortPath) {
        GTEST_SKIP() << "the volume of " << folder.Path()
                     << " gives its folders no short 8.3 names: the short spelling is not tried";
    }
    HWND main = StartIdleAndHide();
    Kelvray second(shortPath);
    EXPECT_EQ(second.WaitForExit(kWindowDeadline), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, kWindowDeadline))
        << "the first copy's window was not shown";
    EXPECT_TRUE(TopLevelWindows(second.ProcessId(), "TMain").empty());
    EXPECT_TRUE(program->Running());
}

// The file held by a copy of another session (a task run whether the user is logged on or not):
// here the stand-in holds the claim's mutex alone, with no section in this session. The new copy
// cannot show that copy's window: it says so and ends with exit code 0 once the report is closed.
TEST_F(SecondCopyTest, ClaimHeldInAnotherSessionIsReportedAndTheCopyEnds) {
    folder.Write(kSettingsFile, IdleSettings());
    const ClaimNames names = ClaimNamesFor(folder.At(kSettingsFile).c_str());
    ASSERT_EQ(names.mutex.rfind("Global\\", 0), 0u) << names.mutex;
    const HandleHolder standIn(CreateMutexA(nullptr, FALSE, names.mutex.c_str()));
    ASSERT_TRUE(standIn);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    Kelvray copy(folder.Path());
    const std::vector<HWND> reports = WaitForReports(copy.ProcessId(), 1);
    EXPECT_EQ(MessageBoxText(reports.front()),
              "kelvray already runs for this settings file in another session of this PC.");
    EXPECT_TRUE(TopLevelWindows(copy.ProcessId(), "TMain").empty());
    DismissReport(reports.front());
    EXPECT_EQ(copy.WaitForExit(kWindowDeadline), std::optional<DWORD>(0))
        << "the copy did not end with exit code 0";
}

// The claim's global name held by a section, as a copy in session 0 would hold it if the claim's
// two objects shared one name (there the local namespace is the global one): the name is taken,
// so the new copy opens no window of its own; it says that another session holds the file.
TEST_F(SecondCopyTest, ClaimsGlobalNameHeldAsASectionKeepsTheCopyFromRunning) {
    folder.Write(kSettingsFile, IdleSettings());
    const ClaimNames names = ClaimNamesFor(folder.At(kSettingsFile).c_str());
    const HandleHolder standIn(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                  4096, names.mutex.c_str()));
    ASSERT_TRUE(standIn) << names.mutex;

    Kelvray copy(folder.Path());
    const std::vector<HWND> reports = WaitForReports(copy.ProcessId(), 1);
    EXPECT_EQ(MessageBoxText(reports.front()),
              "kelvray already runs for this settings file in another session of this PC.");
    EXPECT_TRUE(TopLevelWindows(copy.ProcessId(), "TMain").empty());
    DismissReport(reports.front());
    EXPECT_EQ(copy.WaitForExit(kWindowDeadline), std::optional<DWORD>(0))
        << "the copy did not end with exit code 0";
}

TEST_F(SecondCopyTest, CopiesOnDifferentSettingsFilesRunSideBySide) {
    StartIdle();
    TestFolder otherFolder;
    otherFolder.Write(kSettingsFile, "x\r\ny\r\nMANUAL\r\nNO SHUTDOWN\r\n23:00\r\n\r\n");
    Kelvray other(otherFolder.Path());
    HWND otherMain = other.WaitForWindow("TMain", nullptr, true);
    EXPECT_NE(otherMain, program->Main());
    EXPECT_TRUE(other.Running());
    EXPECT_EQ(other.Close(), std::optional<DWORD>(0));
}

// The claim made beforehand by a copy that runs with other rights (an elevated one, started
// "with highest privileges"): a new copy may read it or may not open it at all; either way it
// runs no second window and ends with exit code 0, and where it can read the record it asks the
// window there to show itself. The record names a window of this test.
struct ForeignClaimCase {
    const char* name;
    const char* descriptor;  // the claim's security, as SDDL
    bool recordReadable;
};

class ForeignClaimTest : public UnattendedFixture<::testing::TestWithParam<ForeignClaimCase>> {};

// A window of this test that counts the show requests that reach it.
class ShowRequestWindow {
  public:
    ShowRequestWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &ShowRequestWindow::Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "kelvrayTestShowRequest";
        RegisterClassA(&windowClass);
        Requests() = 0;
        window_ = CreateWindowA(windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    }
    ~ShowRequestWindow() { DestroyWindow(window_); }
    ShowRequestWindow(const ShowRequestWindow&) = delete;
    ShowRequestWindow& operator=(const ShowRequestWindow&) = delete;
    HWND Handle() const { return window_; }
    // Handles what was posted to this thread, and returns the requests seen so far.
    static int Pumped() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return Requests();
    }

  private:
    static int& Requests() {
        static int requests = 0;
        return requests;
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == RegisterWindowMessageA(kShowRunningCopyMessage)) ++Requests();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

TEST_P(ForeignClaimTest, NewCopyEndsWithoutASecondWindow) {
    folder.Write(kSettingsFile, IdleSettings());
    ShowRequestWindow owner;
    ASSERT_NE(owner.Handle(), nullptr);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        GetParam().descriptor, SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const std::string name = ClaimNamesFor(folder.At(kSettingsFile).c_str()).section;
    const HandleHolder claim(CreateFileMappingA(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE,
                                                0, sizeof(ClaimRecord), name.c_str()));
    LocalFree(descriptor);
    ASSERT_TRUE(claim);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    {
        // Filled as the first copy fills it, through this process's own full access.
        const MappedView<ClaimRecord> record(static_cast<ClaimRecord*>(
            MapViewOfFile(claim.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ClaimRecord))));
        ASSERT_TRUE(record);
        record->processId = static_cast<LONG>(GetCurrentProcessId());
        record->window = static_cast<LONG64>(reinterpret_cast<INT_PTR>(owner.Handle()));
    }

    Kelvray copy(folder.Path());
    std::optional<DWORD> exitCode;
    WaitFor(
        [&] {
            ShowRequestWindow::Pumped();
            exitCode = copy.WaitForExit(Milliseconds{0});
            return exitCode.has_value();
        },
        kWindowDeadline);
    EXPECT_EQ(exitCode, std::optional<DWORD>(0)) << "the copy did not end with exit code 0";
    EXPECT_TRUE(TopLevelWindows(copy.ProcessId(), "TMain").empty());
    if (GetParam().recordReadable) {
        EXPECT_TRUE(WaitFor([] { return ShowRequestWindow::Pumped() == 1; }, kWindowDeadline))
            << "no show request reached the window of the record";
    } else {
        EXPECT_EQ(ShowRequestWindow::Pumped(), 0);
    }
}

const ForeignClaimCase kForeignClaims[] = {
    {"ReadOnlyForTheUser", "D:P(A;;GR;;;WD)", true},
    {"NoAccessForTheUser", "D:P", false},
};

INSTANTIATE_TEST_SUITE_P(Claims, ForeignClaimTest, ::testing::ValuesIn(kForeignClaims),
                         test::RowName{});

}  // namespace
}  // namespace kelvray::e2e

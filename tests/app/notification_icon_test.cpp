// "Hide", the icon's record and its requests to the shell, checked on the real main window with
// a shell that records each request as Windows would get it and can refuse it; the tip's cut
// under a double-byte code page; and the messages that an elevated copy lets through from
// Explorer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "row_names.h"
#include "status_texts.h"

namespace kelvray {
namespace {

using test::operator<<;

using MainWindowTest = test::MainWindowFixture;

TEST_F(MainWindowTest, HideAddsTheIconWithItsRecordThenHidesWindowAndTaskbarButton) {
    ClickHide();
    ASSERT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_ADD});
    const NOTIFYICONDATAA& data = shell_.calls[0].data;
    EXPECT_EQ(data.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));
    EXPECT_EQ(data.hWnd, Main());
    EXPECT_EQ(data.uID, 1u);
    EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(data.uCallbackMessage, 0x0401u);
    EXPECT_EQ(data.hIcon, application_->SmallIcon());
    EXPECT_NE(data.hIcon, nullptr);
    EXPECT_STREQ(data.szTip, "kelvray");
    EXPECT_FALSE(IsWindowVisible(Main()));
    EXPECT_FALSE(IsWindowVisible(application_->Handle())) << "the taskbar button stayed";
}

// Whether the window may hide depends on whether the icon is there to bring it back.
struct RefusalCase {
    const char* name;
    bool addSucceeds;
    bool modifySucceeds;
    std::vector<DWORD> requests;
    bool hidden;
};

class HideRefusalTest : public MainWindowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HideRefusalTest, HidesOnlyWhenTheIconIsThere) {
    const RefusalCase& row = GetParam();
    shell_.addSucceeds = row.addSucceeds;
    shell_.modifySucceeds = row.modifySucceeds;
    ClickHide();
    EXPECT_EQ(shell_.Messages(), row.requests);
    for (const auto& call : shell_.calls) {
        EXPECT_EQ(std::memcmp(&call.data, &shell_.calls[0].data, sizeof call.data), 0)
            << "the modify must carry the same record as the add";
    }
    EXPECT_EQ(!IsWindowVisible(Main()), row.hidden);
}

const RefusalCase kRefusalCases[] = {
    {"AddAccepted", true, true, {NIM_ADD}, true},
    {"AddRefusedIconAlreadyThere", false, true, {NIM_ADD, NIM_MODIFY}, true},
    {"AddRefusedAndNoIcon", false, false, {NIM_ADD, NIM_MODIFY}, false},
};

INSTANTIATE_TEST_SUITE_P(Shell, HideRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainWindowTest, SecondHideRequestsTheAddAgainWithNoDeleteBetween) {
    ClickHide();
    SendMessageA(Main(), kWmNotificationIcon, 1, WM_LBUTTONDOWN);
    ASSERT_TRUE(IsWindowVisible(Main()));
    ClickHide();
    EXPECT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
    EXPECT_FALSE(IsWindowVisible(Main()));
}

// Explorer's broadcast is sure to reach the application window, which no window owns; the main
// window, which it owns, hears it through it. One broadcast re-adds the icon once, also when it
// reaches both windows.
TEST_F(MainWindowTest, TaskbarRestartAddsTheIconAgainOnceHideHasAddedIt) {
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    SendMessageA(application_->Handle(), taskbarCreated, 0, 0);
    SendMessageA(Main(), taskbarCreated, 0, 0);
    EXPECT_TRUE(shell_.calls.empty()) << "an icon was added that Hide never asked for";

    ClickHide();
    SendMessageA(application_->Handle(), taskbarCreated, 0, 0);
    ASSERT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}))
        << "the application window alone heard the broadcast";
    EXPECT_EQ(std::memcmp(&shell_.calls[1].data, &shell_.calls[0].data, sizeof(NOTIFYICONDATAA)),
              0);

    SendMessageA(application_->Handle(), taskbarCreated, 0, 0);
    SendMessageA(Main(), taskbarCreated, 0, 0);
    EXPECT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_ADD}))
        << "the broadcast reached both windows";
}

TEST_F(MainWindowTest, DestructionRequestsTheDeleteWithTheRecordAsItIs) {
    main_->Destroy();
    ASSERT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_DELETE});
    const NOTIFYICONDATAA zero{};
    EXPECT_EQ(std::memcmp(&shell_.calls[0].data, &zero, sizeof zero), 0)
        << "without a Hide the delete carries the all-zero record";
}

TEST_F(MainWindowTest, DestructionAfterHideDeletesTheIconOfTheLastHide) {
    ClickHide();
    const NOTIFYICONDATAA added = shell_.calls.back().data;
    main_->Destroy();
    ASSERT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    EXPECT_EQ(std::memcmp(&shell_.calls.back().data, &added, sizeof added), 0);
}

TEST_F(MainWindowTest, TipIsCutToTheFirstRecordsSixtyThreeCharacters) {
    application_->SetTitle(std::string(100, 'k'));
    ClickHide();
    ASSERT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_ADD});
    const NOTIFYICONDATAA& data = shell_.calls[0].data;
    EXPECT_EQ(std::string(data.szTip), std::string(63, 'k'));
    // Nothing beyond the 64 bytes that the first version of the record holds is written.
    const char* tip = data.szTip;
    for (std::size_t i = 64; i < sizeof data.szTip; ++i) EXPECT_EQ(tip[i], '\0') << i;
}

// While hidden, the outcome is a hover away: the tip follows the status line.
TEST_F(MainWindowTest, TipFollowsTheStatusLineAndIsCarriedByTheReAddedIcon) {
    const std::uint32_t before = ScheduledRun();
    EndAt(before, 0, 12, 1, 0);
    EXPECT_TRUE(shell_.calls.empty()) << "the shell was asked before any Hide";
    ClickHide();
    ASSERT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_ADD});
    EXPECT_EQ(std::string(shell_.calls[0].data.szTip), test::Tip(test::FinishedAt("12:01:00")));

    archiver_.launchError = ERROR_FILE_NOT_FOUND;
    const test::ReportCatcher reports;
    ManualRun();
    ASSERT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
    const NOTIFYICONDATAA& change = shell_.calls[1].data;
    EXPECT_EQ(change.uFlags, static_cast<UINT>(NIF_TIP));
    EXPECT_EQ(change.hWnd, Main());
    EXPECT_EQ(change.uID, 1u);
    EXPECT_EQ(std::string(change.szTip), test::Tip(test::FailAt("12:01:00")));
    EXPECT_TRUE(reports.Texts().empty())
        << "\"Backup now\" shows its failure in the status line only";

    // Hidden, the main window hears a restarted taskbar only through the application window.
    SendMessageA(application_->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_EQ(shell_.Messages().back(), static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell_.calls.back().data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(std::string(shell_.calls.back().data.szTip), test::Tip(test::FailAt("12:01:00")));

    // The date change clears the status line, and the tip with it.
    clock_.now.day = 16;
    Tick(kExitCheckTimer);
    EXPECT_EQ(shell_.Messages().back(), static_cast<DWORD>(NIM_MODIFY));
    EXPECT_STREQ(shell_.calls.back().data.szTip, "kelvray");
}

// The tip's cut at the first record's 63 bytes, under the code page of the locale that the tests
// run in. A character of a double-byte code page goes whole or not at all: a lead byte left
// alone at the end would join the terminating zero, and the shell would show a broken character.
struct DoubleByteTipCase {
    const char* name;
    std::string title;
    std::string tip;
};

// "\xA4\xA4" is one character of code page 950 (Big5).
const DoubleByteTipCase kDoubleByteTipCases[] = {
    {"LeadByteAtTheLastPlaceIsLeftOut", std::string(62, 'k') + "\xA4\xA4x", std::string(62, 'k')},
    {"CharacterEndingAtTheLastPlaceIsKept", std::string(61, 'k') + "\xA4\xA4x",
     std::string(61, 'k') + "\xA4\xA4"},
    {"DoubleByteCharactersOnlyKeepThirtyOne",
     [] {
         std::string title;
         for (int i = 0; i < 40; ++i) title += "\xA4\xA4";
         return title;
     }(),
     [] {
         std::string tip;
         for (int i = 0; i < 31; ++i) tip += "\xA4\xA4";
         return tip;
     }()},
};

class TipInADoubleByteCodePage : public MainWindowTest,
                                 public ::testing::WithParamInterface<DoubleByteTipCase> {};

TEST_P(TipInADoubleByteCodePage, IsCutBeforeACharacterThatWouldNotFitWhole) {
    // Set by the ctest run under Traditional Chinese: that run must see its code page, or it
    // proves nothing.
    if (const char* expected = std::getenv("KELVRAY_EXPECT_ACP")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    }
    if (!IsDBCSLeadByte(0xA4)) GTEST_SKIP() << "code page " << GetACP() << " has no lead bytes";
    const DoubleByteTipCase& row = GetParam();
    application_->SetTitle(row.title);
    ClickHide();
    ASSERT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_ADD});
    EXPECT_EQ(std::string(shell_.calls[0].data.szTip), row.tip);
}

INSTANTIATE_TEST_SUITE_P(Code950, TipInADoubleByteCodePage,
                         ::testing::ValuesIn(kDoubleByteTipCases), test::RowName{});

// An elevated copy takes Explorer's messages all the same: the restarted taskbar's on the
// application window, which hands it on, the icon's clicks on the main window (without them a
// hidden window could not be brought back), and a second copy's show request on the application
// window. Wine has no
// message filter, so the calls are checked as Windows would get them.
TEST_F(MainWindowTest, ElevatedCopyLetsExplorersMessagesThrough) {
    const auto describe = [&](const test::RecordingMessageFilter::Call& call) {
        std::ostringstream text;
        text << (call.window == Main()                   ? "main window"
                 : call.window == application_->Handle() ? "application window"
                                                         : "another window");
        if (call.message == RegisterWindowMessageA("TaskbarCreated")) {
            text << " TaskbarCreated";
        } else if (call.message == RegisterWindowMessageA("kelvray.ShowRunningCopy")) {
            text << " kelvray.ShowRunningCopy";
        } else {
            text << " message " << call.message;
        }
        text << (call.action == MSGFLT_ALLOW ? " allowed"
                                             : " action " + std::to_string(call.action));
        return text.str();
    };
    std::vector<std::string> changes;
    for (const test::RecordingMessageFilter::Call& call : messageFilter_.calls)
        changes.push_back(describe(call));
    std::sort(changes.begin(), changes.end());
    const std::vector<std::string> expected = {
        "application window TaskbarCreated allowed",
        "application window kelvray.ShowRunningCopy allowed",
        "main window message 1025 allowed",  // the icon's callback message, WM_USER + 1
    };
    EXPECT_EQ(changes, expected);
}

}  // namespace
}  // namespace kelvray

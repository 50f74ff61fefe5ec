// "Hide", the icon's record and its requests to the shell, checked on the real main window with
// a shell that records each request as Windows would get it and can refuse it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace kelvray {
namespace {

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
    SendMessageA(Main(), kWmTrayIcon, 1, WM_LBUTTONDOWN);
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
    EXPECT_STREQ(shell_.calls[0].data.szTip, "kelvray - Backup Finished 12:01:00");

    archiver_.launchError = ERROR_FILE_NOT_FOUND;
    const test::ReportCatcher reports;
    ManualRun();
    ASSERT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
    const NOTIFYICONDATAA& change = shell_.calls[1].data;
    EXPECT_EQ(change.uFlags, static_cast<UINT>(NIF_TIP));
    EXPECT_EQ(change.hWnd, Main());
    EXPECT_EQ(change.uID, 1u);
    EXPECT_STREQ(change.szTip, "kelvray - Backup Fail 12:01:00");
    EXPECT_TRUE(reports.Texts().empty())
        << "\"Backup now\" shows its failure in the status line only";

    // Hidden, the main window hears a restarted taskbar only through the application window.
    SendMessageA(application_->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_EQ(shell_.Messages().back(), static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell_.calls.back().data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_STREQ(shell_.calls.back().data.szTip, "kelvray - Backup Fail 12:01:00");

    // The date change clears the status line, and the tip with it.
    clock_.now.day = 16;
    Tick(kExitCheckTimer);
    EXPECT_EQ(shell_.Messages().back(), static_cast<DWORD>(NIM_MODIFY));
    EXPECT_STREQ(shell_.calls.back().data.szTip, "kelvray");
}

}  // namespace
}  // namespace kelvray

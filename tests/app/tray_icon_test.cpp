// "Hide", the icon's record and its requests to the shell, checked on the real main window with
// a shell that records each request as Windows would get it and can refuse it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "control_ids.h"
#include "fmMain.h"

namespace kelvray {
namespace {

class RecordingShell : public NotifyIconShell {
  public:
    struct Call {
        DWORD message;
        NOTIFYICONDATAA data;
    };
    bool Request(DWORD message, NOTIFYICONDATAA* data) override {
        calls.push_back({message, *data});
        switch (message) {
            case NIM_ADD:
                return addSucceeds;
            case NIM_MODIFY:
                return modifySucceeds;
            default:
                return true;
        }
    }
    std::vector<DWORD> Messages() const {
        std::vector<DWORD> messages;
        for (const Call& call : calls) messages.push_back(call.message);
        return messages;
    }
    std::vector<Call> calls;
    bool addSucceeds = true;
    bool modifySucceeds = true;
};

// Nothing here may power anything off: every request is refused and counted.
class RefusingPowerOff : public PowerOffSystem {
  public:
    bool IsNtPlatform() const override { return false; }
    bool OpenOwnProcessToken(std::uint32_t, TokenHandle*) override { return false; }
    bool LookupPrivilege(const char*, PrivilegeLuid*) override { return false; }
    void AdjustPrivileges(TokenHandle, bool, const TokenPrivilegesOne*, std::uint32_t,
                          TokenPrivilegesOne*, std::uint32_t*) override {}
    void CloseToken(TokenHandle) override {}
    bool RequestExitWindows(std::uint32_t, std::uint32_t) override {
        ++requests;
        return false;
    }
    int requests = 0;
};

// The main window made in a folder of its own with a settings file, shown as at start.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temporary[MAX_PATH];
        GetTempPathA(MAX_PATH, temporary);
        folder_ =
            std::string(temporary) + "kelvray-app-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        const std::string settings = folder_ + "\\dbackcfg.txt";
        HANDLE file = CreateFileA(settings.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const char bytes[] = "C:\\backup\\\r\nC:\\work\r\nMANUAL\r\nNO SHUTDOWN\r\n23:00\r\n\r\n";
        DWORD written = 0;
        WriteFile(file, bytes, sizeof bytes - 1, &written, nullptr);
        CloseHandle(file);
        GetCurrentDirectoryA(MAX_PATH, previousDirectory_);
        SetCurrentDirectoryA(folder_.c_str());

        application_ = std::make_unique<Application>(GetModuleHandleA(nullptr), RegionalFormats{});
        application_->SetTitle(kApplicationTitle);
        main_ = std::make_unique<TMain>(*application_, powerOff_, shell_);
        ShowWindow(Main(), SW_SHOW);
        ShowWindow(application_->Handle(), SW_SHOWNA);
    }

    void TearDown() override {
        main_.reset();
        application_.reset();
        SetCurrentDirectoryA(previousDirectory_);
        DeleteFileA((folder_ + "\\dbackcfg.txt").c_str());
        RemoveDirectoryA(folder_.c_str());
        EXPECT_EQ(powerOff_.requests, 0);
    }

    HWND Main() const { return main_->Handle(); }
    void ClickHide() {
        SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(kIdSpeedButton1, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Main(), kIdSpeedButton1)));
    }

    RecordingShell shell_;
    RefusingPowerOff powerOff_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<TMain> main_;

  private:
    std::string folder_;
    char previousDirectory_[MAX_PATH] = {};
};

TEST_F(MainWindowTest, HideAddsTheIconWithItsRecordThenHidesWindowAndTaskbarButton) {
    ClickHide();
    ASSERT_EQ(shell_.Messages(), std::vector<DWORD>{NIM_ADD});
    const NOTIFYICONDATAA& data = shell_.calls[0].data;
    EXPECT_EQ(data.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));
    EXPECT_EQ(data.hWnd, Main());
    EXPECT_EQ(data.uID, 1u);
    EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(data.uCallbackMessage, 0x0401u);
    EXPECT_EQ(data.hIcon, application_->Icon());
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

TEST_F(MainWindowTest, TaskbarRestartAddsTheIconAgainOnlyOnceHideHasAddedIt) {
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    SendMessageA(Main(), taskbarCreated, 0, 0);
    EXPECT_TRUE(shell_.calls.empty()) << "an icon was added that Hide never asked for";

    ClickHide();
    SendMessageA(Main(), taskbarCreated, 0, 0);
    ASSERT_EQ(shell_.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
    EXPECT_EQ(std::memcmp(&shell_.calls[1].data, &shell_.calls[0].data, sizeof(NOTIFYICONDATAA)),
              0);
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

}  // namespace
}  // namespace kelvray

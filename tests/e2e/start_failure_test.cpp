// A settings file that cannot be read: the failure report comes before the window, and the
// window then opens with empty fields and runs on.
#include <functional>
#include <string>

#include "kelvray_test.h"

namespace kelvray::e2e {
namespace {

// An open file handle held for the length of a test.
struct HeldFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~HeldFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

struct StartFailureCase {
    const char* name;
    std::function<void(const TestFolder&, HeldFile&)> prepare;
    const char* message;
};

const StartFailureCase kStartFailureCases[] = {
    {"NoSettingsFile", [](const TestFolder&, HeldFile&) {}, "File not found."},
    {"SettingsFileHeldOpenForWriting",
     [](const TestFolder& folder, HeldFile& held) {
         folder.Write(kSettingsFile, "C:\\backup\\\r\nC:\\work\r\n12:30\r\n");
         // Another program writing the file, letting others only read it.
         held.handle = CreateFileA(folder.At(kSettingsFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
     },
     "I/O error 32."},
};

using StartFailureTest = KelvrayTableTest<StartFailureCase>;

TEST_P(StartFailureTest, ReportComesBeforeTheWindowWhichThenOpensEmpty) {
    const StartFailureCase& row = GetParam();
    HeldFile held;
    row.prepare(folder, held);
    ASSERT_FALSE(HasFatalFailure());
    Start();

    HWND report = program->WaitForDialog(kApplicationTitle);
    HWND main = FindTopLevel(program->ProcessId(), kMainWindowClass, nullptr, false);
    EXPECT_FALSE(main && IsWindowVisible(main)) << "the main window shows before the report";
    EXPECT_EQ(MessageBoxText(report), row.message);
    HWND ok = GetDlgItem(report, IDOK);
    ASSERT_NE(ok, nullptr) << "the report has no OK button";
    EXPECT_EQ(GetDlgItem(report, IDCANCEL), nullptr) << "the report offers more than OK";
    EXPECT_FALSE(main && IsWindowVisible(main)) << "the main window shows while the report is open";

    PostKey(report, VK_RETURN);
    program->WaitGone(report);
    for (int id : {kIdBackupTimeField, kIdShutdownTimeField, kIdSourceField, kIdDestinationField,
                   kIdNotShutdownAfterField, kIdExitTimeField})
        EXPECT_EQ(program->Text(id), "") << "field " << id;
    EXPECT_EQ(program->Text(kIdStatusLine), kBlankStatus);
    EXPECT_TRUE(program->Running());
}

INSTANTIATE_TEST_SUITE_P(Settings, StartFailureTest, ::testing::ValuesIn(kStartFailureCases),
                         RowName());

}  // namespace
}  // namespace kelvray::e2e

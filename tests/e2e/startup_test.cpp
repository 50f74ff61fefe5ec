// Start-up as the user sees it: fields from the settings file, the window's place, size and
// owner, and the keyboard's way through the fields.
#include <chrono>
#include <ostream>
#include <string>

#include "kelvray_test.h"
#include "row_names.h"

namespace kelvray::e2e {
namespace {

using test::operator<<;

struct SettingsCase {
    const char* name;
    std::string bytes;
    // Expected texts; destinationField is `destinationBase` followed by today's yyyymmdd.
    std::string destinationBase, edit3, edit1, edit2, edit5, edit6;
};

// A failing row is named, not dumped as bytes.
// A file saved as UTF-16 with its byte-order mark; `latin1` holds characters up to U+00FF, one
// byte each, which are also their places in code page 1252.
std::string Utf16File(const std::string& latin1, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char character : latin1) {
        bytes += bigEndian ? std::string(1, '\0') + character : std::string(1, character) + '\0';
    }
    return bytes;
}

const char* const kSettingsWithAccents =
    "D:\\Sauvegarde \xE9t\xE9\\\r\nC:\\Users\\Ren\xE9"
    "e\r\n12:30\r\n18:00\r\n23:00\r\n23:30\r\n";

const SettingsCase kSettingsCases[] = {
    {"MixedLineEnds", "D:\\Backup\\\r\nC:\\Work\n12:30\r\n18:00\n23:00\r\n23:30", "D:\\Backup\\",
     "C:\\Work", "12:30", "18:00", "23:00", "23:30"},
    {"LoneCarriageReturnDropped", "D:\\b\\\r\nC:\\w\r\n12\r:30\r\nNO SHUTDOWN\r\n23:00\r\n\r\n",
     "D:\\b\\", "C:\\w", "12:30", "NO SHUTDOWN", "23:00", ""},
    {"CtrlZStartingALineEndsTheFile",
     "D:\\b\\\nC:\\w\nMANUAL\n\x1A"
     "18:00\n23:00\n23:30\n",
     "D:\\b\\", "C:\\w", "MANUAL", "", "", ""},
    {"ByteOrderMarkIsDropped",
     "\xEF\xBB\xBF"
     "D:\\b\\\r\nC:\\w\r\n12:30\r\n18:00\r\n23:00\r\n",
     "D:\\b\\", "C:\\w", "12:30", "18:00", "23:00", ""},
    {"BlanksKeptSeventhLineIgnored",
     "\tD:\\b \r\n C:\\w\r\n12:30 \r\nmanual\r\n\r\n \r\nline seven\r\n", "\tD:\\b ", " C:\\w",
     "12:30 ", "manual", "", " "},
    {"EmptyFileGivesTheStampAlone", "", "", "", "", "", "", ""},
    // Notepad's "Unicode" and PowerShell 5's Out-File; shown in code page 1252, Wine's default.
    {"Utf16LittleEndianShownAsWritten", Utf16File(kSettingsWithAccents, false),
     "D:\\Sauvegarde \xE9t\xE9\\",
     "C:\\Users\\Ren\xE9"
     "e",
     "12:30", "18:00", "23:00", "23:30"},
    {"Utf16BigEndianShownAsWritten", Utf16File(kSettingsWithAccents, true),
     "D:\\Sauvegarde \xE9t\xE9\\",
     "C:\\Users\\Ren\xE9"
     "e",
     "12:30", "18:00", "23:00", "23:30"},
};

using SettingsFileTest = KelvrayTableTest<SettingsCase>;

TEST_P(SettingsFileTest, FieldsHoldTheSettingsLines) {
    // The date stamp that the program reads as it starts is compared with today's.
    WaitForClockRoom(std::chrono::seconds{0}, std::chrono::minutes{1});
    const SettingsCase& row = GetParam();
    StartWith(row.bytes);
    EXPECT_EQ(program->Text(kIdBackupTimeField), row.edit1);
    EXPECT_EQ(program->Text(kIdShutdownTimeField), row.edit2);
    EXPECT_EQ(program->Text(kIdSourceField), row.edit3);
    EXPECT_EQ(program->Text(kIdDestinationField), row.destinationBase + TodayStamp());
    EXPECT_EQ(program->Text(kIdNotShutdownAfterField), row.edit5);
    EXPECT_EQ(program->Text(kIdExitTimeField), row.edit6);
    EXPECT_FALSE(IsWindowVisible(program->Control(kIdExitTimeField))) << "exitTimeField is shown";
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(kSettingsCases), RowName());

const char* const kPlainSettings = "C:\\backup\\\r\nC:\\work\r\n12:30\r\n18:00\r\n23:00\r\n\r\n";

using MainWindowTest = KelvrayTest;

// Run at 96 DPI by the suite and, by the high-DPI script, in a prefix set to another DPI,
// which KELVRAY_E2E_EXPECT_DPI names so that a setting that did not take cannot pass.
TEST_F(MainWindowTest, OuterRectangleIsTheLayoutsScaledToTheDisplay) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::string expectedDpi = Environment("KELVRAY_E2E_EXPECT_DPI");
    ASSERT_EQ(dpi, expectedDpi.empty() ? 96 : std::stoi(expectedDpi)) << "the display's DPI";

    StartWith(kPlainSettings);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(program->Main(), &outer));
    // At 96 DPI exact; scaled, the program may round its frame apart from its client area.
    const int slack = dpi == 96 ? 0 : 1;
    EXPECT_NEAR(outer.left, MulDiv(189, dpi, 96), slack);
    EXPECT_NEAR(outer.top, MulDiv(157, dpi, 96), slack);
    EXPECT_NEAR(outer.right - outer.left, MulDiv(570, dpi, 96), slack);
    EXPECT_NEAR(outer.bottom - outer.top, MulDiv(385, dpi, 96), slack);

    // The client area is what the frame of that DPI leaves of the outer size.
    HWND main = program->Main();
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(main, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(main, GWL_EXSTYLE)));
    RECT client;
    ASSERT_TRUE(GetClientRect(main, &client));
    EXPECT_EQ(client.right, (outer.right - outer.left) - (frame.right - frame.left));
    EXPECT_EQ(client.bottom, (outer.bottom - outer.top) - (frame.bottom - frame.top));
}

TEST_F(MainWindowTest, ApplicationWindowTitledKelvrayOwnsTheMainWindow) {
    StartWith(kPlainSettings);
    HWND main = program->Main();
    char caption[64] = {};
    GetWindowTextA(main, caption, sizeof caption);
    EXPECT_STREQ(caption, kMainWindowCaption);

    HWND owner = GetWindow(main, GW_OWNER);
    ASSERT_NE(owner, nullptr) << "the main window has no owner";
    EXPECT_EQ(ClassName(owner), kApplicationWindowClass);
    EXPECT_EQ(ProcessOf(owner), program->ProcessId());
    char title[64] = {};
    GetWindowTextA(owner, title, sizeof title);
    EXPECT_STREQ(title, kApplicationTitle);
}

TEST_F(MainWindowTest, TabGoesThroughTheVisibleFieldsInTabOrder) {
    StartWith(kPlainSettings);
    HWND main = program->Main();
    auto focusedId = [&] {
        HWND focus = FocusOf(main);
        return focus ? GetDlgCtrlID(focus) : 0;
    };
    ASSERT_TRUE(WaitFor([&] { return focusedId() == kIdBackupTimeField; }, Milliseconds{5000}))
        << "the first focus is on control " << focusedId() << ", not backupTimeField";

    const int order[] = {kIdShutdownTimeField, kIdSourceField, kIdDestinationField,
                         kIdNotShutdownAfterField, kIdBackupTimeField};
    int from = kIdBackupTimeField;
    for (int expected : order) {
        PostKey(main, VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return focusedId() == expected; }, Milliseconds{5000}))
            << "Tab from control " << from << " went to control " << focusedId() << " instead of "
            << expected;
        from = focusedId();
        if (from != expected) break;
    }
}

}  // namespace
}  // namespace kelvray::e2e

// The main window at 96 DPI as its users and other programs know it: its place and outer size, its
// caption, every control's class, place, size, text and visibility, and the extent that the
// scroll bars reach, each written here as a number of the window's layout rather than read from
// the program's own table; and the labels, which are sized to their text, as tall as their text
// in a font larger than the window's.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "control_factory.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/win32_handles.h"
#include "main_window_fixture.h"
#include "status_texts.h"

namespace kelvray {
namespace {

// A control as the window must have it at 96 DPI, in client coordinates. A label's width and
// height follow its text (as high as the text, 13 pixels at least), so only its place is a number.
struct ExpectedControl {
    int id;
    const char* className;
    int left, top, width, height;
    const char* text;  // nullptr: a field, whose text the settings file gives
    bool visible;
};

const ExpectedControl kWindowControls[] = {
    {kIdBackupTimeLabel, "Static", 24, 16, 0, 13, "Backup Time", true},
    {kIdBackupTimeField, "Edit", 24, 32, 121, 21, nullptr, true},
    {kIdBackupNowButton, "Button", 216, 32, 73, 22, "Backup now", true},
    {kIdSourceLabel, "Static", 24, 64, 0, 13, "What to backup", true},
    {kIdSourceField, "Edit", 24, 80, 265, 21, nullptr, true},
    {kIdDestinationLabel, "Static", 24, 112, 0, 13, "Where to keep backup", true},
    {kIdDestinationField, "Edit", 24, 128, 265, 21, nullptr, true},
    {kIdShutdownTimeLabel, "Static", 24, 160, 0, 13, "Shutdown Time", true},
    {kIdShutdownTimeField, "Edit", 24, 176, 121, 21, nullptr, true},
    {kIdNotShutdownAfterLabel, "Static", 24, 208, 0, 13, "Not Shutdown after Time", true},
    {kIdNotShutdownAfterField, "Edit", 24, 224, 121, 21, nullptr, true},
    {kIdExitTimeField, "Edit", 168, 224, 121, 21, nullptr, false},
    {kIdPicture, "Static", 331, 32, 206, 209, "", true},
    {kIdStatusLine, "Static", 24, 296, 265, 33, test::kSevenBlanks, true},
    {kIdHideButton, "Button", 464, 304, 73, 25, "Hide", true},
};

bool IsLabel(const ExpectedControl& control) {
    return control.width == 0;
}

// The outer rectangle, and the client area that the controls occupy: from 24 to 537 across and
// from 16 to 329 down, which is what the scroll bars reach.
constexpr RECT kOuter{189, 157, 189 + 570, 157 + 385};
constexpr int kExtentRight = 537;
constexpr int kExtentBottom = 329;

// The size of one line of `text` in `font`.
SIZE TextSize(HFONT font, const char* text) {
    const WindowDc screen;
    const SelectedObject selected(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32A(screen.get(), text, static_cast<int>(std::strlen(text)), &size);
    return size;
}

class WindowLayoutTest : public test::MainWindowFixture {
  protected:
    void SetUp() override {
        if (SystemDpi() != 96) GTEST_SKIP() << "the layout's numbers are those of 96 DPI";
        MainWindowFixture::SetUp();
    }
    // The control's rectangle in the main window's client coordinates.
    RECT PlaceOf(int id) const {
        RECT rect{};
        GetWindowRect(Control(id), &rect);
        MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    HFONT WindowFont() const {
        return reinterpret_cast<HFONT>(SendMessageA(Control(kIdBackupTimeField), WM_GETFONT, 0, 0));
    }
};

TEST_F(WindowLayoutTest, KeepsItsPlaceSizeAndCaption) {
    RECT outer{};
    GetWindowRect(Main(), &outer);
    EXPECT_EQ(outer.left, kOuter.left);
    EXPECT_EQ(outer.top, kOuter.top);
    EXPECT_EQ(outer.right - outer.left, kOuter.right - kOuter.left);
    EXPECT_EQ(outer.bottom - outer.top, kOuter.bottom - kOuter.top);
    char caption[32] = {};
    GetWindowTextA(Main(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Kelvray");
}

TEST_F(WindowLayoutTest, EveryControlKeepsItsPlaceSizeAndText) {
    const HFONT font = WindowFont();
    ASSERT_NE(font, nullptr);
    for (const ExpectedControl& control : kWindowControls) {
        SCOPED_TRACE("control " + std::to_string(control.id));
        HWND child = Control(control.id);
        ASSERT_NE(child, nullptr);
        char className[32] = {};
        GetClassNameA(child, className, sizeof className);
        EXPECT_STRCASEEQ(className, control.className);
        const RECT rect = PlaceOf(control.id);
        EXPECT_EQ(rect.left, control.left);
        EXPECT_EQ(rect.top, control.top);
        int width = control.width;
        int height = control.height;
        if (IsLabel(control)) {
            const SIZE text = TextSize(font, control.text);
            width = text.cx;
            height = std::max(static_cast<int>(text.cy), control.height);
        }
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.bottom - rect.top, height);
        if (control.text) {
            EXPECT_EQ(Text(control.id), control.text);
        }
        EXPECT_EQ((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0, control.visible);
    }
}

TEST_F(WindowLayoutTest, ScrollBarsReachTheControlsExtent) {
    for (const auto& [bar, extent] :
         {std::pair{SB_HORZ, kExtentRight}, std::pair{SB_VERT, kExtentBottom}}) {
        SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(Main(), bar, &info)) << "bar " << bar;
        EXPECT_EQ(info.nMin, 0) << "bar " << bar;
        EXPECT_EQ(info.nMax, extent - 1) << "bar " << bar;
    }
}

// A label is sized to its text in the font it is given: in a font taller than its row of 13
// pixels (a larger window font, a higher DPI) it grows to the text rather than cutting it.
TEST_F(WindowLayoutTest, LabelsGrowToTheirTextInATallerFont) {
    const HFONT windowFont = WindowFont();
    const FontHolder tall(CreateFontA(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
    ASSERT_NE(tall.get(), nullptr);
    PlaceLayoutControls(Main(), 96, tall.get(), 0, 0);
    for (const ExpectedControl& control : kWindowControls) {
        if (!IsLabel(control)) continue;
        SCOPED_TRACE(control.text);
        const SIZE text = TextSize(tall.get(), control.text);
        ASSERT_GT(text.cy, control.height) << "the tall font is no taller than the row";
        const RECT rect = PlaceOf(control.id);
        EXPECT_EQ(rect.left, control.left);
        EXPECT_EQ(rect.top, control.top);
        EXPECT_EQ(rect.right - rect.left, text.cx);
        EXPECT_EQ(rect.bottom - rect.top, text.cy);
    }
    // The window's own font back before the tall one goes.
    PlaceLayoutControls(Main(), 96, windowFont, 0, 0);
}

}  // namespace
}  // namespace kelvray

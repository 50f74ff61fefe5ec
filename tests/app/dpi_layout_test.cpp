// The main window's layout at a resolution: every control's place and size, the fonts and the
// scroll range, from the layout table scaled. Checked at the display's DPI as the window starts
// (also run by the high-DPI script in prefixes at 120 and 144 DPI) and after a change of DPI
// from 96 to 144 while it runs, so that both lay the window out alike.
#include <string>

#include "kelvray/platform/dpi.h"
#include "kelvray/platform/win32_handles.h"
#include "main_layout.h"
#include "main_window_fixture.h"

namespace kelvray {
namespace {

class DpiLayoutTest : public test::MainWindowFixture {
  protected:
    // The layout table at `dpi`, against what the window shows.
    void ExpectLayoutFor(int dpi) {
        auto scale = [dpi](int value) { return MulDiv(value, dpi, 96); };
        auto font =
            reinterpret_cast<HFONT>(SendMessageA(Control(kIdBackupTimeField), WM_GETFONT, 0, 0));
        LOGFONTA logFont{};
        ASSERT_NE(GetObjectA(font, sizeof logFont, &logFont), 0)
            << "backupTimeField has no live font";
        EXPECT_EQ(logFont.lfHeight, -scale(11)) << "the window font at " << dpi << " DPI";

        const WindowDc screen;
        const SelectedObject selected(screen.get(), font);
        for (const ControlLayout& control : kMainLayout) {
            HWND child = Control(control.id);
            RECT rect{};
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)), font)
                << "control " << control.id << " has another font";
            EXPECT_EQ(rect.left, scale(control.left)) << "control " << control.id;
            EXPECT_EQ(rect.top, scale(control.top)) << "control " << control.id;
            int width = scale(control.width);
            int height = scale(control.height);
            if (control.kind == ControlKind::Label) {
                // As wide as its one line of text in the window font, as high as that or more.
                RECT text{};
                DrawTextA(screen.get(), control.text, -1, &text,
                          DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                width = text.right;
                height = std::max(static_cast<int>(text.bottom), height);
            }
            EXPECT_EQ(rect.right - rect.left, width) << "control " << control.id;
            EXPECT_EQ(rect.bottom - rect.top, height) << "control " << control.id;
        }

        for (const auto& [bar, extent] :
             {std::pair{SB_HORZ, MainExtentRight()}, std::pair{SB_VERT, MainExtentBottom()}}) {
            SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
            GetScrollInfo(Main(), bar, &info);
            EXPECT_EQ(info.nMax, scale(extent) - 1) << "the scroll range of bar " << bar;
        }
    }
};

TEST_F(DpiLayoutTest, StartLaysTheWindowOutForTheDisplaysDpi) {
    ExpectLayoutFor(SystemDpi());
}

TEST_F(DpiLayoutTest, ChangeFrom96To144LaysItOutAsAStartAt144) {
    if (SystemDpi() != 96) GTEST_SKIP() << "the change is tried from 96 DPI";
    const int dpi = 144;
    RECT suggested{MulDiv(kMainLeft, dpi, 96), MulDiv(kMainTop, dpi, 96), 0, 0};
    suggested.right = suggested.left + MulDiv(kMainWidth, dpi, 96);
    suggested.bottom = suggested.top + MulDiv(kMainHeight, dpi, 96);
    SendMessageA(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ExpectLayoutFor(dpi);
    RECT outer{};
    GetWindowRect(Main(), &outer);
    EXPECT_EQ(outer.right - outer.left, suggested.right - suggested.left);
    EXPECT_EQ(outer.bottom - outer.top, suggested.bottom - suggested.top);
}

}  // namespace
}  // namespace kelvray

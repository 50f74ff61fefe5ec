// The status line drawn as the window draws it, into a picture: a text that fits the band in the
// status font is drawn in it as it always was; a wider one (a 12-hour clock's time) is drawn
// whole, in the smaller size that nearly fills the band. Checked at 96 DPI and, after a change of
// DPI, at 144; and at 96, a band exactly as wide as the text, and one too-wide text after another.
#include <algorithm>
#include <string>
#include <vector>

#include "kelvray/platform/dpi.h"
#include "kelvray/platform/win32_handles.h"
#include "main_layout.h"
#include "main_look.h"
#include "main_window_fixture.h"
#include "pixel_canvas.h"
#include "status_texts.h"

namespace kelvray {
namespace {

// The band's colour as a picture's pixel holds it, 0x00RRGGBB.
constexpr std::uint32_t kBackground = (GetRValue(kStatusBackground) << 16) |
                                      (GetGValue(kStatusBackground) << 8) |
                                      GetBValue(kStatusBackground);

// Where something other than the band's colour was drawn; empty when nothing was.
struct Ink {
    int left = 0, right = -1, top = 0, bottom = -1;  // inclusive
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// What was drawn into a picture of the band's size, pixel by pixel, and where its ink lies.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // empty when no picture could be made

    // Reads back what `draw` draws into a canvas of width x height.
    template <typename Draw>
    static Picture Of(int width, int height, Draw draw) {
        const test::PixelCanvas canvas(width, height);
        Picture picture{width, height, {}};
        if (!canvas.Pixels()) return picture;
        draw(canvas.Dc());
        GdiFlush();
        picture.pixels.assign(canvas.Pixels(), canvas.Pixels() + canvas.Count());
        return picture;
    }

    Ink FindInk() const {
        Ink ink{width, -1, height, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((pixels[y * width + x] & 0xFFFFFF) == kBackground) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }
};

// The status font's character height at `dpi`, the look's own at 96 DPI scaled.
int StatusHeightAt(int dpi) {
    return MulDiv(kStatusCharacterHeight, dpi, 96);
}

// A run's end as the status line shows it: the long-time picture, the time and exit code of the
// end, and the text.
struct StatusCase {
    const char* picture;
    int hour, minute, second, exitCode;
    std::string text;
};
void PrintTo(const StatusCase& row, std::ostream* out) {
    *out << '"' << row.text << '"';
}

// The main window with the status line showing a run's end, and the band drawn by it and by the
// test's own hand.
class StatusBandTest : public test::MainWindowFixture {
  protected:
    // The status line after a "Backup now" whose run ended at `end` with `exitCode`, its time
    // written with `picture`.
    void EndManualRun(const char* picture, int hour, int minute, int second, int exitCode) {
        FormatsAfterChange().amDesignator = "AM";
        FormatsAfterChange().pmDesignator = "PM";
        FormatsAfterChange().longTimePicture = picture;
        SendMessageA(application_->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
        EndAt(ManualRun(), static_cast<std::uint32_t>(exitCode), hour, minute, second);
    }

    // The row's run ended as the row says, and the status line showing the row's text.
    void ShowRow(const StatusCase& row) {
        EndManualRun(row.picture, row.hour, row.minute, row.second, row.exitCode);
        ASSERT_EQ(Text(kIdStatusLine), row.text);
    }
    static COLORREF ColourOf(const StatusCase& row) {
        return row.exitCode == 0 ? kStatusGreen : kStatusRed;
    }

    // The DPIs that the band is checked at: the display's, then 144 after a change from 96.
    static std::vector<int> Dpis() {
        return SystemDpi() == 96 ? std::vector<int>{96, 144} : std::vector<int>{SystemDpi()};
    }
    void MoveToDpi(int dpi) {
        if (dpi == WindowDpi(Main())) return;
        RECT suggested{MulDiv(kMainLeft, dpi, 96), MulDiv(kMainTop, dpi, 96), 0, 0};
        suggested.right = suggested.left + MulDiv(kMainWidth, dpi, 96);
        suggested.bottom = suggested.top + MulDiv(kMainHeight, dpi, 96);
        SendMessageA(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    }

    // The band drawn by the window, as Windows asks the owner of the status line to draw it; as
    // wide as the status line, or `width` pixels wide.
    Picture DrawBand(int width = 0) const {
        RECT band{};
        GetClientRect(Control(kIdStatusLine), &band);
        if (width > 0) band.right = width;
        return Picture::Of(band.right, band.bottom, [&](HDC dc) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_STATIC;
            item.CtlID = kIdStatusLine;
            item.itemAction = ODA_DRAWENTIRE;
            item.hwndItem = Control(kIdStatusLine);
            item.hDC = dc;
            item.rcItem = band;
            SendMessageA(Main(), WM_DRAWITEM, kIdStatusLine, reinterpret_cast<LPARAM>(&item));
        });
    }

    // `text` drawn into a band of the same size as the status line has always drawn it, in the
    // status font's face at `characterHeight`.
    static Picture DrawInStatusFace(int width, int height, int characterHeight,
                                    const std::string& text, COLORREF colour) {
        return Picture::Of(width, height, [&](HDC dc) {
            RECT area{0, 0, width, height};
            const BrushHolder background(CreateSolidBrush(kStatusBackground));
            FillRect(dc, &area, background.get());
            const FontHolder font = StatusFont(characterHeight);
            const SelectedObject selected(dc, font.get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colour);
            DrawTextA(dc, text.c_str(), -1, &area,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        });
    }

    static int WidthInStatusFace(int characterHeight, const std::string& text) {
        const test::PixelCanvas canvas(1, 1);
        const FontHolder font = StatusFont(characterHeight);
        const SelectedObject selected(canvas.Dc(), font.get());
        SIZE size{};
        GetTextExtentPoint32A(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
};

class StatusLineTest : public StatusBandTest, public ::testing::WithParamInterface<StatusCase> {};

using TooWideForTheBand = StatusLineTest;

TEST_P(TooWideForTheBand, IsDrawnWholeInTheLargestSmallerSizeThatFits) {
    const StatusCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowRow(row));
    const COLORREF colour = ColourOf(row);

    for (const int dpi : Dpis()) {
        MoveToDpi(dpi);
        const Picture drawn = DrawBand();
        ASSERT_FALSE(drawn.pixels.empty());
        ASSERT_GT(WidthInStatusFace(StatusHeightAt(dpi), row.text), drawn.width)
            << "the text fits the band at " << dpi << " DPI: nothing to show here";
        const Ink ink = drawn.FindInk();
        ASSERT_FALSE(ink.Empty()) << "nothing drawn at " << dpi << " DPI";
        // A text cut at the band's edges has ink in its first and last columns.
        EXPECT_GT(ink.left, 0) << "the text's start is cut off at " << dpi << " DPI";
        EXPECT_LT(ink.right, drawn.width - 1) << "the text's end is cut off at " << dpi << " DPI";
        // The largest size that fits: one size up, a few percent wider, would not.
        EXPECT_GT(ink.Width() * 100, drawn.width * 90)
            << "the text fills only " << ink.Width() << " of " << drawn.width << " pixels at "
            << dpi << " DPI";
        const Ink full =
            DrawInStatusFace(drawn.width, drawn.height, StatusHeightAt(dpi), row.text, colour)
                .FindInk();
        EXPECT_LT(ink.Height(), full.Height())
            << "not drawn smaller than the status font at " << dpi << " DPI";
    }
}

// "Backup Finished " with the designators of a 12-hour clock, the Windows default of most
// regions; and with a two-digit hour of a 24-hour clock, one pixel wider than the band at 96 DPI.
INSTANTIATE_TEST_SUITE_P(
    StatusLine, TooWideForTheBand,
    ::testing::Values(StatusCase{"h:mm:ss AMPM", 12, 4, 9, 0, test::FinishedAt("12:04:09 PM")},
                      StatusCase{"h:mm:ss AMPM", 10, 59, 58, 0, test::FinishedAt("10:59:58 AM")},
                      StatusCase{"hh:mm:ss", 14, 5, 9, 0, test::FinishedAt("14:05:09")}));

using FitsTheBand = StatusLineTest;

TEST_P(FitsTheBand, IsDrawnInTheStatusFontAsBefore) {
    const StatusCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowRow(row));
    const COLORREF colour = ColourOf(row);

    for (const int dpi : Dpis()) {
        MoveToDpi(dpi);
        const Picture drawn = DrawBand();
        ASSERT_FALSE(drawn.pixels.empty());
        ASSERT_LE(WidthInStatusFace(StatusHeightAt(dpi), row.text), drawn.width)
            << "at " << dpi << " DPI";
        EXPECT_TRUE(drawn.pixels == DrawInStatusFace(drawn.width, drawn.height, StatusHeightAt(dpi),
                                                     row.text, colour)
                                        .pixels)
            << "the band differs from the text drawn in the status font at " << dpi << " DPI";
    }
}

INSTANTIATE_TEST_SUITE_P(
    StatusLine, FitsTheBand,
    ::testing::Values(StatusCase{"h:mm:ss", 9, 4, 9, 0, test::FinishedAt("9:04:09")},
                      StatusCase{"hh:mm:ss", 23, 59, 59, 2, test::FailAt("23:59:59")},
                      StatusCase{"h:mm:ss AMPM", 9, 4, 9, 2, test::FailAt("9:04:09 AM")}));

// A band exactly as wide as the text at a size: that size fits, whole, and is the one drawn;
// the status font's own size and a smaller one.
class ExactlyAsWideAsTheBand : public StatusBandTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExactlyAsWideAsTheBand, TheTextIsDrawnInThatSize) {
    const StatusCase row{"h:mm:ss AMPM", 12, 4, 9, 0, test::FinishedAt("12:04:09 PM")};
    MoveToDpi(96);
    ASSERT_NO_FATAL_FAILURE(ShowRow(row));
    const int size = GetParam();
    const int width = WidthInStatusFace(size, row.text);
    if (size < StatusHeightAt(96)) {
        ASSERT_GT(WidthInStatusFace(size + 1, row.text), width)
            << "one size up is as wide: the band would take it";
    }
    const Picture drawn = DrawBand(width);
    ASSERT_FALSE(drawn.pixels.empty());
    EXPECT_TRUE(drawn.pixels ==
                DrawInStatusFace(width, drawn.height, size, row.text, ColourOf(row)).pixels)
        << "the text is not drawn " << size << " pixels high in a band of " << width;
}

INSTANTIATE_TEST_SUITE_P(StatusLine, ExactlyAsWideAsTheBand,
                         ::testing::Values(kStatusCharacterHeight, 20),
                         [](const auto& info) { return std::to_string(info.param) + "Pixels"; });

// Each text too wide for the band gets its own size: a longer one after a shorter one is drawn
// in the largest size that shows it whole, not in the size that the one before fitted.
TEST_F(StatusBandTest, TwoTooWideTextsOneAfterTheOtherEachFitTheirOwnSize) {
    const StatusCase rows[] = {
        {"hh:mm:ss", 14, 5, 9, 0, test::FinishedAt("14:05:09")},
        {"h:mm:ss AMPM", 12, 4, 9, 0, test::FinishedAt("12:04:09 PM")},
    };
    MoveToDpi(96);
    int sizeBefore = 0;
    for (const StatusCase& row : rows) {
        ASSERT_NO_FATAL_FAILURE(ShowRow(row));
        const Picture drawn = DrawBand();
        ASSERT_FALSE(drawn.pixels.empty());
        ASSERT_GT(WidthInStatusFace(StatusHeightAt(96), row.text), drawn.width) << row.text;
        int size = StatusHeightAt(96) - 1;
        while (size > 1 && WidthInStatusFace(size, row.text) > drawn.width) --size;
        ASSERT_NE(size, sizeBefore) << "both texts fit one size: the second shows nothing new";
        sizeBefore = size;
        EXPECT_TRUE(
            drawn.pixels ==
            DrawInStatusFace(drawn.width, drawn.height, size, row.text, ColourOf(row)).pixels)
            << '"' << row.text << "\" is not drawn " << size << " pixels high";
    }
}

}  // namespace
}  // namespace kelvray

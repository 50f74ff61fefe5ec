// The main window's fonts, icons, status line and picture.
#include "main_look.h"

#include <algorithm>
#include <utility>

#include "kelvray/platform/dpi.h"
#include "program_icon.h"
#include "resources/resource_ids.h"

namespace kelvray {

// DEFAULT_CHARSET: the status line's time holds the user's designators, which ANSI_CHARSET would
// draw through code page 1252 on a Korean, Chinese, Greek or Cyrillic system.
FontHolder StatusFont(int characterHeight) {
    return FontHolder(CreateFontA(-characterHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman"));
}

namespace {

// The width of one line of `text` in `font` on `dc`.
int TextWidth(HDC dc, HFONT font, const std::string& text) {
    const SelectedObject selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

MainWindowLook::MainWindowLook(HINSTANCE instance)
    : instance_(instance),
      statusColour_(kStatusGreen),
      statusBrush_(CreateSolidBrush(kStatusBackground)),
      picture_(static_cast<HBITMAP>(
          LoadImageA(instance, MAKEINTRESOURCEA(IDB_PICTURE), IMAGE_BITMAP, 0, 0, 0))) {}

void MainWindowLook::ApplyDpi(HWND window, int dpi) {
    oldWindowFont_ = std::move(windowFont_);
    oldStatusFont_ = std::move(statusFont_);
    fittedFont_.reset();
    fittedText_.clear();
    windowFont_.reset(CreateFontA(-ScaleForDpi(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
    statusHeight_ = ScaleForDpi(kStatusCharacterHeight, dpi);
    statusFont_ = StatusFont(statusHeight_);

    // The caption's icons drawn for this DPI, not scaled by the shell; the old ones go once the
    // window holds the new.
    IconHolder smallIcon(LoadProgramIcon(instance_, SystemMetricForDpi(SM_CXSMICON, dpi),
                                         SystemMetricForDpi(SM_CYSMICON, dpi), 0));
    IconHolder bigIcon(LoadProgramIcon(instance_, SystemMetricForDpi(SM_CXICON, dpi),
                                       SystemMetricForDpi(SM_CYICON, dpi), 0));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    smallIcon_ = std::move(smallIcon);
    bigIcon_ = std::move(bigIcon);
}

void MainWindowLook::DropOldFonts() {
    oldWindowFont_.reset();
    oldStatusFont_.reset();
}

void MainWindowLook::SetStatus(HWND statusLine, StatusColour colour, const std::string& text) {
    statusColour_ = colour == StatusColour::Green ? kStatusGreen : kStatusRed;
    SetWindowTextA(statusLine, text.c_str());
    InvalidateRect(statusLine, nullptr, TRUE);
}

HFONT MainWindowLook::StatusFontFor(HDC dc, const std::string& text, int bandWidth) const {
    // A time with the designators of a 12-hour clock ("Backup Finished 12:04:09 PM") is wider
    // than the band in the status font, and centred it would lose both its ends.
    if (!statusFont_) return nullptr;
    const int fullWidth = TextWidth(dc, statusFont_.get(), text);
    if (fullWidth <= bandWidth) return statusFont_.get();
    if (fittedFont_ && fittedText_ == text && fittedWidth_ == bandWidth) return fittedFont_.get();

    auto fits = [&](const FontHolder& font) {
        return font && TextWidth(dc, font.get(), text) <= bandWidth;
    };
    // The widths grow with the size almost in proportion: start next to the proportional size,
    // go down until the text fits, then up while a size below the status font's still fits.
    int height = std::clamp(MulDiv(statusHeight_, bandWidth, fullWidth) + 1, 1,
                            std::max(1, statusHeight_ - 1));
    FontHolder font = StatusFont(height);
    while (height > 1 && !fits(font)) font = StatusFont(--height);
    while (height + 1 < statusHeight_) {
        FontHolder larger = StatusFont(height + 1);
        if (!fits(larger)) break;
        font = std::move(larger);
        ++height;
    }
    fittedFont_ = std::move(font);
    fittedText_ = text;
    fittedWidth_ = bandWidth;
    return fittedFont_ ? fittedFont_.get() : statusFont_.get();
}

void MainWindowLook::DrawStatusLine(const DRAWITEMSTRUCT& item, const std::string& text) const {
    FillRect(item.hDC, &item.rcItem, statusBrush_.get());
    const SelectedObject font(item.hDC,
                              StatusFontFor(item.hDC, text, item.rcItem.right - item.rcItem.left));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, statusColour_);
    RECT area = item.rcItem;
    // One line, centred both ways, in a font that shows it whole.
    DrawTextA(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void MainWindowLook::DrawPicture(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (!picture_) return;
    BITMAP info{};
    GetObjectA(picture_.get(), sizeof info, &info);
    const MemoryDcHolder memory(CreateCompatibleDC(item.hDC));
    const SelectedObject selected(memory.get(), picture_.get());
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, info.bmWidth, info.bmHeight, memory.get(),
           0, 0, SRCCOPY);
}

}  // namespace kelvray

// The main window's fonts, icons, status line and picture.
#include "main_look.h"

#include <utility>

#include "kelvray/platform/dpi.h"
#include "program_icon.h"
#include "resources/resource_ids.h"

namespace kelvray {
namespace {

// The status line: a light yellow band, its text green for a finished backup, else red.
constexpr COLORREF kStatusBackground = RGB(255, 255, 164);
constexpr COLORREF kStatusGreen = RGB(0, 128, 0);
constexpr COLORREF kStatusRed = RGB(255, 0, 0);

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
    windowFont_.reset(CreateFontA(-ScaleForDpi(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
    // DEFAULT_CHARSET: the status line's time holds the user's designators, which ANSI_CHARSET
    // would draw through code page 1252 on a Korean, Chinese, Greek or Cyrillic system.
    statusFont_.reset(CreateFontA(-ScaleForDpi(24, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman"));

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

void MainWindowLook::SetStatus(HWND statusLine, bool green, const std::string& text) {
    statusColour_ = green ? kStatusGreen : kStatusRed;
    SetWindowTextA(statusLine, text.c_str());
    InvalidateRect(statusLine, nullptr, TRUE);
}

void MainWindowLook::DrawStatusLine(const DRAWITEMSTRUCT& item, const std::string& text) const {
    FillRect(item.hDC, &item.rcItem, statusBrush_.get());
    const SelectedObject font(item.hDC, statusFont_.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, statusColour_);
    RECT area = item.rcItem;
    // One line, centred both ways; a text wider than the band loses both its ends.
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

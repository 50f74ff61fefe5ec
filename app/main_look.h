// How the main window looks at its DPI: the window and status-line fonts, the status line's
// band, the picture, and the caption's icons drawn for the DPI.
#pragma once

#include <windows.h>

#include <string>

#include "kelvray/platform/win32_handles.h"

namespace kelvray {

// The status line: a light yellow band, its text green for a finished backup, else red, in
// Times New Roman bold, 24 pixels high at 96 DPI; a text too wide for the band is drawn in the
// same face at a smaller character height.
inline constexpr COLORREF kStatusBackground = RGB(255, 255, 164);
inline constexpr COLORREF kStatusGreen = RGB(0, 128, 0);
inline constexpr COLORREF kStatusRed = RGB(255, 0, 0);
inline constexpr int kStatusCharacterHeight = 24;  // at 96 DPI
FontHolder StatusFont(int characterHeight);

class MainWindowLook {
  public:
    explicit MainWindowLook(HINSTANCE instance);
    MainWindowLook(const MainWindowLook&) = delete;
    MainWindowLook& operator=(const MainWindowLook&) = delete;
    ~MainWindowLook() = default;

    // Makes the fonts and the caption's icons for `dpi` and gives the icons to `window`; the
    // old ones are deleted only by the next call, once nothing holds them any more.
    void ApplyDpi(HWND window, int dpi);
    HFONT WindowFont() const { return windowFont_.get(); }
    // Deletes the fonts of the call before, once the controls hold the new ones.
    void DropOldFonts();

    // The status line's text in its colour: green for a finished backup (and for the empty line,
    // which shows no colour), red for a failed or missed one.
    enum class StatusColour { Green, Red };
    void SetStatus(HWND statusLine, StatusColour colour, const std::string& text);
    // The text centred in the band in the status font, or, where it is wider than the band, in
    // the largest smaller size of that font that shows it whole.
    void DrawStatusLine(const DRAWITEMSTRUCT& item, const std::string& text) const;
    void DrawPicture(const DRAWITEMSTRUCT& item) const;

  private:
    HFONT StatusFontFor(HDC dc, const std::string& text, int bandWidth) const;

    HINSTANCE instance_;
    COLORREF statusColour_;
    FontHolder windowFont_;
    FontHolder statusFont_;
    FontHolder oldWindowFont_;
    FontHolder oldStatusFont_;
    int statusHeight_ = 0;  // the status font's character height at the window's DPI
    // The smaller status font that the last text too wide for the band was drawn in, kept for
    // the repaints of the same text in the same band; made again for another text or DPI.
    mutable FontHolder fittedFont_;
    mutable std::string fittedText_;
    mutable int fittedWidth_ = 0;
    BrushHolder statusBrush_;
    BitmapHolder picture_;
    IconHolder bigIcon_;
    IconHolder smallIcon_;
};

}  // namespace kelvray

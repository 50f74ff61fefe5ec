// The main window's children made from the layout table, and placed for a DPI.
#pragma once

#include <windows.h>

#include "main_layout.h"
#include "main_look.h"
#include "toolkit/scroll_area.h"

namespace kelvray {

// Whether every one of them was made.
bool AllMade(const MainControls& controls);

// Makes every control of the table as a child of `parent` with its id, in tab order first so
// that the Tab key follows it: fields unlimited in length, buttons worked with the mouse alone.
// Returns the named ones.
MainControls CreateLayoutControls(HWND parent, HINSTANCE instance);

// Gives every control `font` and its place and size at `dpi`, moved by the scroll position;
// labels are sized to their text in that font.
void PlaceLayoutControls(HWND parent, int dpi, HFONT font, int scrollX, int scrollY);

// Lays the whole window out for `dpi`: the look's fonts and icons for it, every control placed
// in the new font before the old one goes, and the scroll extent scaled, from the top left.
void LayOutMainWindow(HWND window, int dpi, MainWindowLook& look, ScrollArea& scrollArea);

// Lays the window out for the new `dpi` that Windows announced and moves it to the rectangle
// that Windows suggested: fonts, places and sizes follow the new resolution in proportion.
void MoveToNewDpi(HWND window, int dpi, const RECT& suggested, MainWindowLook& look,
                  ScrollArea& scrollArea);

}  // namespace kelvray

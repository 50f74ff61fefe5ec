// A window's client area that scrolls over a fixed extent: scroll bars while the client area is
// smaller than the extent, and the children moved with the scroll position.
#pragma once

#include <windows.h>

namespace kelvray {

class ScrollArea {
  public:
    explicit ScrollArea(HWND window) : window_(window) {}
    void Attach(HWND window) { window_ = window; }
    ScrollArea(const ScrollArea&) = delete;
    ScrollArea& operator=(const ScrollArea&) = delete;
    ~ScrollArea() = default;

    // The extent that the children cover, and the step of a line, in pixels.
    void SetExtent(int width, int height, int line);
    // Settles the scroll bars for the client area's size (WM_SIZE).
    void Update();
    void ScrollTo(int x, int y);
    // WM_HSCROLL (SB_HORZ) or WM_VSCROLL (SB_VERT) with its request.
    void OnScroll(int bar, WORD request);
    // Takes WM_SIZE, WM_HSCROLL and WM_VSCROLL; false for any other message.
    bool Handle(UINT message, WPARAM wParam);

  private:
    // One bar's range over `extent` pixels, `page` of them seen at once.
    void SetRange(int bar, int extent, LONG page) const;

    HWND window_;
    int width_ = 0;
    int height_ = 0;
    int line_ = 1;  // until SetExtent gives the step
    int x_ = 0;
    int y_ = 0;
    bool updating_ = false;
};

}  // namespace kelvray

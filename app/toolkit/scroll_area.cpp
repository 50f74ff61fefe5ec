// Scroll bars over a fixed extent, and the children scrolled with them.
#include "toolkit/scroll_area.h"

#include <algorithm>

namespace kelvray {

void ScrollArea::SetExtent(int width, int height, int line) {
    width_ = width;
    height_ = height;
    line_ = line;
}

void ScrollArea::SetRange(int bar, int extent, LONG page) const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = extent - 1;
    info.nPage = static_cast<UINT>(page);
    SetScrollInfo(window_, bar, &info, TRUE);
}

void ScrollArea::Update() {
    if (updating_) return;
    updating_ = true;
    // Showing one scroll bar narrows the client area, so the two are settled together.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client{};
        GetClientRect(window_, &client);
        SetRange(SB_HORZ, width_, client.right);
        SetRange(SB_VERT, height_, client.bottom);
    }
    updating_ = false;
    ScrollTo(x_, y_);
}

void ScrollArea::ScrollTo(int x, int y) {
    RECT client{};
    GetClientRect(window_, &client);
    x = std::clamp(x, 0, std::max(0, width_ - static_cast<int>(client.right)));
    y = std::clamp(y, 0, std::max(0, height_ - static_cast<int>(client.bottom)));
    if (x == x_ && y == y_) return;
    ScrollWindowEx(window_, x_ - x, y_ - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    x_ = x;
    y_ = y;
    SetScrollPos(window_, SB_HORZ, x, TRUE);
    SetScrollPos(window_, SB_VERT, y, TRUE);
}

void ScrollArea::OnScroll(int bar, WORD request) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    switch (request) {
        case SB_LINEUP:
            position -= line_;
            break;
        case SB_LINEDOWN:
            position += line_;
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            return;
    }
    if (bar == SB_HORZ) {
        ScrollTo(position, y_);
    } else {
        ScrollTo(x_, position);
    }
}

bool ScrollArea::Handle(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) Update();
            return true;
        case WM_HSCROLL:
            OnScroll(SB_HORZ, LOWORD(wParam));
            return true;
        case WM_VSCROLL:
            OnScroll(SB_VERT, LOWORD(wParam));
            return true;
        default:
            return false;
    }
}

}  // namespace kelvray

// The status line's ink read back from the screen.
#include "screen_colour.h"

#include <cstdint>

#include "pixel_canvas.h"

namespace kelvray::e2e {

std::optional<InkCount> CountInk(HWND control, HWND topLevel) {
    RECT area;
    if (!GetWindowRect(control, &area)) return std::nullopt;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    // The screen shows the label only where no other window lies over it.
    const POINT probes[] = {{area.left + 1, area.top + 1},
                            {area.right - 2, area.top + 1},
                            {area.left + 1, area.bottom - 2},
                            {area.right - 2, area.bottom - 2},
                            {(area.left + area.right) / 2, (area.top + area.bottom) / 2}};
    for (POINT probe : probes) {
        HWND under = WindowFromPoint(probe);
        if (!under || GetAncestor(under, GA_ROOT) != topLevel) return std::nullopt;
    }
    const WindowDc screen;
    test::PixelCanvas canvas(width, height);
    const std::uint32_t* const pixels = canvas.Pixels();
    const bool copied = pixels && BitBlt(canvas.Dc(), 0, 0, width, height, screen.get(), area.left,
                                         area.top, SRCCOPY);
    GdiFlush();
    InkCount count;
    for (int i = 0; copied && i < canvas.Count(); ++i) {
        const std::uint32_t colour = pixels[i] & 0x00FFFFFFu;
        if (colour == 0x00008000u) ++count.green;
        if (colour == 0x00FF0000u) ++count.red;
    }
    if (!copied) return std::nullopt;
    return count;
}

std::string InkColour(HWND control, HWND topLevel, Milliseconds timeout) {
    // A bold 24-pixel text has far more solid pixels than this; stray pixels do not reach it.
    constexpr int kEnough = 20;
    std::string seen = "the status line covered by another window";
    std::string verdict;
    WaitFor(
        [&] {
            const auto count = CountInk(control, topLevel);
            if (!count) return false;
            seen = "green pixels " + std::to_string(count->green) + ", red pixels " +
                   std::to_string(count->red);
            if (count->green >= kEnough && count->red == 0) verdict = "green";
            if (count->red >= kEnough && count->green == 0) verdict = "red";
            return !verdict.empty();
        },
        timeout);
    return verdict.empty() ? seen : verdict;
}

}  // namespace kelvray::e2e

// Resolution helpers, with the per-DPI calls of Windows 10 looked up at run time.
#include "kelvray/platform/dpi.h"

#include <cstddef>
#include <cstring>

#include "kelvray/platform/newer_calls.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

int ScaleForDpi(int value, int dpi) {
    return MulDiv(value, dpi, 96);
}

int SystemDpi() {
    WindowDc screen;
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
    const auto getDpiForWindow = NewerCallsOfThisWindows().getDpiForWindow;
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    const auto forDpi = NewerCallsOfThisWindows().getSystemMetricsForDpi;
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

LOGFONTA MessageFontForDpi(int dpi) {
    // The wide call is the one that has a DPI form; the face name is ASCII in every locale's
    // message font that matters here, and converts through the ANSI code page otherwise.
    const auto forDpi = NewerCallsOfThisWindows().systemParametersInfoForDpi;
    LOGFONTA font{};
    NONCLIENTMETRICSW wide{};
    wide.cbSize = sizeof wide;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof wide, &wide, 0, static_cast<UINT>(dpi))) {
        const LOGFONTW& source = wide.lfMessageFont;
        // Everything before the face name is laid out alike in both forms.
        static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LOGFONTW, lfFaceName));
        std::memcpy(&font, &source, offsetof(LOGFONTW, lfFaceName));
        WideCharToMultiByte(CP_ACP, 0, source.lfFaceName, -1, font.lfFaceName,
                            sizeof font.lfFaceName, nullptr, nullptr);
        return font;
    }
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = metrics.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
    return font;
}

void AdjustFrameForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    const auto forDpi = NewerCallsOfThisWindows().adjustWindowRectExForDpi;
    if (forDpi && forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace kelvray

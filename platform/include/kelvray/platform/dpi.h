// Resolution helpers shared by every window of the program: the DPI a window is shown at, sizes
// written at 96 DPI scaled to it, and the system metrics, fonts and frames for a given DPI.
// The "...ForDpi" calls are looked up at run time (NewerCalls): Windows before Windows 10 version
// 1607 lacks them, and there the session's values are scaled in proportion.
#pragma once

#include <windows.h>

namespace kelvray {

// The DPI of the screen's device context (the session's DPI).
int SystemDpi();
// The window's DPI where Windows can say (Windows 10 version 1607 and later), else the session's.
int WindowDpi(HWND window);
// A length laid out at 96 DPI, at `dpi`, rounded as MulDiv rounds.
int ScaleForDpi(int value, int dpi);

// GetSystemMetricsForDpi, or the session's metric scaled from the session's DPI.
int SystemMetricForDpi(int index, int dpi);
// The message-box font of the non-client metrics at that DPI.
LOGFONTA MessageFontForDpi(int dpi);
// AdjustWindowRectExForDpi, or AdjustWindowRectEx where Windows has no such call.
void AdjustFrameForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

}  // namespace kelvray

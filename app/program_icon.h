// The program's icon, as its resources hold it: the one place that names it.
#pragma once

#include <windows.h>

namespace kelvray {

// The icon's resource name in kelvray.rc.
inline constexpr const char* kProgramIconResource = "MAINICON";

// The icon drawn at width x height pixels, with LoadImage's flags (LR_SHARED for an image that
// a window class keeps; without it the caller owns the icon). Null when it cannot be loaded.
HICON LoadProgramIcon(HINSTANCE instance, int width, int height, UINT loadFlags);

}  // namespace kelvray

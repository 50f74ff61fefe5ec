// The status line's colour as the screen shows it: the pixels of its two ink colours counted
// where no other window covers it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "processes.h"

namespace kelvray::e2e {

// Pixels of the control's screen area in the status line's two ink colours.
struct InkCount {
    int green = 0;  // red 0, green 128, blue 0
    int red = 0;    // red 255, green 0, blue 0
};
// Captures what the screen shows of `control`; nullopt while another window covers it.
std::optional<InkCount> CountInk(HWND control, HWND topLevel);

// The status line's colour as the screen shows it: "green", "red", or what was seen instead.
std::string InkColour(HWND control, HWND topLevel, Milliseconds timeout);

}  // namespace kelvray::e2e

// The status line's text before any run has ended, as the window's layout gives it: the tests
// that see the window take it from there, not from a copy.
#pragma once

#include "control_ids.h"
#include "main_layout.h"

namespace kelvray::test {

inline constexpr const char* kBlankStatus = LayoutText(kIdStatusLine);

}  // namespace kelvray::test

// The real Windows calls behind PowerOffComputer.
#pragma once

#include <cstdint>
#include <memory>

#include "kelvray/platform/power_off.h"

namespace kelvray {

// The dwPlatformId that GetVersionExA reports, or 0 when the call fails. Asked once at start.
std::uint32_t QueryPlatformIdentifier();

// The calls of a power-off on this Windows, for a platform identifier recorded at start.
std::unique_ptr<PowerOffSystem> MakeWindowsPowerOffSystem(std::uint32_t platformIdentifier);

}  // namespace kelvray

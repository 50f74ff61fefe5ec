// The process's window station, asked for its visible display surfaces.
#include "kelvray/platform/window_station.h"

#include <windows.h>

namespace kelvray {

bool WindowsWindowStation::Visible() const {
    USEROBJECTFLAGS flags{};
    if (!GetUserObjectInformationA(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags,
                                   nullptr))
        return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace kelvray

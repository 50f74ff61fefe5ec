// The program's icon from the resources.
#include "program_icon.h"

namespace kelvray {

HICON LoadProgramIcon(HINSTANCE instance, int width, int height, UINT loadFlags) {
    return static_cast<HICON>(
        LoadImageA(instance, kProgramIconResource, IMAGE_ICON, width, height, loadFlags));
}

}  // namespace kelvray

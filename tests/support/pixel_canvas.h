// A 32-bit top-down picture selected into a memory device context, for reading back what was
// drawn or copied into it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "kelvray/platform/win32_handles.h"

namespace kelvray::test {

class PixelCanvas {
  public:
    PixelCanvas(int width, int height) : count_(width * height) {
        const WindowDc screen;
        dc_.reset(CreateCompatibleDC(screen.get()));
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = width;
        format.bmiHeader.biHeight = -height;  // rows from the top
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        bitmap_.reset(CreateDIBSection(dc_.get(), &format, DIB_RGB_COLORS, &bits_, nullptr, 0));
        if (bitmap_) selected_.emplace(dc_.get(), bitmap_.get());
    }

    HDC Dc() const { return dc_.get(); }
    // A pixel is 0x00RRGGBB, row after row from the top; null when no picture could be made.
    std::uint32_t* Pixels() const {
        return bitmap_ && bits_ ? static_cast<std::uint32_t*>(bits_) : nullptr;
    }
    int Count() const { return count_; }

  private:
    int count_;
    void* bits_ = nullptr;
    MemoryDcHolder dc_;
    BitmapHolder bitmap_;
    std::optional<SelectedObject> selected_;  // last, so the picture is deselected before it goes
};

}  // namespace kelvray::test

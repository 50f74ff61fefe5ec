// Scoped holders for what the program gets from Windows: kernel handles, mapped views, GDI
// objects, icons, device contexts and an object selected into one, a folder's search and a
// registry key. None can be copied; each gives back what it holds when it goes.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace kelvray {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept;
};
struct IconDeleter {
    void operator()(HICON icon) const noexcept;
};
struct MemoryDcDeleter {
    void operator()(HDC dc) const noexcept;
};
struct MappedViewDeleter {
    void operator()(const volatile void* view) const noexcept;
};

// A search that FindFirstFileA began; INVALID_HANDLE_VALUE, its failure, is given back to nobody.
struct FindCloser {
    void operator()(HANDLE search) const noexcept;
};
struct RegistryKeyCloser {
    void operator()(HKEY key) const noexcept;
};

using FontHolder = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using BitmapHolder = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using BrushHolder = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using IconHolder = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
// A memory device context made by CreateCompatibleDC.
using MemoryDcHolder = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

using FindHolder = std::unique_ptr<void, FindCloser>;
using RegistryKeyHolder = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

// A view of a file mapping (MapViewOfFile), seen as a T.
template <typename T>
using MappedView = std::unique_ptr<T, MappedViewDeleter>;

// A kernel handle; null and INVALID_HANDLE_VALUE both mean none.
class HandleHolder {
  public:
    HandleHolder() = default;
    explicit HandleHolder(HANDLE handle) : handle_(handle) {}
    ~HandleHolder() { reset(); }
    HandleHolder(HandleHolder&& other) noexcept : handle_(other.release()) {}
    HandleHolder& operator=(HandleHolder&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr);

  private:
    HANDLE handle_ = nullptr;
};

// A window's device context (GetDC), the screen's for no window, for as long as it is needed.
class WindowDc {
  public:
    explicit WindowDc(HWND window = nullptr);
    ~WindowDc();
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context, the one it replaced selected back at the end.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object);
    ~SelectedObject();
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace kelvray

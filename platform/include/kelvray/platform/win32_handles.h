// Scoped holders for what the program gets from Windows, all of one family: UniqueAny, one
// template over a close function (as WIL's unique_any), for kernel handles, a process's token, a
// wait registered on a handle, mapped views, GDI objects, icons, memory and window device
// contexts, an object selected into one, a folder's search, a registry key and a window. None
// can be copied; each can be moved, and gives back what it holds when it goes.
#pragma once

#include <windows.h>

#include <utility>

namespace kelvray {

// Holds one value that Windows gave, and gives it back with Traits::Close as it goes.
// Traits names the value's type (Pointer), the value that holds nothing (Empty()), whether a
// value is one to give back (Valid, for calls whose failure is not the empty value) and the
// close call itself; the close calls are made in win32_handles.cpp.
template <typename Traits>
class UniqueAny {
  public:
    using Pointer = typename Traits::Pointer;

    UniqueAny() noexcept = default;
    explicit UniqueAny(Pointer value) noexcept : value_(value) {}
    ~UniqueAny() { reset(); }
    UniqueAny(UniqueAny&& other) noexcept : value_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;

    Pointer get() const noexcept { return value_; }
    Pointer operator->() const noexcept { return value_; }
    explicit operator bool() const noexcept { return Traits::Valid(value_); }
    // Gives the value up without closing it.
    Pointer release() noexcept { return std::exchange(value_, Traits::Empty()); }
    void reset(Pointer value = Traits::Empty()) noexcept {
        const Pointer old = std::exchange(value_, value);
        if (Traits::Valid(old)) Traits::Close(old);
    }
    // The place for a call that writes the value out (OpenProcessToken, RegOpenKeyExA, ...),
    // what was held given back first.
    Pointer* put() noexcept {
        reset();
        return &value_;
    }

  private:
    Pointer value_ = Traits::Empty();
};

// The traits of a value whose empty value is null and that is given back by `Close`.
template <typename T, void (*CloseCall)(T) noexcept>
struct NullEmptyTraits {
    using Pointer = T;
    static Pointer Empty() noexcept { return nullptr; }
    static bool Valid(Pointer value) noexcept { return value != nullptr; }
    static void Close(Pointer value) noexcept { CloseCall(value); }
};

void CloseKernelHandle(HANDLE handle) noexcept;
void CloseFindHandle(HANDLE search) noexcept;
void CloseRegistryKey(HKEY key) noexcept;
void DeleteGdiObject(HGDIOBJ object) noexcept;
void DestroyIconHandle(HICON icon) noexcept;
void DeleteMemoryDc(HDC dc) noexcept;
void UnmapView(const volatile void* view) noexcept;
void UnregisterWaitAndWait(HANDLE wait) noexcept;
void DestroyWindowHandle(HWND window) noexcept;

// A kernel handle (a process, thread, file, mutex, section, token, ...); null and
// INVALID_HANDLE_VALUE both mean none.
struct KernelHandleTraits {
    using Pointer = HANDLE;
    static Pointer Empty() noexcept { return nullptr; }
    static bool Valid(Pointer value) noexcept {
        return value != nullptr && value != INVALID_HANDLE_VALUE;
    }
    static void Close(Pointer value) noexcept { CloseKernelHandle(value); }
};
// A process's access token (OpenProcessToken) is one too.
using HandleHolder = UniqueAny<KernelHandleTraits>;

// A search that FindFirstFileA began; INVALID_HANDLE_VALUE, its failure, is given back to nobody.
struct FindTraits {
    using Pointer = HANDLE;
    static Pointer Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static bool Valid(Pointer value) noexcept {
        return value != nullptr && value != INVALID_HANDLE_VALUE;
    }
    static void Close(Pointer value) noexcept { CloseFindHandle(value); }
};
using FindHolder = UniqueAny<FindTraits>;

// A wait that RegisterWaitForSingleObject registered, unregistered with UnregisterWaitEx and
// INVALID_HANDLE_VALUE: the close waits for a callback under way, so that none runs after it.
using WaitHolder = UniqueAny<NullEmptyTraits<HANDLE, &UnregisterWaitAndWait>>;

using RegistryKeyHolder = UniqueAny<NullEmptyTraits<HKEY, &CloseRegistryKey>>;

// GDI objects, each deleted with DeleteObject.
template <typename T>
void DeleteGdiObjectOf(T object) noexcept {
    DeleteGdiObject(object);
}
using FontHolder = UniqueAny<NullEmptyTraits<HFONT, &DeleteGdiObjectOf<HFONT>>>;
using BitmapHolder = UniqueAny<NullEmptyTraits<HBITMAP, &DeleteGdiObjectOf<HBITMAP>>>;
using BrushHolder = UniqueAny<NullEmptyTraits<HBRUSH, &DeleteGdiObjectOf<HBRUSH>>>;

using IconHolder = UniqueAny<NullEmptyTraits<HICON, &DestroyIconHandle>>;
// A memory device context made by CreateCompatibleDC.
using MemoryDcHolder = UniqueAny<NullEmptyTraits<HDC, &DeleteMemoryDc>>;

// A view of a file mapping (MapViewOfFile), seen as a T.
template <typename T>
void UnmapViewOf(T* view) noexcept {
    UnmapView(view);
}
template <typename T>
using MappedView = UniqueAny<NullEmptyTraits<T*, &UnmapViewOf<T>>>;

// A window made by CreateWindowExA, destroyed with DestroyWindow.
using WindowHolder = UniqueAny<NullEmptyTraits<HWND, &DestroyWindowHandle>>;

// A window's device context (GetDC), the screen's for no window: the value is the pair that
// ReleaseDC takes back.
struct WindowDcPair {
    HWND window = nullptr;
    HDC dc = nullptr;
};
void ReleaseWindowDc(WindowDcPair dc) noexcept;
struct WindowDcTraits {
    using Pointer = WindowDcPair;
    static Pointer Empty() noexcept { return {}; }
    static bool Valid(Pointer value) noexcept { return value.dc != nullptr; }
    static void Close(Pointer value) noexcept { ReleaseWindowDc(value); }
};
class WindowDc : public UniqueAny<WindowDcTraits> {
  public:
    explicit WindowDc(HWND window = nullptr);
    HDC get() const noexcept { return UniqueAny::get().dc; }
};

// An object selected into a device context, the one it replaced selected back at the end.
struct SelectionPair {
    HDC dc = nullptr;
    HGDIOBJ replaced = nullptr;
};
void SelectBack(SelectionPair selection) noexcept;
struct SelectionTraits {
    using Pointer = SelectionPair;
    static Pointer Empty() noexcept { return {}; }
    static bool Valid(Pointer value) noexcept { return value.replaced != nullptr; }
    static void Close(Pointer value) noexcept { SelectBack(value); }
};
class SelectedObject : public UniqueAny<SelectionTraits> {
  public:
    SelectedObject(HDC dc, HGDIOBJ object);
};

}  // namespace kelvray

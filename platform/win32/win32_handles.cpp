// What each holder gives back to Windows as it goes.
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

void CloseKernelHandle(HANDLE handle) noexcept {
    CloseHandle(handle);
}

void CloseFindHandle(HANDLE search) noexcept {
    FindClose(search);
}

void CloseRegistryKey(HKEY key) noexcept {
    RegCloseKey(key);
}

void DeleteGdiObject(HGDIOBJ object) noexcept {
    DeleteObject(object);
}

void DestroyIconHandle(HICON icon) noexcept {
    DestroyIcon(icon);
}

void DeleteMemoryDc(HDC dc) noexcept {
    DeleteDC(dc);
}

void UnmapView(const volatile void* view) noexcept {
    UnmapViewOfFile(const_cast<const void*>(view));
}

void UnregisterWaitAndWait(HANDLE wait) noexcept {
    UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
}

void DestroyWindowHandle(HWND window) noexcept {
    DestroyWindow(window);
}

void ReleaseWindowDc(WindowDcPair dc) noexcept {
    ReleaseDC(dc.window, dc.dc);
}

WindowDc::WindowDc(HWND window) : UniqueAny(WindowDcPair{window, GetDC(window)}) {}

void SelectBack(SelectionPair selection) noexcept {
    SelectObject(selection.dc, selection.replaced);
}

SelectedObject::SelectedObject(HDC dc, HGDIOBJ object)
    : UniqueAny(SelectionPair{dc, SelectObject(dc, object)}) {}

}  // namespace kelvray

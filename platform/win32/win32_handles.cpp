// What each holder gives back to Windows as it goes.
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

void GdiObjectDeleter::operator()(HGDIOBJ object) const noexcept {
    DeleteObject(object);
}

void IconDeleter::operator()(HICON icon) const noexcept {
    DestroyIcon(icon);
}

void MemoryDcDeleter::operator()(HDC dc) const noexcept {
    DeleteDC(dc);
}

void MappedViewDeleter::operator()(const volatile void* view) const noexcept {
    UnmapViewOfFile(const_cast<const void*>(view));
}

void FindCloser::operator()(HANDLE search) const noexcept {
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

void RegistryKeyCloser::operator()(HKEY key) const noexcept {
    RegCloseKey(key);
}

void HandleHolder::reset(HANDLE handle) {
    const HANDLE old = std::exchange(handle_, handle);
    if (old && old != INVALID_HANDLE_VALUE) CloseHandle(old);
}

WindowDc::WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}

WindowDc::~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
}

SelectedObject::SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}

SelectedObject::~SelectedObject() {
    if (old_) SelectObject(dc_, old_);
}

}  // namespace kelvray

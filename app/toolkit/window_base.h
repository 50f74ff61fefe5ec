// One pattern for every window class of the program: the object makes its window, `this` is
// stored on WM_NCCREATE and each message is forwarded to the object's HandleMessage, and the
// window goes with the object. Nothing thrown may leave a window procedure: the procedure and
// HandleMessage are noexcept.
#pragma once

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "kelvray/platform/system_message.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {

// The system command of WM_SYSCOMMAND's wParam: Windows uses the four low bits itself.
inline UINT SystemCommand(WPARAM wParam) {
    return static_cast<UINT>(wParam & 0xFFF0);
}

// How a window class gets the program's icon at a size, with LoadImage's flags: the toolkit
// knows no resource of the program.
using IconLoader = HICON (*)(HINSTANCE instance, int width, int height, UINT loadFlags);

// A window's text, however long.
inline std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)), '\0');
    const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()) + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// A window the program cannot go on without could not be made: the entry reports it and ends.
[[noreturn]] inline void ThrowWindowCreationFailure() {
    throw std::runtime_error("The program's window could not be created: " +
                             SystemErrorMessage(GetLastError()));
}

// Registers a window class; one that is there already (a second window of the class in the
// same process) is fine.
inline void RegisterWindowClass(const WNDCLASSEXA& windowClass) {
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        ThrowWindowCreationFailure();
    }
}

template <class Derived>
class WindowBase {
  public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    HWND Handle() const { return hwnd_; }

  protected:
    WindowBase() = default;

    // Makes the window of `className` (registered by RegisterClassOf) for this object; WM_CREATE
    // returning -1 fails it too. Throws with the system's message when no window was made.
    void Create(DWORD exStyle, const char* className, const char* caption, DWORD style, int x,
                int y, int width, int height, HWND owner, HINSTANCE instance) {
        static_assert(noexcept(std::declval<Derived&>().HandleMessage(0, 0, 0)),
                      "a window's HandleMessage must not throw");
        // The window procedure takes the parameter back as the derived object, which need not
        // begin with this base (a derived class with a polymorphic base puts that first).
        CreateWindowExA(exStyle, className, caption, style, x, y, width, height, owner, nullptr,
                        instance, static_cast<Derived*>(this));
        if (!hwnd_) ThrowWindowCreationFailure();
    }

    // The class of the derived window, with the icon that `loadIcon` gives (shared images: a
    // class outlives any one window) and the arrow cursor.
    static void RegisterClassOf(HINSTANCE instance, const char* className, HBRUSH background,
                                IconLoader loadIcon) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon =
            loadIcon(instance, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED);
        windowClass.hIconSm = loadIcon(instance, GetSystemMetrics(SM_CXSMICON),
                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = className;
        RegisterWindowClass(windowClass);
    }
    // A window still there goes with the object. Its messages no longer reach the object, whose
    // derived part is gone already: a window that must see its own destruction (WM_DESTROY)
    // destroys it in its own destructor first.
    ~WindowBase() {
        if (!window_) return;
        hwnd_ = nullptr;
        SetWindowLongPtrA(window_.get(), GWLP_USERDATA, 0);
        window_.reset();
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept {
        Derived* self = nullptr;
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            self = static_cast<Derived*>(create->lpCreateParams);
            self->hwnd_ = hwnd;
            self->window_.reset(hwnd);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            // WM_GETMINMAXINFO comes before WM_NCCREATE, when nothing is stored yet.
            self = reinterpret_cast<Derived*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
        LRESULT result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
            self->window_.release();  // gone already: nothing to destroy
        }
        return result;
    }

    // Set by the window procedure on WM_NCCREATE and cleared on WM_NCDESTROY; the derived
    // window reads it throughout.
    HWND hwnd_ = nullptr;  // NOLINT(misc-non-private-member-variables-in-classes)

  private:
    // The window this object owns, from WM_NCCREATE until WM_NCDESTROY; it is destroyed with
    // the object when it is still there.
    WindowHolder window_;
};

}  // namespace kelvray

// The mouse-only buttons and the double-click report, as window subclasses.
#include "toolkit/control_subclasses.h"

#include <commctrl.h>
#include <windowsx.h>

namespace kelvray {
namespace {

constexpr UINT_PTR kButtonSubclass = 1;
constexpr UINT_PTR kDoubleClickSubclass = 2;

void NotifyParent(HWND control, WORD code) {
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                            UINT_PTR subclassId, DWORD_PTR /*context*/) noexcept {
    RECT bounds{};
    GetClientRect(button, &bounds);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Tracked here instead of by the button, which would focus itself.
            SetCapture(button);
            SendMessageA(button, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == button) {
                SendMessageA(button, BM_SETSTATE, PtInRect(&bounds, point), 0);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (GetCapture() == button) {
                ReleaseCapture();
                SendMessageA(button, BM_SETSTATE, FALSE, 0);
                if (PtInRect(&bounds, point)) NotifyParent(button, BN_CLICKED);
            }
            return 0;
        case WM_CAPTURECHANGED:
            SendMessageA(button, BM_SETSTATE, FALSE, 0);
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(button, &ButtonProc, subclassId);
            break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

LRESULT CALLBACK DoubleClickProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR subclassId, DWORD_PTR /*context*/) noexcept {
    if (message == WM_LBUTTONDBLCLK) {
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        // The parent may open a modal question: the field must not keep the mouse meanwhile.
        if (GetCapture() == control) ReleaseCapture();
        NotifyParent(control, kNotifyDoubleClicked);
        return result;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(control, &DoubleClickProc, subclassId);
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void MakeMouseOnlyButton(HWND button) {
    SetWindowSubclass(button, &ButtonProc, kButtonSubclass, 0);
}

void ReportDoubleClicks(HWND control) {
    SetWindowSubclass(control, &DoubleClickProc, kDoubleClickSubclass, 0);
}

}  // namespace kelvray

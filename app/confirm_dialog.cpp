// The confirmation dialog: built in memory, laid out in pixels for the message font and the
// question's wrapped size, and run by a modal loop of its own.
#include "confirm_dialog.h"

#include <algorithm>

#include "control_ids.h"
#include "kelvray/platform/dpi.h"
#include "kelvray/platform/win32_handles.h"

namespace kelvray {
namespace {

struct DialogState {
    HINSTANCE instance = nullptr;
    const std::string* question = nullptr;
    FontHolder font;
    bool done = false;
    ConfirmAnswer answer = ConfirmAnswer::Cancel;
};

// A dialog template with no items: the controls are made in WM_INITDIALOG, where their sizes
// can follow the measured text. Menu, class and title are empty (three zero words).
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header{};
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

void Finish(HWND dialog, ConfirmAnswer answer) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    state->answer = answer;
    state->done = true;
}

void LayOut(HWND dialog, DialogState& state) {
    // Laid out for the DPI of the window it belongs to, and placed on that window's monitor.
    HWND owner = GetWindow(dialog, GW_OWNER);
    const int dpi = WindowDpi(owner);
    const LOGFONTA messageFont = MessageFontForDpi(dpi);
    state.font.reset(CreateFontIndirectA(&messageFont));

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int screenWidth = work.right - work.left;
    const int screenHeight = work.bottom - work.top;
    const int margin = ScaleForDpi(12, dpi);
    const int iconSize = SystemMetricForDpi(SM_CXICON, dpi);

    // The question wraps at word boundaries so that no line is wider than half the monitor.
    RECT textRect{0, 0, screenWidth / 2, 0};
    SIZE yesSize{};
    SIZE noSize{};
    TEXTMETRICA textMetrics{};
    {
        const WindowDc screen;
        const SelectedObject font(screen.get(), state.font.get());
        DrawTextA(screen.get(), state.question->c_str(), -1, &textRect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        GetTextExtentPoint32A(screen.get(), "Yes", 3, &yesSize);
        GetTextExtentPoint32A(screen.get(), "No", 2, &noSize);
        GetTextMetricsA(screen.get(), &textMetrics);
    }

    const int buttonWidth =
        std::max(ScaleForDpi(75, dpi),
                 static_cast<int>(std::max(yesSize.cx, noSize.cx)) + ScaleForDpi(24, dpi));
    const int buttonHeight = std::max(
        ScaleForDpi(25, dpi), static_cast<int>(textMetrics.tmHeight) + ScaleForDpi(10, dpi));
    const int buttonGap = ScaleForDpi(8, dpi);
    const int textLeft = margin + iconSize + margin;
    const int textHeight = static_cast<int>(textRect.bottom);
    const int textTop = margin + std::max(0, (iconSize - textHeight) / 2);
    const int contentBottom = std::max(margin + iconSize, textTop + textHeight);
    const int buttonsWidth = 2 * buttonWidth + buttonGap;
    const int clientWidth =
        std::max(textLeft + static_cast<int>(textRect.right) + margin, buttonsWidth + 2 * margin);
    const int buttonsTop = contentBottom + margin;
    const int clientHeight = buttonsTop + buttonHeight + margin;
    const int buttonsLeft = (clientWidth - buttonsWidth) / 2;

    const HINSTANCE instance = state.instance;
    HWND icon = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin,
                                margin, iconSize, iconSize, dialog, nullptr, instance, nullptr);
    SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_QUESTION)), 0);
    HWND text = CreateWindowExA(0, "STATIC", state.question->c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft, textTop,
                                textRect.right, textHeight, dialog, nullptr, instance, nullptr);
    HWND yes = CreateWindowExA(
        0, "BUTTON", "&Yes", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
        buttonsLeft, buttonsTop, buttonWidth, buttonHeight, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdConfirmYes)), instance, nullptr);
    HWND no = CreateWindowExA(
        0, "BUTTON", "&No", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
        buttonsLeft + buttonWidth + buttonGap, buttonsTop, buttonWidth, buttonHeight, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdConfirmNo)), instance, nullptr);
    for (HWND control : {text, yes, no}) {
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.get()), FALSE);
    }

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustFrameForDpi(frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)),
                      static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)), dpi);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, work.left + (screenWidth - width) / 2,
                 work.top + (screenHeight - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextA(dialog, kConfirmCaption);
    SendMessageA(dialog, DM_SETDEFID, kIdConfirmYes, 0);
    SetFocus(yes);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_INITDIALOG: {
            auto* state = reinterpret_cast<DialogState*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            try {
                LayOut(dialog, *state);
            } catch (...) {
                Finish(dialog, ConfirmAnswer::Cancel);
            }
            return FALSE;  // the focus is set already
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kIdConfirmYes:
                    Finish(dialog, ConfirmAnswer::Yes);
                    return TRUE;
                case kIdConfirmNo:
                case IDCANCEL:  // Escape
                    Finish(dialog, ConfirmAnswer::No);
                    return TRUE;
            }
            break;
        case WM_CLOSE:  // the close button, the system menu or Alt+F4
            Finish(dialog, ConfirmAnswer::Cancel);
            return TRUE;
        case WM_DPICHANGED:
            // The layout is for the DPI of the owner's monitor, where the dialog is placed; the
            // move there must not scale it a second time.
            return TRUE;
    }
    return FALSE;
}

}  // namespace

ConfirmAnswer RunConfirmDialog(HINSTANCE instance, HWND owner, const std::string& question,
                               ModalLoopHost& host, ModalScope& scope) {
    DialogState state;
    state.instance = instance;
    state.question = &question;

    EmptyDialogTemplate dialogTemplate{};
    dialogTemplate.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    HWND dialog = CreateDialogIndirectParamA(instance, &dialogTemplate.header, owner, &DialogProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (!dialog) return ConfirmAnswer::Cancel;
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);

    MSG message;
    while (!state.done) {
        if (host.Terminated()) {
            state.answer = ConfirmAnswer::Cancel;
            break;
        }
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit message belongs to the main loop: hand it back and answer Cancel.
            PostQuitMessage(static_cast<int>(message.wParam));
            state.answer = ConfirmAnswer::Cancel;
            break;
        }
        if (!IsDialogMessageA(dialog, &message) && !host.PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    scope.Release();
    DestroyWindow(dialog);
    return state.answer;
}

}  // namespace kelvray

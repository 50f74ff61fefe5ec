// Making and placing the main window's children from the layout table.
#include "control_factory.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "kelvray/platform/dpi.h"
#include "kelvray/platform/win32_handles.h"
#include "main_layout.h"
#include "toolkit/control_subclasses.h"

namespace kelvray {
namespace {

const char* ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
            return "EDIT";
        case ControlKind::Button:
            return "BUTTON";
        default:
            return "STATIC";
    }
}

DWORD StyleFor(const ControlLayout& control) {
    const DWORD style = WS_CHILD | (control.visible ? WS_VISIBLE : 0);
    switch (control.kind) {
        case ControlKind::Label:
            return style | SS_LEFT | SS_NOPREFIX;
        case ControlKind::Edit:
            return style | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        case ControlKind::Button:
            return style | BS_PUSHBUTTON;  // no tab stop: the buttons never take the focus
        case ControlKind::Picture:
        case ControlKind::StatusLine:
            return style | SS_OWNERDRAW | SS_NOPREFIX;
    }
    return style;
}

}  // namespace

MainControls CreateLayoutControls(HWND parent, HINSTANCE instance) {
    // The controls reached by Tab first, in their order, then the rest in the table's.
    std::vector<const ControlLayout*> order;
    for (int tab = 0; tab < static_cast<int>(std::size(kMainLayout)); ++tab) {
        for (const ControlLayout& control : kMainLayout) {
            if (control.tabOrder == tab) order.push_back(&control);
        }
    }
    for (const ControlLayout& control : kMainLayout) {
        if (control.tabOrder < 0) order.push_back(&control);
    }
    bool firstTabStop = true;
    for (const ControlLayout* control : order) {
        DWORD style = StyleFor(*control);
        if (control->tabOrder >= 0 && firstTabStop) {
            style |= WS_GROUP;
            firstTabStop = false;
        }
        const DWORD exStyle = control->kind == ControlKind::Edit ? WS_EX_CLIENTEDGE : 0;
        HWND child = CreateWindowExA(
            exStyle, ClassFor(control->kind), control->text, style, 0, 0, 0, 0, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control->id)), instance, nullptr);
        if (control->kind == ControlKind::Edit) {
            SendMessageA(child, EM_SETLIMITTEXT, 0, 0);  // no limit of the program's own
        } else if (control->kind == ControlKind::Button) {
            MakeMouseOnlyButton(child);
        }
    }
    MainControls named;
    for (const ControlLayout& control : kMainLayout) {
        if (control.name) named.*control.name = GetDlgItem(parent, control.id);
    }
    return named;
}

bool AllMade(const MainControls& controls) {
    return std::all_of(std::begin(kMainLayout), std::end(kMainLayout),
                       [&controls](const ControlLayout& control) {
                           return !control.name || controls.*control.name != nullptr;
                       });
}

void PlaceLayoutControls(HWND parent, int dpi, HFONT font, int scrollX, int scrollY) {
    WindowDc screen;
    const SelectedObject selected(screen.get(), font);
    for (const ControlLayout& control : kMainLayout) {
        HWND child = GetDlgItem(parent, control.id);
        int width = ScaleForDpi(control.width, dpi);
        int height = ScaleForDpi(control.height, dpi);
        if (control.kind == ControlKind::Label) {
            SIZE size{};
            GetTextExtentPoint32A(screen.get(), control.text,
                                  static_cast<int>(std::strlen(control.text)), &size);
            width = size.cx;
            height = std::max(static_cast<int>(size.cy), height);
        }
        // The font first: a field measures with it while it is moved.
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        MoveWindow(child, ScaleForDpi(control.left, dpi) - scrollX,
                   ScaleForDpi(control.top, dpi) - scrollY, width, height, TRUE);
    }
}

void LayOutMainWindow(HWND window, int dpi, MainWindowLook& look, ScrollArea& scrollArea) {
    scrollArea.ScrollTo(0, 0);
    look.ApplyDpi(window, dpi);
    PlaceLayoutControls(window, dpi, look.WindowFont(), 0, 0);
    look.DropOldFonts();
    scrollArea.SetExtent(ScaleForDpi(MainExtentRight(), dpi), ScaleForDpi(MainExtentBottom(), dpi),
                         ScaleForDpi(kMainScrollLine, dpi));
    InvalidateRect(window, nullptr, TRUE);
}

void MoveToNewDpi(HWND window, int dpi, const RECT& suggested, MainWindowLook& look,
                  ScrollArea& scrollArea) {
    LayOutMainWindow(window, dpi, look, scrollArea);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    scrollArea.Update();  // the extent changed even where the size did not
}

}  // namespace kelvray

// The modal scope and the search for the open modal box.
#include "toolkit/modal_scope.h"

namespace kelvray {

ModalScope::ModalScope(HWND keepEnabled)
    : keepEnabled_(keepEnabled), active_(GetActiveWindow()), focus_(GetFocus()) {
    EnumThreadWindows(GetCurrentThreadId(), &ModalScope::DisableWindow,
                      reinterpret_cast<LPARAM>(this));
}

void ModalScope::Release() {
    for (auto window = disabled_.rbegin(); window != disabled_.rend(); ++window) {
        if (IsWindow(*window)) EnableWindow(*window, TRUE);
    }
    disabled_.clear();
}

ModalScope::~ModalScope() {
    Release();
    if (active_ && IsWindow(active_) && IsWindowVisible(active_)) SetActiveWindow(active_);
    if (focus_ && IsWindow(focus_) && IsWindowVisible(focus_)) SetFocus(focus_);
}

BOOL CALLBACK ModalScope::DisableWindow(HWND window, LPARAM context) {
    auto* scope = reinterpret_cast<ModalScope*>(context);
    if (window != scope->keepEnabled_ && IsWindowEnabled(window)) {
        try {
            scope->disabled_.push_back(window);
        } catch (...) {
            return FALSE;
        }
        EnableWindow(window, FALSE);
    }
    return TRUE;
}

namespace {

struct ModalSearch {
    HWND application;
    HWND main;
    HWND found;
};

BOOL CALLBACK FindModalBox(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ModalSearch*>(context);
    if (window == search->application || window == search->main) return TRUE;
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window) && IsWindowEnabled(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindOpenModalBox(HWND applicationWindow, HWND mainWindow) {
    // Every box but the newest is disabled by the one opened over it.
    ModalSearch search{applicationWindow, mainWindow, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindModalBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace kelvray

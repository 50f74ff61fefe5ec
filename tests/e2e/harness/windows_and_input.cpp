// Windows of another process: queries, posted input and the barrier behind posted messages.
#include "windows_and_input.h"

#include <cstring>
#include <stdexcept>

#include "control_ids.h"

namespace kelvray::e2e {
namespace {

constexpr UINT kSendTimeoutMs = 5000;

// Window coordinates are read in physical pixels, also on a display scaled above 96 DPI. Every
// test program uses this file, so its objects are always linked and this always runs.
[[maybe_unused]] const bool dpiAware = SetProcessDPIAware() != FALSE;

struct FindArguments {
    DWORD processId;
    const std::string* className;
    std::vector<HWND>* found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    auto* arguments = reinterpret_cast<FindArguments*>(parameter);
    if (arguments->processId != 0 && ProcessOf(window) != arguments->processId) return TRUE;
    if (ClassName(window) == *arguments->className) arguments->found->push_back(window);
    return TRUE;
}

LPARAM KeyParameter(UINT virtualKey, bool up, bool alt) {
    LPARAM parameter = 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16);
    if (alt) parameter |= LPARAM{1} << 29;
    if (up) parameter |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return parameter;
}

HWND KeyTarget(HWND dialog) {
    HWND focus = FocusOf(dialog);
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
}

}  // namespace

std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className) {
    std::vector<HWND> found;
    FindArguments arguments{processId, &className, &found};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&arguments));
    return found;
}

HWND FindTopLevel(DWORD processId, const std::string& className, const char* title,
                  bool visibleOnly) {
    for (HWND window : TopLevelWindows(processId, className)) {
        if (visibleOnly && !IsWindowVisible(window)) continue;
        if (title) {
            // For another process's window this reads the caption without sending a message,
            // so a busy program does not stall the search.
            char caption[256] = {};
            GetWindowTextA(window, caption, sizeof caption);
            if (std::strcmp(caption, title) != 0) continue;
        }
        return window;
    }
    return nullptr;
}

DWORD ThreadOf(HWND window) {
    return GetWindowThreadProcessId(window, nullptr);
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::string TextOf(HWND window) {
    // The text may change between asking its length and fetching it (the status line is set
    // while a test polls it), so a text that fills the buffer is fetched again with more room.
    for (;;) {
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs,
                                 &length))
            throw std::runtime_error("window " + ClassName(window) +
                                     " did not answer WM_GETTEXTLENGTH");
        std::string text(length + 64, '\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(),
                                 reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, kSendTimeoutMs,
                                 &copied))
            throw std::runtime_error("window " + ClassName(window) + " did not answer WM_GETTEXT");
        if (copied + 1 < text.size()) {
            text.resize(copied);
            return text;
        }
    }
}

void SetTextOf(HWND window, const std::string& text) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_NORMAL, kSendTimeoutMs, &result))
        throw std::runtime_error("window " + ClassName(window) + " did not answer WM_SETTEXT");
}

bool Answers(HWND window, Milliseconds timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL,
                               static_cast<UINT>(timeout.count()), &result) != 0;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(ThreadOf(window), &info)) return nullptr;
    return info.hwndFocus;
}

void PostClick(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

void PostDoubleClick(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    const LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
    PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
}

void PostKey(HWND dialog, UINT virtualKey) {
    HWND target = KeyTarget(dialog);
    PostMessageA(target, WM_KEYDOWN, virtualKey, KeyParameter(virtualKey, false, false));
    PostMessageA(target, WM_KEYUP, virtualKey, KeyParameter(virtualKey, true, false));
}

void PostAltF4(HWND dialog) {
    HWND target = KeyTarget(dialog);
    PostMessageA(target, WM_SYSKEYDOWN, VK_F4, KeyParameter(VK_F4, false, true));
    PostMessageA(target, WM_SYSKEYUP, VK_F4, KeyParameter(VK_F4, true, true));
}

void PostCloseButton(HWND window) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Settle(HWND main) {
    // A sent message is handled before the posted ones that wait in the queue, so it proves
    // nothing; a posted marker is handled after them. The marker is a text limit on the hidden
    // exitTimeField just below the largest, a new one each time, so that an earlier one cannot
    // pass.
    static WPARAM serial = 0;
    const WPARAM marker = 0x7FFF0000 + (++serial & 0xFFFF);
    HWND field = GetDlgItem(main, kIdExitTimeField);
    if (!field) throw std::runtime_error("the main window has no exitTimeField");
    if (!PostMessageA(field, EM_SETLIMITTEXT, marker, 0))
        throw std::runtime_error("could not post to exitTimeField");
    WaitOrThrow(
        [&] {
            DWORD_PTR limit = 0;
            if (!SendMessageTimeoutA(field, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, kSendTimeoutMs,
                                     &limit))
                throw std::runtime_error("exitTimeField did not answer EM_GETLIMITTEXT");
            return limit == marker;
        },
        kWindowDeadline, "kelvray to handle the messages posted to it");
}

}  // namespace kelvray::e2e

// Drives the schedule checks and the notification icon of the built kelvray.exe from outside.
#include "unattended_harness.h"

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "control_ids.h"

namespace kelvray::e2e {
namespace {

// The shell tells icons apart by window and identifier together, so this has to be the number
// kelvray adds its icon with; with another, IconPresent and DeleteIcon would miss the icon.
constexpr UINT kIconId = 1;

NOTIFYICONDATAA IconRecord(HWND main) {
    NOTIFYICONDATAA record{};
    record.cbSize = NOTIFYICONDATAA_V1_SIZE;
    record.hWnd = main;
    record.uID = kIconId;
    return record;
}

}  // namespace

bool IconPresent(HWND main) {
    NOTIFYICONDATAA record = IconRecord(main);
    // With no flag set, the shell takes no icon, tip or callback message from the record, so
    // asking leaves the icon as it was.
    record.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

bool DeleteIcon(HWND main) {
    NOTIFYICONDATAA record = IconRecord(main);
    return Shell_NotifyIconA(NIM_DELETE, &record) != FALSE;
}

HWND ShownNotificationArea() {
    return FindTopLevel(0, "__winex11_standalone_tray", nullptr, true);
}

HWND ShownIconWindow() {
    HWND area = ShownNotificationArea();
    if (!area) return nullptr;
    HWND found = nullptr;
    for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "__winex11_tray_icon" || !IsWindowVisible(child)) continue;
        // Callers act on the one icon, so a second visible one throws instead of letting the child
        // order choose between them.
        if (found) throw std::runtime_error("more than one icon in the notification area");
        found = child;
    }
    return found;
}

std::string ShownIconTip(Milliseconds timeout) {
    HWND icon = ShownIconWindow();
    if (!icon) return {};
    RECT area{};
    GetWindowRect(icon, &area);
    // The cursor goes to the middle in screen coordinates, so edges at 100 and 124 give 112; the
    // message posted below carries a point in the icon's own client area.
    SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    // The tooltip takes the icon's mouse messages, and shows after the user rested a moment.
    PostMessageA(icon, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    std::string tip;
    // The result can be ignored: an empty text never ends the wait, so after a timeout the tip is
    // still empty.
    WaitFor(
        [&] {
            for (HWND window = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); window;
                 window = FindWindowExA(nullptr, window, "tooltips_class32", nullptr)) {
                // Made for the icon's window, the tooltip is owned by the area that holds it.
                if (GetWindow(window, GW_OWNER) != GetAncestor(icon, GA_ROOT) ||
                    !IsWindowVisible(window))
                    continue;
                tip = TextOf(window);
                if (!tip.empty()) return true;
            }
            return false;
        },
        timeout);
    return tip;
}

HWND ApplicationWindow(DWORD processId) {
    HWND window = FindTopLevel(processId, kApplicationWindowClass, nullptr, false);
    if (!window) throw std::runtime_error("kelvray has no application window");
    return window;
}

void FocusField(HWND main, int id) {
    HWND field = GetDlgItem(main, id);
    RECT client{};
    GetClientRect(field, &client);
    // A client area starts at 0,0, so half its right and bottom edges is its middle: 200 by 20
    // gives 100,10.
    const LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(field, WM_LBUTTONUP, 0, point);
    WaitOrThrow([&] { return FocusOf(main) == field; }, kWindowDeadline,
                "the focus on control " + std::to_string(id));
}

std::vector<HWND> FailureReports(DWORD processId) {
    std::vector<HWND> boxes;
    // This is the class of every standard dialog, message boxes included, so the caption has to
    // pick out the reports.
    for (HWND box : TopLevelWindows(processId, "#32770")) {
        char caption[64] = {};
        GetWindowTextA(box, caption, sizeof caption);
        if (std::string(caption) == kApplicationTitle) boxes.push_back(box);
    }
    return boxes;
}

std::vector<std::string> FailureReportTexts(DWORD processId) {
    std::vector<std::string> texts;
    for (HWND box : FailureReports(processId)) texts.push_back(MessageBoxText(box));
    // Windows are not found in the order they were opened, so sorting lets a caller compare the
    // texts with a fixed list.
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<HWND> WaitForReports(DWORD processId, std::size_t count) {
    std::vector<HWND> boxes;
    WaitOrThrow(
        [&] {
            // Each poll replaces the list, so the handles returned are those of the poll that
            // matched; the count must be exact, and one report too many also runs into the
            // deadline.
            boxes = FailureReports(processId);
            return boxes.size() == count;
        },
        kWindowDeadline, std::to_string(count) + " open failure report(s)");
    return boxes;
}

void DismissReport(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    if (!ok) throw std::runtime_error("the failure report has no OK button");
    PostClick(ok);
    WaitOrThrow([&] { return !IsWindow(box); }, kWindowDeadline, "the failure report to close");
}

bool HasOkButtonOnly(HWND box) {
    std::vector<HWND> buttons;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) == "Button" && IsWindowVisible(child)) buttons.push_back(child);
    }
    // The size is tested first, so a box without visible buttons gives false before the first
    // element is read.
    return buttons.size() == 1 && GetDlgCtrlID(buttons[0]) == IDOK && TextOf(buttons[0]) == "OK";
}

}  // namespace kelvray::e2e

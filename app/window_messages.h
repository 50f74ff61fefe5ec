// The program's own window messages: those it sends or posts between its windows and those it
// registers. The control notification of a double-click belongs to the toolkit's control
// subclasses (kNotifyDoubleClicked).
#pragma once

#include <windows.h>

namespace kelvray {

// The notification icon's callback message; wParam is the icon's identifier, lParam the
// mouse message.
inline constexpr unsigned kWmNotificationIcon = WM_USER + 1;
inline constexpr unsigned kNotificationIconId = 1;

// Posted by the archiver runs when one has ended; wParam is the run's identifier.
inline constexpr unsigned kWmArchiverEnded = WM_APP + 1;

// Sent by the application window to the main window when Explorer's taskbar was (re)started: the
// application window, unowned, is sure to hear the broadcast; the main window, which it owns,
// answers it only through this message, so that one broadcast re-adds one icon.
inline constexpr unsigned kWmTaskbarRestarted = WM_APP + 2;

// Registered: a second copy on the same settings file asks the running copy to show its window.
inline constexpr const char* kShowRunningCopyMessage = "kelvray.ShowRunningCopy";

// Registered by Explorer: the taskbar was (re)started.
inline constexpr const char* kTaskbarCreatedMessage = "TaskbarCreated";

}  // namespace kelvray

// The application object: the window that owns the taskbar button, the message loop, the one
// place where handlers are called and their failures reported, and the modal questions.
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "confirm_dialog.h"
#include "kelvray/function_ref.h"
#include "kelvray/platform/event_log.h"
#include "kelvray/platform/message_filter.h"
#include "kelvray/platform/suspend_resume_notices.h"
#include "kelvray/platform/win32_handles.h"
#include "kelvray/regional_formats.h"
#include "report_channel.h"
#include "toolkit/window_base.h"

namespace kelvray {

// A handler called at once by Invoke.
using HandlerCall = FunctionRef<void()>;

class Application : public WindowBase<Application>, public ModalLoopHost {
  public:
    // Reads the user's regional formats again after a change of settings.
    using FormatsLoader = RegionalFormats (*)();
    // The filter lets Explorer's messages through to the application window of an elevated copy;
    // the application window registers with `suspendResume` for the notices of sleep and wake,
    // and gives the registration back as it goes.
    Application(HINSTANCE instance, RegionalFormats formats, FormatsLoader loadFormats,
                MessageFilter& messageFilter, SuspendResumeNotices& suspendResume);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    HINSTANCE Instance() const { return instance_; }
    // The icon's image at the small-icon size of the session's DPI: the taskbar button's small
    // icon and the notification area's.
    HICON SmallIcon() const { return smallIcon_.get(); }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // The user's regional formats; loaded at start and refreshed on a change of settings.
    const RegionalFormats& Formats() const { return formats_; }
    void LoadFormats();

    // The main window, owned by the application window; the first one created.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }

    // Shows the main window by the start-up show command: 7 (minimised, not active) shows only
    // the taskbar button until it is restored, 3 maximised, any other normal.
    void ShowAtStart(int showCommand);
    // ShowAtStart, then the message loop until Terminate; FinishStart runs once the first frame
    // is drawn. Returns once the loop has ended.
    void RunMessageLoop(int showCommand);
    // Tells every message loop to end: the main one, and any modal question, which then
    // answers Cancel.
    void Terminate();
    bool Terminated() const override { return terminated_; }

    // Calls a handler; a failure that escapes it is shown in the failure report.
    void Invoke(ReportChannel channel, HandlerCall handler) noexcept;
    void ShowFailure(ReportChannel channel, const std::string& message) noexcept;
    // A copy whose window station shows nothing: each failure goes to `events` instead of a box
    // that nobody could answer; null shows the boxes again. `events` outlives the setting.
    void RecordFailuresInstead(EventLog* events) { unseenFailures_ = events; }
    // Whether the failure report of the check channel `channel` waits for the user now.
    bool ReportOpen(ReportChannel channel) const;

    // The confirmation dialog: a modal Yes/No question captioned "Confirm".
    ConfirmAnswer Confirm(const std::string& question);

    void ShowMainWindow();
    void HideMainWindow();
    void Minimize();
    void Restore();

    // Handles a message that belongs to a modal loop's dialog or to the main window's
    // keyboard navigation; false when the caller should translate and dispatch it.
    bool PreTranslate(MSG& message) override;

    // The window that a modal box belongs to: the main window while it is shown and not
    // minimised, else the application window (which shows a box while the main window cannot).
    HWND ModalOwner() const;
    // The program's modal box that is open and enabled, the newest one; null when none is.
    HWND OpenModalBox() const;

  private:
    friend class WindowBase<Application>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // A change of regional settings, or a restarted taskbar (which may follow one).
    void RefreshFormats();
    // What the first frame does not wait for: the application window's icons.
    void FinishStart();
    // A quit message that ended a modal loop (the box's or the question's own, which hand it
    // back) ends the program as Terminate does: what follows the box must not go on as after an
    // answer.
    void NoticeQuit();

    HINSTANCE instance_;
    HICON icon_;
    IconHolder smallIcon_;
    std::string title_;
    RegionalFormats formats_;
    FormatsLoader loadFormats_;
    HWND mainWindow_ = nullptr;
    bool terminated_ = false;
    bool mainWaitsForRestore_ = false;
    UINT taskbarCreatedMessage_;
    UINT showRequestMessage_;  // a second copy on the same settings file asks to be shown
    // Given back before the window goes: the notices are told to the window while it lives.
    SuspendResumeRegistration suspendResume_;
    // The check channels whose failure report is open now.
    std::vector<ReportChannel> openCheckReports_;
    EventLog* unseenFailures_ = nullptr;
};

}  // namespace kelvray

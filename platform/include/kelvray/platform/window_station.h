// Whether the process's window station has a visible desktop: not in session 0, where a task runs
// "whether user is logged on or not", nor on another window station that shows nothing. A modal
// box opened there would wait for a click that never comes.
#pragma once

namespace kelvray {

class WindowStation {
  public:
    virtual ~WindowStation() = default;
    virtual bool Visible() const = 0;
};

// GetProcessWindowStation's UOI_FLAGS: WSF_VISIBLE. Where Windows does not answer, visible, as a
// box unseen is the rarer case.
class WindowsWindowStation : public WindowStation {
  public:
    bool Visible() const override;
};

}  // namespace kelvray
